#include "shell/NyMasterUserList.h"

#include "core/NyClientController.h"
#include "core/NyGlobalController.h"
#include "core/NyLog.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "settings/NyAboutList.h"
#include "settings/NyEditUserList.h"
#include "settings/NyIdentity_menuList.h"
#include "settings/NyReportList.h"
#include "settings/NyServiceIndexList.h"
#include "settings/NyService_menuList.h"
#include "shell/NyClientView.h"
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
    , accountSection(new NyExpandWidget(QString(), QString()))
    , moreSection(new NyExpandWidget(QString(), QString()))
    , reportList(new NyReportList)
    , aboutList(new NyAboutList(profile))
{
    backEnabled = false;
    eventSection->hide();
    accountSection->hide();
    moreSection->hide();
    // The pages opened from this one name it on their back button.
    if (NyGlobalController::exists())
        connect(NyGlobalController::instance(), &NyGlobalController::languageChanged, this,
                [this] { setTitle(tr("Home")); });
}

NyMasterUserList::~NyMasterUserList()
{
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
    delete eventSection;
    delete accountSection;
    delete moreSection;
    delete reportList;
    delete aboutList;
}

NyServiceIndexList* NyMasterUserList::serviceIndexList(NyMasterUser* identity)
{
    // The identity owns its account index.
    return identity ? identity->getServiceIndexList() : nullptr;
}

void NyMasterUserList::CreatePage(QObject* newHost, NyPageList* previous)
{
    setTitle(tr("Home"));
    NyTitleFooter_pageList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyMasterUserList - CreatePage\n");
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
    accountSection->headerItem->setText(tr("Accounts"));
    accountSection->headerItem->morePage = serviceMenu;
    accountSection->headerItem->moreEnabled = true;
    moreSection->headerItem->setText(tr("More"));

    if (globalUser && globalUser->eventList)
        eventSection->setPage(*globalUser->eventList);
    Q_EMIT addWidget(*eventSection, 0, Qt::Alignment());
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
    accountSection->show();
    moreSection->show();
    if (NyClientView* view = NyClientController::instance()->getClientView())
        view->headerCard->setInteractive(true);
}

void NyMasterUserList::DeletePage(NyPageList* next)
{
    const bool wasShown = shown;
    NyTitleFooter_pageList::DeletePage(next);
    if (!wasShown)
        return;
    NyLog::instance()->trace("NyMasterUserList - DeletePage\n");
    if (reportItem)
        reportItem->disconnect(this);
    if (aboutItem)
        aboutItem->disconnect(this);
    if (serviceMenu)
        serviceMenu->disconnect(this);
    for (NyExpandWidget* section : { eventSection, accountSection, moreSection }) {
        section->clear();
        section->hide();
    }
    if (globalUser && globalUser->eventList)
        globalUser->eventList->DeletePage(nullptr);
    accountSection->headerItem->morePage = nullptr;
    delete serviceMenu;
    serviceMenu = nullptr;
    delete identityMenu;
    identityMenu = nullptr;
    for (NyStandardItemWidget* item : { reportItem, aboutItem }) {
        if (!item)
            continue;
        item->hide();
        item->deleteLater();
    }
    reportItem = nullptr;
    aboutItem = nullptr;
}

void NyMasterUserList::populateUserList()
{
    NyMasterUser* current = NyClientController::instance()->currentMasterUser;
    if (!globalUser)
        return;
    for (NyMasterUser* identity : std::as_const(globalUser->masterUsers)) {
        if (identity == current) {
            changeSelectedUser(identity);
            return;
        }
    }
}

void NyMasterUserList::changeSelectedUser(NyMasterUser* identity)
{
    NyClientController::instance()->setDefaultMasterUser(identity);
    NyServiceIndexList* accounts = serviceIndexList(identity);
    if (!accounts->shown)
        accounts->navigationReceiver = host;
    accountSection->setPage(*accounts);
}

void NyMasterUserList::onAddService()
{
    NyMasterUser* current = NyClientController::instance()->currentMasterUser;
    if (!current || !globalUser || !globalUser->masterUsers.contains(current))
        return;
    serviceIndexList(current)->requestNewService();
}

void NyMasterUserList::onAddIdentity()
{
    if (!globalUser || globalUser->masterUsers.size() >= identityLimit)
        return;
    globalUser->addMasterUser();
    globalUser->identityEditUserList->ChangeMode(1);
    Q_EMIT setPage(*globalUser->identityEditUserList);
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
    ++disconnectCount;
    Q_EMIT userDisconnecting();
    // With nobody logged in there is nothing to log out.
    if (!NyClientController::exists() || !NyClientController::instance()->isConnected())
        return;
    Disconnecting();
    stepBack(0);
}
