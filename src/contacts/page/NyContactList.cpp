/*
 * Runs the contacts page. The footer has an add button and a view button that pop up their menus,
 * and an index button that shows or hides a lower splitter pane holding the account index. In
 * listMode 1 the body has one section per account; otherwise it has one headerless section.
 * CreatePage builds the footer, the menus, the controller links and the lower pane, then the
 * sections; DeletePage undoes all of these. sections, accountMenus and lists are parallel: index i
 * in each belongs to one section, and every addition or removal touches all three. The service
 * controller's signals add or remove this identity's sections, and onSetListView rebuilds them for
 * the new mode.
 */
#include "contacts/page/NyContactList.h"

#include "contacts/menus/NyContactAdd_menuList.h"
#include "contacts/menus/NyContactView_menuList.h"
#include "contacts/menus/NyContact_menuList.h"
#include "contacts/page/NyServiceContactList.h"
#include "app/NyClientController.h"
#include "app/NyGlobalController.h"
#include "core/NyLog.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"
#include "settings/NyServiceIndexList.h"
#include "shell/NyClientView.h"
#include "widgets/boxes/NySettableColumnWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/hosts/NyBaseListWidget.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/pages/NyFooterWidget.h"

namespace {

// The index button's picture is the pane's state: up while the pane is hidden, down while it is
// shown.
const QString upIcon = QStringLiteral("nyData/nyIcon/iconUp.png");
const QString downIcon = QStringLiteral("nyData/nyIcon/iconDown.png");

QString pictureOf(const NyButtonWidget* button)
{
    // Empty when there is no button or no picture; onShowService then toggles nothing.
    return button && button->pictureWidget ? button->pictureWidget->path : QString();
}

}

NyContactList::NyContactList(NyMasterUser* owner)
    : identity(owner)
{
}

NyContactList::~NyContactList()
{
    NyLog::instance()->trace("NyContactList - ~NyContactList\n");
    // Only a shown page has a footer, panes and sections to release.
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
}

QVector<NyExpandWidget*> NyContactList::getSections() const
{
    QVector<NyExpandWidget*> shownSections;
    // A section already deleted adds a null pointer, so the result can hold nulls.
    for (const QPointer<NyExpandWidget>& section : sections)
        shownSections.append(section.data());
    return shownSections;
}

void NyContactList::linkSplitter(bool connecting)
{
    // Called with false, the same four links are undone in DeletePage.
    linkToHost(SIGNAL(setSplitter(QWidget&)), "onSetSplitter(QWidget&)", connecting);
    linkToHost(SIGNAL(showSplitter()), "onShowSplitter()", connecting);
    linkToHost(SIGNAL(hideSplitter()), "onHideSplitter()", connecting);
    linkToHost(SIGNAL(updateSplitter()), "onUpdateSplitter()", connecting);
}

void NyContactList::CreatePage(QObject* newHost, NyPageList* previous)
{
    setTitle(tr("Contacts"));
    NyTitleFooter_pageList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyContactList - CreatePage\n");

    addButton = footer->addLeftButton(QString(), QStringLiteral("nyData/nyIcon/iconAdd.png"));
    addMenu = new NyContactAdd_menuList(identity);
    // The menus hang on their buttons through popupPage and are deleted in DeletePage.
    addButton->popupPage = addMenu;
    viewButton = footer->addLeftButton(tr("View"));
    viewMenu = new NyContactView_menuList(identity);
    viewButton->popupPage = viewMenu;
    connect(viewMenu, &NyContactView_menuList::setListMode, this, &NyContactList::onSetListView);
    // Starts with the up picture, so the first click shows the pane.
    indexButton = footer->addRightButton(QString(), upIcon);
    connect(indexButton, &NyButtonWidget::buttonClicked, this, &NyContactList::onShowService);

    NyServiceController* accounts = NyServiceController::instance();
    // These links are undone in DeletePage by disconnecting each controller from this page.
    connect(accounts, &NyServiceController::serviceCreated, this, &NyContactList::onServiceRegistered);
    connect(accounts, &NyServiceController::serviceDeleted, this, &NyContactList::onServiceUnregistered);
    connect(NyGlobalController::instance(), &NyGlobalController::languageChanged, this,
            &NyContactList::onLanguageChanged);
    linkSplitter(true);

    lowerPane = new NyListWidget(nullptr);
    // The index is owned here and deleted in DeletePage.
    accountIndex = new NyServiceIndexList(identity);
    // Accounts are deleted from the Home page only.
    accountIndex->setDeletionDisabled(true);
    // An account's option page opens in the main window's own list.
    if (NyClientView* view = NyClientController::instance()->getClientView())
        accountIndex->navigationReceiver = view->homeListWidget;
    lowerPane->setPage(accountIndex);
    // Emitted after linkSplitter(true), so the host is already linked when the pane arrives.
    Q_EMIT setSplitter(*lowerPane);
    // Each resize of the pane's column becomes updateSplitter through onLayoutResize.
    connect(lowerPane->body->itemColumn, &NySettableListWidget::layoutResize, this, &NyContactList::onLayoutResize);

    buildSections();
}

void NyContactList::DeletePage(NyPageList* next)
{
    const bool wasShown = shown;
    NyTitleFooter_pageList::DeletePage(next);
    if (!wasShown)
        return;
    NyLog::instance()->trace("NyContactList - DeletePage\n");
    linkSplitter(false);
    // Only controllers that still exist are disconnected, since they may already be gone during
    // teardown.
    if (NyGlobalController::exists())
        disconnect(NyGlobalController::instance(), nullptr, this, nullptr);
    if (NyServiceController::exists())
        disconnect(NyServiceController::instance(), nullptr, this, nullptr);
    if (lowerPane)
        disconnect(lowerPane->body->itemColumn, nullptr, this, nullptr);
    // The menus are deleted here; the buttons are only forgotten, not deleted.
    delete addMenu;
    addMenu = nullptr;
    delete viewMenu;
    viewMenu = nullptr;
    addButton = viewButton = indexButton = nullptr;
    clearSections();
    // The index goes first: the pane it is shown in takes it down otherwise.
    if (lowerPane)
        lowerPane->clearList();
    delete accountIndex;
    accountIndex = nullptr;
    delete lowerPane.data();
    lowerPane = nullptr;
}

void NyContactList::buildSections()
{
    NyLog::instance()->trace("NyContactList - buildSections\n");
    // For example, switching to grouped mode with the index pane shown (down picture) hides it; in
    // the single-list mode below, a hidden pane is shown.
    if (identity && identity->listMode == 1) {
        for (NyServiceInterpreter* account : identity->accounts)
            addSection(account);
        if (pictureOf(indexButton) != upIcon)
            onShowService();
        return;
    }
    // The header is hidden, so its placeholder text never shows.
    auto* section = new NyExpandWidget(tr("title"), QString());
    section->header->hide();
    // A menu is stored even though nothing shows it, so the three vectors stay the same length.
    auto* menu = new NyContact_menuList;
    auto* list = new NyServiceContactList(nullptr);
    sections.append(section);
    accountMenus.append(menu);
    lists.append(list);
    Q_EMIT addWidget(*section, 0, Qt::Alignment());
    section->setPage(*list);
    list->showConnecting(identity);
    if (pictureOf(indexButton) != downIcon)
        onShowService();
}

void NyContactList::addSection(NyServiceInterpreter* account)
{
    // In mode 0 there are no per-account sections, so a new account adds nothing.
    if (!account || !identity || identity->listMode == 0)
        return;
    // An account that already has a section is not added twice.
    for (NyServiceContactList* list : std::as_const(lists))
        if (list->getAccount() == account)
            return;
    auto* section = new NyExpandWidget(account->getLogin(), account->getIcon());
    section->headerItem->moreEnabled = false;
    sections.append(section);
    auto* menu = new NyContact_menuList;
    section->headerItem->morePage = menu;
    accountMenus.append(menu);
    auto* list = new NyServiceContactList(account);
    // The menu's choices go straight to this account's list.
    connect(menu, &NyContact_menuList::addContact, list, &NyServiceContactList::onAddClicked);
    connect(menu, &NyContact_menuList::disconnectService, list, &NyServiceContactList::onDisconnect);
    lists.append(list);
    section->headerItem->moreEnabled = true;
    Q_EMIT addWidget(*section, 0, Qt::Alignment());
    section->setPage(*list);
}

void NyContactList::releaseEntry(int index)
{
    // The section may already be gone; menus and lists are always present and go later as well.
    if (NyExpandWidget* section = sections.at(index).data()) {
        section->clear();
        section->hide();
        section->deleteLater();
    }
    accountMenus.at(index)->deleteLater();
    lists.at(index)->deleteLater();
}

void NyContactList::removeSection(NyServiceInterpreter* account)
{
    if (!identity || identity->listMode == 0)
        return;
    // Walks backwards, so removeAt does not shift indexes still to be visited; every section of
    // the account is removed.
    for (int i = int(lists.size()) - 1; i >= 0; --i) {
        if (lists.at(i)->getAccount() != account)
            continue;
        // Only a living section is taken off the host.
        if (NyExpandWidget* section = sections.at(i).data())
            Q_EMIT removeWidget(*section);
        releaseEntry(i);
        sections.removeAt(i);
        accountMenus.removeAt(i);
        lists.removeAt(i);
    }
}

void NyContactList::clearSections()
{
    // The host is cleared before the entries are released and the three vectors emptied together.
    Q_EMIT clear();
    for (int i = 0; i < sections.size(); ++i)
        releaseEntry(i);
    sections.clear();
    accountMenus.clear();
    lists.clear();
}

void NyContactList::refreshViews()
{
    for (NyServiceContactList* list : std::as_const(lists))
        list->refreshViews();
}

void NyContactList::onServiceRegistered(NyServiceInterpreter& account)
{
    NyLog::instance()->trace("NyContactList - onServiceRegistered\n");
    // Accounts of other identities are ignored.
    if (account.getIdentity() == identity)
        addSection(&account);
}

void NyContactList::onServiceUnregistered(NyServiceInterpreter& account)
{
    NyLog::instance()->trace("NyContactList - onServiceUnregistered\n");
    if (account.getIdentity() == identity)
        removeSection(&account);
}

void NyContactList::onLanguageChanged()
{
    NyLog::instance()->trace("NyContactList - onLanguageChanged\n");
    // Only a shown page asks its host to set it again.
    if (shown)
        Q_EMIT setPage(*this);
}

void NyContactList::onShowService()
{
    NyLog::instance()->trace("NyContactList - onShowService\n");
    const QString picture = pictureOf(indexButton);
    // No button or no picture, as while the page is not shown, means nothing to toggle.
    if (picture.isEmpty())
        return;
    if (picture == upIcon) {
        indexButton->pictureWidget->setPixmap(downIcon, indexButton->pictureWidget->size(), false);
        Q_EMIT showSplitter();
    } else {
        indexButton->pictureWidget->setPixmap(upIcon, indexButton->pictureWidget->size(), false);
        Q_EMIT hideSplitter();
    }
}

void NyContactList::onLayoutResize()
{
    Q_EMIT updateSplitter();
}

void NyContactList::onSetListView(int mode)
{
    NyLog::instance()->trace("NyContactList - onSetListView\n");
    // The same mode does nothing. Otherwise, for example, going from 0 to 1 clears the single
    // section and then builds one section per account under the new listMode.
    if (!identity || mode == identity->listMode)
        return;
    clearSections();
    identity->listMode = mode;
    buildSections();
}

// Null while the page is not shown.
NyButtonWidget* NyContactList::getAddButton() const
{
    return addButton.data();
}

NyButtonWidget* NyContactList::getViewButton() const
{
    return viewButton.data();
}

NyButtonWidget* NyContactList::getIndexButton() const
{
    return indexButton.data();
}

NyListWidget* NyContactList::getLowerPane() const
{
    return lowerPane.data();
}
