/*
 * Builds a logged-in profile's home page: four expandable sections for events, identities,
 * accounts and more, filled in CreatePage and emptied in DeletePage. The section widgets and the
 * report, about and confirm pages live as long as this object. The two header menus and the report
 * and about items live only from CreatePage to DeletePage. Clicking an identity row makes it the
 * controller's default and shows its account index in the accounts section. Deleting an identity
 * goes through deleteConfirm, with the identity held in pendingIdentity until the answer comes.
 */
#include "shell/NyMasterUserList.h"

#include "app/NyClientController.h"
#include "app/NyGlobalController.h"
#include "core/NyLog.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "settings/NyAboutList.h"
#include "settings/NyEditUserList.h"
#include "settings/NyIdentityList.h"
#include "settings/NyIdentity_menuList.h"
#include "settings/NyReportList.h"
#include "settings/NyServiceIndexList.h"
#include "settings/NyService_menuList.h"
#include "shell/NyClientView.h"
#include "shell/NyConfirmList.h"
#include "shell/NyContactMasterWidget.h"
#include "shell/NyEventList.h"
#include "shell/NyMasterUserGraphicWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyExpandItemWidget.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/pages/NyFooterWidget.h"

NyMasterUserList::NyMasterUserList(NyGlobalUser* profile)
    : globalUser(profile)
    , eventSection(new NyExpandWidget(QString(), QString()))
    , identitySection(new NyExpandWidget(QString(), QString()))
    , accountSection(new NyExpandWidget(QString(), QString()))
    , moreSection(new NyExpandWidget(QString(), QString()))
    , reportList(new NyReportList)
    , aboutList(new NyAboutList(profile))
    , deleteConfirm(new NyConfirmList(this, QStringLiteral("1onConfirmDeleteIdentity(unsigned int)"), QString(),
                                      QString()))
{
    // No back navigation from this page. The sections stay hidden until CreatePage has filled
    // them.
    backEnabled = false;
    eventSection->hide();
    identitySection->hide();
    accountSection->hide();
    moreSection->hide();
    // The pages opened from this one name it on their back button.
    if (NyGlobalController::exists())
        connect(NyGlobalController::instance(), &NyGlobalController::languageChanged, this,
                [this] { setTitle(tr("Home")); });
}

NyMasterUserList::~NyMasterUserList()
{
    // Same teardown as the start page: a page still shown runs DeletePage before its sections and
    // pages are deleted.
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
    delete eventSection;
    delete identitySection;
    delete accountSection;
    delete moreSection;
    delete reportList;
    delete aboutList;
    delete deleteConfirm;
}

NyServiceIndexList* NyMasterUserList::serviceIndexList(NyMasterUser* identity)
{
    // The identity owns its account index.
    return identity ? identity->getServiceIndexList() : nullptr;
}

void NyMasterUserList::CreatePage(QObject* newHost, NyPageList* previous)
{
    // The language handler only resets this title; the section texts are set again on each
    // CreatePage.
    setTitle(tr("Home"));
    NyTitleFooter_pageList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyMasterUserList - CreatePage\n");
    // Both menus are made anew on each CreatePage and deleted in DeletePage, so their pointers are
    // null while the page is not shown.
    serviceMenu = new NyService_menuList;
    identityMenu = new NyIdentity_menuList;
    connect(identityMenu, &NyIdentity_menuList::addIdentity, this, &NyMasterUserList::onAddIdentity);
    if (footer) {
        NyButtonWidget* account = footer->addLeftButton(tr("Account"), QStringLiteral("nyData/nyIcon/iconAdd.png"));
        connect(account, &NyButtonWidget::buttonClicked, this, &NyMasterUserList::onAddService);
        NyButtonWidget* disconnecting = footer->addRightButton(tr("Disconnect"));
        connect(disconnecting, &NyButtonWidget::buttonClicked, this, &NyMasterUserList::onDisconnect);
    }
    eventSection->headerItem->setText(tr("Events"));
    identitySection->headerItem->setText(tr("Identities"));
    identitySection->headerItem->morePage = identityMenu;
    identitySection->headerItem->moreEnabled = true;
    accountSection->headerItem->setText(tr("Accounts"));
    accountSection->headerItem->morePage = serviceMenu;
    accountSection->headerItem->moreEnabled = true;
    moreSection->headerItem->setText(tr("More"));

    // The events section shows the profile's event list only when the profile has one.
    if (globalUser && globalUser->eventList)
        eventSection->setPage(*globalUser->eventList);
    Q_EMIT addWidget(*eventSection, 0, Qt::Alignment());
    // Identities go first: populateUserList goes through changeSelectedUser, which marks the
    // selection on identityRows, and those rows must already exist.
    populateIdentities();
    Q_EMIT addWidget(*identitySection, 0, Qt::Alignment());
    populateUserList();
    Q_EMIT addWidget(*accountSection, 0, Qt::Alignment());

    reportItem = new NyStandardItemWidget(tr("Report a bug"), QString());
    reportItem->setArrowVisible(true);
    aboutItem = new NyStandardItemWidget(tr("About"), QString());
    aboutItem->setArrowVisible(true);
    moreSection->addWidget(reportItem);
    moreSection->addWidget(aboutItem);
    Q_EMIT addWidget(*moreSection, 0, Qt::Alignment());

    connect(reportItem, &NyItemWidget::itemClicked, this, &NyMasterUserList::onReport);
    connect(aboutItem, &NyItemWidget::itemClicked, this, &NyMasterUserList::onAbout);
    connect(serviceMenu, &NyService_menuList::addService, this, &NyMasterUserList::onAddService);

    eventSection->show();
    identitySection->show();
    accountSection->show();
    moreSection->show();
    // Gives back the header card interaction that the start page turned off.
    if (NyClientView* view = NyClientController::instance()->getClientView())
        view->headerCard->setInteractive(true);
}

void NyMasterUserList::DeletePage(NyPageList* next)
{
    // Read before the base call, which may change it; cleanup is only for a page that was shown.
    const bool wasShown = shown;
    NyTitleFooter_pageList::DeletePage(next);
    if (!wasShown)
        return;
    NyLog::instance()->trace("NyMasterUserList - DeletePage\n");
    // Items and menu are disconnected before deletion so that nothing queued reaches this page.
    if (reportItem)
        reportItem->disconnect(this);
    if (aboutItem)
        aboutItem->disconnect(this);
    if (serviceMenu)
        serviceMenu->disconnect(this);
    clearIdentities();
    for (NyExpandWidget* section : { eventSection, identitySection, accountSection, moreSection }) {
        section->clear();
        section->hide();
    }
    // The event list was shown inside its section, so it is torn down with it.
    if (globalUser && globalUser->eventList)
        globalUser->eventList->DeletePage(nullptr);
    // Headers drop their menu pointers before the menus are deleted, so that no header holds a
    // freed page.
    accountSection->headerItem->morePage = nullptr;
    identitySection->headerItem->morePage = nullptr;
    delete serviceMenu;
    serviceMenu = nullptr;
    delete identityMenu;
    identityMenu = nullptr;
    for (NyStandardItemWidget* item : { reportItem, aboutItem }) {
        if (!item)
            continue;
        item->hide();
        // Deferred, since an item's click may be what is unwinding.
        item->deleteLater();
    }
    reportItem = nullptr;
    aboutItem = nullptr;
}

void NyMasterUserList::populateUserList()
{
    // When the current identity is not one of this profile's, no identity is selected and the
    // accounts section gets no page.
    NyMasterUser* current = NyClientController::instance()->getCurrentMasterUser();
    if (!globalUser)
        return;
    for (NyMasterUser* identity : std::as_const(globalUser->masterUsers)) {
        if (identity == current) {
            changeSelectedUser(identity);
            return;
        }
    }
}

void NyMasterUserList::populateIdentities()
{
    if (!globalUser)
        return;
    NyMasterUser* current = NyClientController::instance()->getCurrentMasterUser();
    for (NyMasterUser* identity : std::as_const(globalUser->masterUsers)) {
        auto* row = new NyContactMasterWidget(identity);
        row->setPhotoSize(32, 32);
        // The main identity is the profile's own: it cannot go.
        row->setNoDelete(identity == globalUser->masterUsers.first());
        row->setSelected(identity == current);
        connect(row, &NyContactMasterWidget::contactMasterClicked, this, &NyMasterUserList::onIdentityClicked);
        connect(row, &NyContactMasterWidget::contactButtonClicked, this, &NyMasterUserList::onModifyIdentity);
        connect(row, &NyContactMasterWidget::contactDeleteClicked, this, &NyMasterUserList::onDeleteIdentity);
        identityRows.append(row);
        identitySection->addWidget(row);
    }
}

void NyMasterUserList::clearIdentities()
{
    for (NyContactMasterWidget* row : std::as_const(identityRows)) {
        row->disconnect(this);
        row->hide();
        // It may be the row whose menu is being answered.
        row->deleteLater();
    }
    identityRows.clear();
}

void NyMasterUserList::changeSelectedUser(NyMasterUser* identity)
{
    // The controller's default and the row highlight change together, so exactly the matching rows
    // show as selected.
    NyClientController::instance()->setDefaultMasterUser(identity);
    for (NyContactMasterWidget* row : std::as_const(identityRows))
        row->setSelected(row->identity == identity);
    NyServiceIndexList* accounts = serviceIndexList(identity);
    // An index already shown keeps its receiver; only an idle one is pointed at this page's host.
    if (!accounts->shown)
        accounts->navigationReceiver = host;
    accountSection->setPage(*accounts);
}

void NyMasterUserList::onAddService()
{
    NyMasterUser* current = NyClientController::instance()->getCurrentMasterUser();
    // Ignored unless the current identity belongs to this profile.
    if (!current || !globalUser || !globalUser->masterUsers.contains(current))
        return;
    serviceIndexList(current)->requestNewService();
}

void NyMasterUserList::onAddIdentity()
{
    // When the profile already has identityLimit identities or more, nothing is added.
    if (!globalUser || globalUser->masterUsers.size() >= identityLimit)
        return;
    globalUser->addMasterUser();
    globalUser->identityEditUserList->ChangeMode(1);
    Q_EMIT setPage(*globalUser->identityEditUserList);
}

void NyMasterUserList::onIdentityClicked(NyContactMasterWidget& row)
{
    // Rows for identities that are no longer in the profile are ignored.
    if (globalUser && globalUser->masterUsers.contains(row.identity))
        changeSelectedUser(row.identity);
}

void NyMasterUserList::onModifyIdentity(NyContactMasterWidget& row)
{
    if (globalUser && globalUser->masterUsers.contains(row.identity))
        Q_EMIT setPage(*row.identity->getIdentityList());
}

void NyMasterUserList::onDeleteIdentity(NyContactMasterWidget& row)
{
    NyMasterUser* identity = row.identity;
    // The main identity never goes, whatever a row says.
    if (!globalUser || !globalUser->masterUsers.contains(identity) || identity == globalUser->mainMasterUser)
        return;
    // The answer arrives as a bare number, so the identity is kept here until
    // onConfirmDeleteIdentity.
    pendingIdentity = identity;
    deleteConfirm->askDeletion(tr("Delete identity : ") + identity->getNick() + tr(" ?"), identity->getPicture(),
                               tr("Delete"), tr("Cancel"));
    Q_EMIT setPage(*deleteConfirm);
}

void NyMasterUserList::onConfirmDeleteIdentity(uint answer)
{
    NyLog::instance()->trace("NyMasterUserList - onConfirmDeleteIdentity\n");
    NyMasterUser* identity = pendingIdentity.data();
    // Cleared before acting, so a second answer finds nothing to delete.
    pendingIdentity = nullptr;
    // Gone before this page is built again without its row.
    if (answer == 0 && identity && globalUser)
        globalUser->DeleteUser(identity);
    // The confirm page goes back whatever the answer was.
    deleteConfirm->GoBack(0);
}

void NyMasterUserList::onReport()
{
    Q_EMIT setPage(*reportList);
}

void NyMasterUserList::onAbout()
{
    Q_EMIT setPage(*aboutList);
}

void NyMasterUserList::onDisconnect()
{
    disconnectUser();
}

void NyMasterUserList::Disconnecting()
{
    NyClientController::instance()->DisconnectAccount();
}

void NyMasterUserList::disconnectUser()
{
    NyLog::instance()->trace("NyMasterUserList - disconnectUser\n");
    // Counted and announced even when nobody is connected.
    ++disconnectCount;
    Q_EMIT userDisconnecting();
    // With nobody logged in there is nothing to log out.
    if (!NyClientController::exists() || !NyClientController::instance()->isConnected())
        return;
    Disconnecting();
    // Only after a real logout does the page step back.
    stepBack(0);
}
