/*
 * Builds a profile's room browser page from three parallel vectors, sections, accounts and
 * serverLists, which hold one entry per connected account at the same index, so every add and
 * remove touches all three together. CreatePage builds the footer buttons, separator and search
 * field, fills the sections from the profile's XMPP accounts and subscribes to the service
 * registry, the room registry, the host's key presses and language changes. DeletePage cuts those
 * subscriptions and frees what CreatePage built. The search text flows to every server list as its
 * filter, and the title is rebuilt from the room registry whenever rooms, accounts or the filter
 * change.
 */
#include "chatrooms/NyChatService_list.h"

#include "chatrooms/NyChatListAdd_menuList.h"
#include "chatrooms/NyChatListStart_menuList.h"
#include "chatrooms/NyChatListView_menuList.h"
#include "chatrooms/NyChatRoom_list.h"
#include "chatrooms/NyChatRoom_model.h"
#include "chatrooms/NyChatServer_list.h"
#include "app/NyGlobalController.h"
#include "core/NyLog.h"
#include "model/NyGlobalUser.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"
#include "shell/rooms/NyChatList_controller.h"
#include "widgets/boxes/NySeparatorWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyLineEdit_widget.h"
#include "widgets/controls/NySearchWidget.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/pages/NyFooterWidget.h"

#include <QApplication>
#include <QKeyEvent>

// The three menus are built once here and outlive every showing; each showing's footer buttons
// only point at them as popups.
NyChatService_list::NyChatService_list(NyGlobalUser* owner)
    : profile(owner)
    , addMenu(new NyChatListAdd_menuList(this))
    , startMenu(new NyChatListStart_menuList(this))
    , viewMenu(new NyChatListView_menuList(this))
{
}

NyChatService_list::~NyChatService_list()
{
    // A page destroyed while shown first tells its host it is leaving, then tears down its widgets
    // and connections before the menus are deleted.
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
    delete addMenu;
    delete startMenu;
    delete viewMenu;
}

NyChatServer_list* NyChatService_list::serverListOf(NyServiceInterpreter* account) const
{
    // An index found in accounts is valid in serverLists because the vectors are kept parallel; an
    // unknown or null account gives -1 and so null.
    const qsizetype i = accounts.indexOf(account);
    return i < 0 ? nullptr : serverLists.at(i);
}

QString NyChatService_list::searchText() const
{
    // Outside a showing there is no search field, so the filter is empty.
    return search ? search->lineEdit->text() : QString();
}

void NyChatService_list::CreatePage(QObject* newHost, NyPageList* previous)
{
    setTitle(tr("Chats"));
    // The base call builds the footer, so buttons can only be added after it.
    NyTitleFooter_pageList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyChatService_list - CreatePage\n");
    refreshButton = footer->addLeftButton(tr("Refresh"), QStringLiteral("nyData/nyIcon/iconRefresh.png"));
    serverButton = footer->addLeftButton(tr("Server"), QStringLiteral("nyData/nyIcon/iconAdd.png"));
    viewButton = footer->addLeftButton(tr("View"));
    createButton = footer->addRightButton(tr("Create"), QStringLiteral("nyData/nyIcon/iconAdd.png"));
    connect(refreshButton, &NyButtonWidget::buttonClicked, this, &NyChatService_list::onRefresh);
    serverButton->popupPage = addMenu;
    viewButton->popupPage = viewMenu;
    createButton->popupPage = startMenu;

    separator = new NySeparatorWidget(nullptr, true);
    search = new NySearchWidget(nullptr);
    // Taking the footer out and setting it again after the separator and search field puts it
    // after them.
    Q_EMIT removeFooter(*footer);
    Q_EMIT setFooter(*separator, 0, Qt::Alignment());
    Q_EMIT setFooter(*search, 0, Qt::Alignment());
    Q_EMIT setFooter(*footer, 0, Qt::Alignment());
    connect(search->lineEdit, &QLineEdit::textChanged, this, &NyChatService_list::onSearchChanged);

    // Only accounts already connected get a section here; accounts that connect later arrive
    // through serviceConnected.
    populateService();

    NyServiceController* registry = NyServiceController::instance();
    connect(registry, &NyServiceController::serviceConnected, this, &NyChatService_list::onServiceConnected);
    connect(registry, &NyServiceController::serviceDisconnected, this, &NyChatService_list::onServiceDisconnected);
    connect(registry, &NyServiceController::serviceUnregistered, this, &NyChatService_list::onServiceDisconnected);
    // An account deleted without leaving its manager first must not stay
    // behind in a section.
    connect(registry, &NyServiceController::serviceDeleted, this, &NyChatService_list::onServiceDisconnected);
    // Type-ahead into the search field works only when the host is a list widget; any other host
    // sends no key presses here.
    if (auto* list = qobject_cast<NyListWidget*>(host.data()))
        connect(list, &NyListWidget::keyPressed, this, &NyChatService_list::onKeyPressed);
    NyChatList_controller* rooms = NyChatList_controller::instance();
    connect(rooms, &NyChatList_controller::roomRegistered, this, &NyChatService_list::onTitleUpdate);
    connect(rooms, &NyChatList_controller::roomUnregistered, this, &NyChatService_list::onTitleUpdate);
    if (NyGlobalController::exists())
        connect(NyGlobalController::instance(), &NyGlobalController::languageChanged, this,
                &NyChatService_list::onLanguageChanged);
}

void NyChatService_list::onLanguageChanged()
{
    // Hidden pages ignore the change; the next CreatePage sets every text anew.
    if (!shown)
        return;
    updateTitle();
    const QPair<NyButtonWidget*, QString> buttons[] = {
        { refreshButton, tr("Refresh") }, { serverButton, tr("Server") },
        { viewButton, tr("View") },       { createButton, tr("Create") },
    };
    // The buttons are null outside a showing, hence the check per button.
    for (const auto& button : buttons)
        if (button.first)
            button.first->setText(button.second);
    // Each header is rebuilt as "Chats for" plus the login, the same text addService gives it.
    for (int i = 0; i < sections.size() && i < accounts.size(); ++i)
        if (sections.at(i)->headerItem)
            sections.at(i)->headerItem->setText(tr("Chats for") + QLatin1Char(' ') + accounts.at(i)->getLogin());
    for (NyChatServer_list* servers : std::as_const(serverLists))
        servers->updateTitles();
}

void NyChatService_list::DeletePage(NyPageList* next)
{
    // shown is saved before the base call, because the teardown after it depends on whether the
    // page was shown when this began.
    const bool wasShown = shown;
    if (wasShown) {
        Q_EMIT removeFooter(*separator);
        Q_EMIT removeFooter(*search);
    }
    NyTitleFooter_pageList::DeletePage(next);
    if (!wasShown)
        return;
    NyLog::instance()->trace("NyChatService_list - DeletePage\n");
    // Each controller is checked with exists() before instance() so teardown still works when that
    // controller is already gone.
    if (NyServiceController::exists())
        NyServiceController::instance()->disconnect(this);
    if (host)
        host->disconnect(this);
    if (NyChatList_controller::exists())
        NyChatList_controller::instance()->disconnect(this);
    if (NyGlobalController::exists())
        NyGlobalController::instance()->disconnect(this);
    // All sections go here; the next CreatePage rebuilds them from the profile.
    clearService();
    // The text-changed connection is cut before the field is scheduled for deletion, so no late
    // filter update reaches this page.
    search->lineEdit->disconnect(this);
    delete separator;
    separator = nullptr;
    // deleteLater defers the delete to the event loop, so any event still being delivered to the
    // field finishes first; hiding removes it from view at once.
    search->hide();
    search->deleteLater();
    search = nullptr;
    refreshButton = serverButton = viewButton = createButton = nullptr;
}

void NyChatService_list::populateService()
{
    if (!profile)
        return;
    const QVector<NyServiceInterpreter*> xmpp = profile->getXmppAccounts();
    for (NyServiceInterpreter* account : xmpp)
        addService(*account);
}

void NyChatService_list::addService(NyServiceInterpreter& account)
{
    // A second add of the same account, or an account not connected, does nothing, which keeps one
    // section per account.
    if (accounts.contains(&account) || !account.isConnected())
        return;
    NyLog::instance()->trace("NyChatService_list - addService\n");
    auto* section = new NyExpandWidget(tr("Chats for") + QLatin1Char(' ') + account.getLogin(), account.getIcon());
    auto* serverList = new NyChatServer_list(&account);
    section->setPage(*serverList);
    // All three vectors grow together so index i names the same account in each.
    sections.append(section);
    accounts.append(&account);
    serverLists.append(serverList);
    Q_EMIT addWidget(*section, 0, Qt::Alignment());
    // The new section takes the current search text at once, matching the sections already
    // filtered.
    serverList->setFilter(searchText());
}

void NyChatService_list::removeService(NyServiceInterpreter& account)
{
    // The account is only compared by address here, never dereferenced, so an account already
    // being deleted can still be removed.
    const qsizetype i = accounts.indexOf(&account);
    if (i < 0)
        return;
    NyLog::instance()->trace("NyChatService_list - removeService\n");
    // takeAt on the same index in each vector keeps them parallel.
    NyExpandWidget* section = sections.takeAt(i);
    NyChatServer_list* serverList = serverLists.takeAt(i);
    accounts.removeAt(i);
    Q_EMIT removeWidget(*section);
    // The server list is deleted at once; the section widget is hidden and left to deleteLater.
    delete serverList;
    section->hide();
    section->deleteLater();
}

void NyChatService_list::clearService()
{
    // Copies are taken and the members cleared first, so the vectors are already empty while the
    // lists and sections are being freed.
    const QVector<NyChatServer_list*> lists = serverLists;
    const QVector<NyExpandWidget*> leaving = sections;
    sections.clear();
    accounts.clear();
    serverLists.clear();
    for (NyChatServer_list* list : lists)
        delete list;
    for (NyExpandWidget* section : leaving) {
        section->hide();
        section->deleteLater();
    }
}

void NyChatService_list::refreshViews()
{
    for (NyChatServer_list* serverList : std::as_const(serverLists))
        for (NyChatRoom_list* roomList : serverList->getRoomLists())
            if (NyChatRoom_model* model = roomList->getModel())
                model->refresh();
}

void NyChatService_list::updateTitle()
{
    const NyChatList_controller* rooms = NyChatList_controller::instance();
    // For example, 3 visible rooms, 2 of them counted with 1 user in total, give "3 chats 1
    // participant"; 1 room with none counted gives "1 chat"; no rooms give "Chats".
    const uint count = rooms->visibleRoomCount();
    if (count == 0) {
        setTitle(tr("Chats"));
        return;
    }
    // Count 0 has already returned, so only 1 takes the singular.
    const QString chats = QString::number(count) + QLatin1Char(' ') + (count < 2 ? tr("chat") : tr("chats"));
    // Rooms whose server gave no number of users add no "0 participants".
    if (rooms->countedRoomCount() == 0) {
        setTitle(chats);
        return;
    }
    const uint users = rooms->totalParticipants();
    setTitle(chats + QLatin1Char(' ') + QString::number(users) + QLatin1Char(' ')
             + (users < 2 ? tr("participant") : tr("participants")));
}

void NyChatService_list::onRefresh()
{
    NyLog::instance()->trace("NyChatService_list - onRefresh\n");
    updateTitle();
    // Accounts no longer connected are skipped rather than removed; removal is left to
    // onServiceDisconnected.
    for (int i = 0; i < accounts.size(); ++i)
        if (accounts.at(i)->isConnected())
            serverLists.at(i)->refreshAll();
}

void NyChatService_list::onServiceConnected(NyServiceInterpreter& account)
{
    addService(account);
}

void NyChatService_list::onServiceDisconnected(NyServiceInterpreter& account)
{
    removeService(account);
    // The title is rebuilt from the room registry after the section goes.
    updateTitle();
}

void NyChatService_list::onTitleUpdate()
{
    updateTitle();
}

void NyChatService_list::onKeyPressed(QKeyEvent* event)
{
    // No search field means the page is not shown.
    if (!search || !event)
        return;
    // A key the search field did not take itself (Shift, an arrow at its
    // end) comes up here from the field: it is not handed back to it.
    event->accept();
    NyLineEdit_widget* field = search->lineEdit;
    if (field->hasFocus())
        return;
    // Otherwise focus moves to the field and the key is delivered to it, so typing anywhere in the
    // browser starts a search.
    field->setFocus(Qt::OtherFocusReason);
    QApplication::sendEvent(field, event);
    event->accept();
}

void NyChatService_list::onSearchChanged(const QString& text)
{
    // Every section gets the same filter, then the title is rebuilt.
    for (NyChatServer_list* serverList : std::as_const(serverLists))
        serverList->setFilter(text);
    updateTitle();
}
