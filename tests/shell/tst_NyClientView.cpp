// NY_SCREENSHOTS: screenshotsOfStartAndHomePage
#include "NyProgramPages.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"
#include "NyToastRecorder.h"

#include "app/NyClientController.h"
#include "app/NyGlobalController.h"
#include "look/NyStyle.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "settings/NyAccountList.h"
#include "settings/NyIdentityList.h"
#include "settings/NyNewServiceList.h"
#include "settings/NyEditUserList.h"
#include "settings/NyIdentity_menuList.h"
#include "settings/NyServiceIndexList.h"
#include "shell/NyClientView.h"
#include "shell/NyConfirmList.h"
#include "shell/NyContactMasterWidget.h"
#include "shell/NyEventManager.h"
#include "shell/NyEventWidget.h"
#include "shell/NyHomeList.h"
#include "shell/NyMasterUserGraphicWidget.h"
#include "shell/NyMasterUserList.h"
#include "widgets/boxes/NySettableLayout.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyExpandItemWidget.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/hosts/NyStandardTabWidget.h"
#include "widgets/hosts/NyTabWidget.h"
#include "widgets/text/NyMessageWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace {

NyClientController* controller()
{
    return NyClientController::instance();
}

NyClientView* view()
{
    return controller()->getClientView();
}

// Saved profiles as the creation pages leave them, then a start from disk.
QVector<NyGlobalUser*> startWith(const QStringList& logins)
{
    // Killing the controller and emptying the users folder starts each call from nothing. The loop
    // builds profiles as the creation pages leave them, each with its login in upper case as its
    // nick, for example "alpha" gives "ALPHA". Only the list is saved. A second kill and create
    // then reads the profiles back from disk. The returned vector is the reloaded list, not the
    // objects made in the loop, which the second kill deleted.
    NyClientController::kill();
    NyTest::flushDeletes();
    NyServiceTest::emptyUsersFolder();
    controller()->create();
    for (const QString& login : logins) {
        NyGlobalUser* profile = controller()->addGlobalUser();
        profile->loaded = true;
        profile->login = login;
        profile->mainMasterUser->saved = true;
        profile->mainMasterUser->setNick(login.toUpper());
    }
    controller()->saveGlobalUserList();
    NyClientController::kill();
    NyTest::flushDeletes();
    controller()->create();
    // createHome builds the start page from the profiles read back. As
    // oneProfileLogsInAtOnceOnItsHomePage shows, a single profile is logged in here.
    view()->createHome();
    return controller()->globalUsers;
}

NyPageList* currentPage()
{
    return view()->homeListWidget->currentPage.data();
}

// "Who ?" is what this returns while no profile is hovered or logged in.
QString shownNick()
{
    return view()->headerCard->getMasterUser()->getNick();
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}


}

class tst_NyClientView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The style is set up before any widget is built, and the global controller exists before
        // the first startWith.
        NyStyle::instance()->init();
        NyGlobalController::instance();
        NyServiceTest::startAccounts();
    }

    // The view goes with the controller. flushDeletes runs the deferred deletions before the
    // accounts stop.
    void cleanupTestCase()
    {
        NyClientController::kill();
        NyTest::flushDeletes();
        NyServiceTest::stopAccounts();
    }

    void withoutProfilesTheCreationPageOpensWithoutBack()
    {
        startWith({});
        // With no profile, Welcome opens on the account creation page, which has nothing to go
        // back to.
        QCOMPARE(view()->homeList->title, QStringLiteral("Welcome"));
        QCOMPARE(currentPage(), static_cast<NyPageList*>(view()->homeList->accountList));
        QVERIFY(!view()->homeList->accountList->canGoBack());
        QVERIFY(view()->homeList->masterUserRows.isEmpty());
        QCOMPARE(shownNick(), QStringLiteral("Who ?"));
        QVERIFY(view()->isVisible());
        // Opened again from the footer, it still does not lead back.
        view()->homeListWidget->setPage(view()->homeList);
        view()->homeList->onAddAccount();
        QVERIFY(!view()->homeList->accountList->backEnabled);
    }

    void oneProfileLogsInAtOnceOnItsHomePage()
    {
        NyToastRecorder toasts;
        const QVector<NyGlobalUser*> profiles = startWith({ QStringLiteral("solo") });
        QVERIFY(controller()->isConnected());
        // Logged in at start: the one toast greets the profile.
        QCOMPARE(toasts.texts, QStringList { QStringLiteral("Welcome to Nyvora") });
        NyEventWidget* welcome = NyEventManager::instance()->FindEvent(QStringLiteral("Welcome"));
        QVERIFY(welcome);
        QVERIFY(welcome->isVisible());
        NyMasterUserList* home = profiles.first()->masterUserList;
        QCOMPARE(currentPage(), static_cast<NyPageList*>(home));
        QCOMPARE(home->title, QStringLiteral("Home"));
        QCOMPARE(home->eventSection->headerItem->title->getText(), QStringLiteral("Events"));
        QCOMPARE(home->accountSection->headerItem->title->getText(), QStringLiteral("Accounts"));
        QCOMPARE(home->moreSection->headerItem->title->getText(), QStringLiteral("More"));
        QVERIFY(home->accountSection->currentPage());
        QVERIFY(view()->headerCard->interactive);

        // "Disconnect" ends on the start page with the placeholder.
        home->onDisconnect();
        QVERIFY(!controller()->isConnected());
        // After disconnecting, the profile is still listed as a row on the start page and the
        // header falls back to the placeholder.
        QCOMPARE(currentPage(), static_cast<NyPageList*>(view()->homeList));
        QCOMPARE(view()->homeList->masterUserRows.size(), 1);
        QCOMPARE(shownNick(), QStringLiteral("Who ?"));
        QVERIFY(!view()->headerCard->interactive);
        NyTest::flushDeletes();
    }

    void theAccountLimitHolds_data()
    {
        // 49 and 50 sit on each side of the limit: with 49 accounts another can be added, with 50
        // the page does not open.
        QTest::addColumn<int>("accounts");
        QTest::addColumn<bool>("opens");
        QTest::newRow("49") << 49 << true;
        QTest::newRow("50") << 50 << false;
    }

    void theAccountLimitHolds()
    {
        QFETCH(int, accounts);
        QFETCH(bool, opens);
        const QVector<NyGlobalUser*> profiles = startWith({ QStringLiteral("many") });
        NyMasterUser* identity = controller()->getCurrentMasterUser();
        // Accounts are added until the count is reached, whatever number the fresh identity starts
        // with.
        while (identity->accounts.size() < accounts)
            identity->addAccount(QStringLiteral("Windows Live Messenger"));
        NyServiceIndexList* page = profiles.first()->masterUserList->serviceIndexList(identity);
        profiles.first()->masterUserList->onAddService();
        // opens is true exactly when onAddService made the new-service page current.
        QCOMPARE(currentPage() == page->getNewServicePage(), opens);
        // Each data row logs out before the next startWith.
        profiles.first()->masterUserList->disconnectUser();
        NyTest::flushDeletes();
    }

    // "Add identity" in the Identities header's menu adds one and opens its
    // creation page while the profile has fewer than 50.
    void theIdentityLimitHolds_data()
    {
        QTest::addColumn<int>("identities");
        QTest::addColumn<bool>("opens");
        QTest::newRow("49") << 49 << true;
        QTest::newRow("50") << 50 << false;
    }

    void theIdentityLimitHolds()
    {
        QFETCH(int, identities);
        QFETCH(bool, opens);
        const QVector<NyGlobalUser*> profiles = startWith({ QStringLiteral("faces") });
        NyGlobalUser* profile = profiles.first();
        while (profile->masterUsers.size() < identities)
            profile->addMasterUser();
        NyMasterUserList* home = profile->masterUserList;
        NyExpandItemWidget* header = home->identitySection->headerItem;
        // The header's more button is checked only after the pointer is made to enter the header.
        NyTest::enter(*header);
        QVERIFY(header->moreButton());
        QTest::mouseClick(header->moreButton(), Qt::LeftButton);
        QVERIFY(home->identityMenu && home->identityMenu->addItem());
        QTest::mouseClick(home->identityMenu->addItem(), Qt::LeftButton);
        // The count grows by one only in the 49 row. At 50 the menu item adds nothing and no page
        // opens.
        QCOMPARE(profile->masterUsers.size(), opens ? identities + 1 : identities);
        QCOMPARE(currentPage() == profile->identityEditUserList, opens);
        if (opens)
            QCOMPARE(profile->identityEditUserList->mode, 1);
        home->disconnectUser();
        NyTest::flushDeletes();
    }

    // Two profiles: two rows and the placeholder; the preview follows the
    // pointer and the placeholder comes back only 100 ms after the last row.
    void hoverPreviewsWithoutFlickering()
    {
        startWith({ QStringLiteral("alpha"), QStringLiteral("beta") });
        NyHomeList* home = view()->homeList;
        QCOMPARE(currentPage(), static_cast<NyPageList*>(home));
        QCOMPARE(home->masterUserRows.size(), 2);
        QCOMPARE(shownNick(), QStringLiteral("Who ?"));
        // Rows follow the profile order given to startWith.
        NyContactMasterWidget* a = home->masterUserRows.at(0);
        NyContactMasterWidget* b = home->masterUserRows.at(1);
        QCOMPARE(a->photoSize, QSize(32, 32));
        QVERIFY(a->noEdit);

        NyTest::enter(*a);
        QCOMPARE(shownNick(), QStringLiteral("ALPHA"));
        NyTest::leave(*a);
        // 40 ms after leaving a, entering b switches the preview straight to b.
        QTest::qWait(40);
        NyTest::enter(*b);
        QCOMPARE(shownNick(), QStringLiteral("BETA"));
        QTest::qWait(200);
        QCOMPARE(shownNick(), QStringLiteral("BETA"));
        NyTest::leave(*b);
        // 50 ms after leaving b the preview is still b. QTRY then waits until the placeholder
        // comes back.
        QTest::qWait(50);
        QCOMPARE(shownNick(), QStringLiteral("BETA"));
        QTRY_COMPARE(shownNick(), QStringLiteral("Who ?"));
        // The placeholder's identity has no wallpaper.
        QVERIFY(controller()->getCurrentMasterUser()->wallpaper.isEmpty());

        // A click logs the row's profile in.
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(controller()->isConnected());
        QCOMPARE(controller()->currentGlobalUser->login, QStringLiteral("beta"));
        controller()->currentGlobalUser->masterUserList->disconnectUser();
        NyTest::flushDeletes();
    }

    void deletingAsksAndRemovesOnlyThatProfile_data()
    {
        // 0 is the confirmation's "Delete" and 1 its "Cancel", as the answer passed to
        // onConfirmDeleteClicked.
        QTest::addColumn<uint>("answer");
        QTest::newRow("Delete") << 0u;
        QTest::newRow("Cancel") << 1u;
    }

    void deletingAsksAndRemovesOnlyThatProfile()
    {
        QFETCH(uint, answer);
        const QVector<NyGlobalUser*> profiles = startWith({ QStringLiteral("keep"), QStringLiteral("gone") });
        // Profile folders sit under nyData/nyUsers relative to the working folder, and
        // userList.xml there names them.
        const QString goneFolder = QStringLiteral("nyData/nyUsers/") + profiles.at(1)->getFolderName();
        const QString keptFolder = QStringLiteral("nyData/nyUsers/") + profiles.at(0)->getFolderName();
        const QByteArray listBefore = readAll(QStringLiteral("nyData/nyUsers/userList.xml"));
        QVERIFY(listBefore.contains(profiles.at(1)->getFolderName().toUtf8()));
        NyHomeList* home = view()->homeList;
        // The second row, "gone", is the one asked about; the question quotes its login.
        home->onContactDeleteClicked(*home->masterUserRows.at(1));
        QCOMPARE(currentPage(), static_cast<NyPageList*>(home->deleteConfirm));
        QCOMPARE(home->deleteConfirm->question, QStringLiteral("Delete account : gone ?"));
        QVERIFY(home->deleteConfirm->yesItem && home->deleteConfirm->noItem);
        QCOMPARE(home->deleteConfirm->yesItem->text->getText(), QStringLiteral("Delete"));
        QCOMPARE(home->deleteConfirm->noItem->text->getText(), QStringLiteral("Cancel"));

        home->onConfirmDeleteClicked(answer);
        // Deletions are flushed before the folders and the list file are checked.
        NyTest::flushDeletes();
        QCOMPARE(currentPage(), static_cast<NyPageList*>(home));
        QVERIFY(QDir(keptFolder).exists());
        if (answer == 0) {
            QVERIFY(!QDir(goneFolder).exists());
            QCOMPARE(controller()->globalUsers.size(), 1);
            QCOMPARE(home->masterUserRows.size(), 1);
            const QByteArray list = readAll(QStringLiteral("nyData/nyUsers/userList.xml"));
            // The name is searched for with a following "<", that is, as the end of an element's
            // text in the list.
            QVERIFY(!list.contains(QFileInfo(goneFolder).fileName().toUtf8() + "<"));
            QVERIFY(list.contains(QFileInfo(keptFolder).fileName().toUtf8()));
        } else {
            QVERIFY(QDir(goneFolder).exists());
            QCOMPARE(controller()->globalUsers.size(), 2);
            QCOMPARE(home->masterUserRows.size(), 2);
            // On cancel the list file is byte-for-byte the same as before.
            QCOMPARE(readAll(QStringLiteral("nyData/nyUsers/userList.xml")), listBefore);
        }
        // In both cases the header shows the placeholder again.
        QCOMPARE(shownNick(), QStringLiteral("Who ?"));
    }

    void trayDisconnectWithNobodyOnlyShowsTheWindow()
    {
        startWith({ QStringLiteral("one"), QStringLiteral("two") });
        view()->hide();
        // Nobody is logged in. The tray's disconnect must not reach a profile's disconnect;
        // disconnectCount stays the same and the window only shows.
        const int before = controller()->globalUsers.first()->masterUserList->disconnectCount;
        view()->disconnectAction->trigger();
        QVERIFY(view()->isVisible());
        QCOMPARE(controller()->globalUsers.first()->masterUserList->disconnectCount, before);
        QCOMPARE(currentPage(), static_cast<NyPageList*>(view()->homeList));
    }

    void trayActivationShowsTheWindow_data()
    {
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("shows");
        // A single or double click on the tray icon shows the window; the context-menu activation
        // leaves it hidden.
        QTest::newRow("double click") << int(QSystemTrayIcon::DoubleClick) << true;
        QTest::newRow("single click") << int(QSystemTrayIcon::Trigger) << true;
        QTest::newRow("menu") << int(QSystemTrayIcon::Context) << false;
    }

    void trayActivationShowsTheWindow()
    {
        QFETCH(int, reason);
        QFETCH(bool, shows);
        startWith({ QStringLiteral("one"), QStringLiteral("two") });
        view()->hide();
        view()->onTrayActivated(QSystemTrayIcon::ActivationReason(reason));
        QCOMPARE(view()->isVisible(), shows);
    }

    void titleBarCrossHidesOrMinimises_data()
    {
        QTest::addColumn<bool>("tray");
        QTest::newRow("with a tray") << true;
        QTest::newRow("without a tray") << false;
    }

    void titleBarCrossHidesOrMinimises()
    {
        QFETCH(bool, tray);
        startWith({ QStringLiteral("one"), QStringLiteral("two") });
        // The flag is forced so both paths run whatever tray the test machine has.
        view()->trayAvailable = tray;
        view()->onCloseClicked(*view()->closeButton);
        if (tray) {
            QVERIFY(!view()->isVisible());
        } else {
            QVERIFY(view()->isVisible());
            QVERIFY(view()->isMinimized());
        }
        // Restore brings the window back from either state, hidden or minimised.
        view()->Restore();
        QVERIFY(view()->isVisible());
        QVERIFY(!view()->isMinimized());
    }

    // A click on the header card opens the identity's page only while logged in.
    void editIdentityNeedsALoggedInProfile()
    {
        startWith({ QStringLiteral("one"), QStringLiteral("two") });
        // Before any login the call does nothing and the start page stays.
        view()->onEditIdentity();
        QCOMPARE(currentPage(), static_cast<NyPageList*>(view()->homeList));
        controller()->connectGlobalUser(controller()->globalUsers.first());
        view()->onEditIdentity();
        QVERIFY(qobject_cast<NyIdentityList*>(currentPage()));
        // showHome leads to the logged-in profile's Home page, not to the start page.
        view()->showHome();
        QCOMPARE(currentPage(), static_cast<NyPageList*>(controller()->currentGlobalUser->masterUserList));
        controller()->currentGlobalUser->masterUserList->disconnectUser();
        QCOMPARE(currentPage(), static_cast<NyPageList*>(view()->homeList));
        NyTest::flushDeletes();
    }

    // The Home icon clicked while a page of Home is shown brings the Home
    // page back, as "< Home" does; clicked from another tab, it shows Home
    // where it was left.
    void homeIconBringsTheHomePageBack_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("identity options") << QStringLiteral("identity");
        QTest::newRow("about") << QStringLiteral("about");
        QTest::newRow("report") << QStringLiteral("report");
    }

    void homeIconBringsTheHomePageBack()
    {
        QFETCH(QString, page);
        startWith({ QStringLiteral("one"), QStringLiteral("two") });
        NyGlobalUser* profile = controller()->globalUsers.first();
        controller()->connectGlobalUser(profile);
        NyMasterUserList* home = profile->masterUserList;
        // The lambda opens the chosen page and returns whatever page is then current. The second
        // call must return the same page object as the first.
        const auto open = [&] {
            if (page == QLatin1String("identity"))
                view()->onEditIdentity();
            else
                QTest::mouseClick(page == QLatin1String("about") ? home->aboutItem : home->reportItem, Qt::LeftButton);
            return currentPage();
        };
        NyPageList* shown = open();
        QVERIFY(shown && shown != home);
        // The Home icon clicked while a page of Home is shown goes back to the Home page.
        QTest::mouseClick(view()->homeTab, Qt::LeftButton);
        QCOMPARE(currentPage(), static_cast<NyPageList*>(home));
        QCOMPARE(view()->tabWidget->currentTab(), static_cast<QWidget*>(view()->homeTab));

        QCOMPARE(open(), shown);
        QWidget* identityTab = profile->mainMasterUser->tab;
        QVERIFY(identityTab);
        // From the identity's tab, the Home icon shows Home where it was left, on the opened page.
        view()->tabWidget->SelectTab(identityTab);
        QTest::mouseClick(view()->homeTab, Qt::LeftButton);
        QCOMPARE(view()->tabWidget->currentTab(), static_cast<QWidget*>(view()->homeTab));
        QCOMPARE(currentPage(), shown);
        home->disconnectUser();
        NyTest::flushDeletes();
    }

    // Logging out from the header card while the identity's page shows an
    // empty nick, which that page refuses to keep: the log-out still ends on
    // the start page, the unsaved nick is dropped, and the profile logs in
    // and out again as before.
    void logOutDropsEditsThatRefuseToLeave()
    {
        startWith({ QStringLiteral("one"), QStringLiteral("two") });
        NyGlobalUser* profile = controller()->globalUsers.first();
        QTest::mouseClick(view()->homeList->masterUserRows.first(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(controller()->isConnected());
        QCOMPARE(controller()->currentGlobalUser, profile);
        // A click on the header card opens the identity's page.
        QTest::mouseClick(view()->headerCard, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        auto* page = qobject_cast<NyIdentityList*>(currentPage());
        QVERIFY(page);
        // An empty nick makes Confirm refuse to leave the page.
        page->nickEditor()->clear();
        // Refused, and refused again: one message.
        for (int i = 0; i < 2; ++i) {
            QTest::mouseClick(NyProgramTest::footerButton(*page, QStringLiteral("Confirm")), Qt::LeftButton);
            QCOMPARE(currentPage(), static_cast<NyPageList*>(page));
            QVERIFY(page->errorMessage()->isVisible());
        }

        // The header card's "x" logs out.
        NyTest::enter(*view()->headerCard);
        QVERIFY(view()->headerCard->closeButton);
        QTest::mouseClick(view()->headerCard->closeButton, Qt::LeftButton);
        QVERIFY(!controller()->isConnected());
        QCOMPARE(currentPage(), static_cast<NyPageList*>(view()->homeList));
        // The log-out closed the identity's page even though it refused to leave. The nick is
        // still startWith's "ONE", so the empty one was dropped.
        QVERIFY(!page->shown);
        QCOMPARE(profile->mainMasterUser->getNick(), QStringLiteral("ONE"));
        NyTest::flushDeletes();

        // The same profile logs in again and its footer's "Disconnect" works as before.
        QTest::mouseClick(view()->homeList->masterUserRows.first(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(controller()->isConnected());
        QCOMPARE(currentPage(), static_cast<NyPageList*>(profile->masterUserList));
        QTest::mouseClick(NyProgramTest::footerButton(*profile->masterUserList, QStringLiteral("Disconnect")),
                          Qt::LeftButton);
        QVERIFY(!controller()->isConnected());
        QCOMPARE(currentPage(), static_cast<NyPageList*>(view()->homeList));
        NyTest::flushDeletes();
    }

    // The right edge stays put both ways, and the minimum sizes follow.
    void dockingKeepsTheRightEdge()
    {
        startWith({ QStringLiteral("one"), QStringLiteral("two") });
        NyClientView* window = view();
        // x = 520 and width = 240 put the right edge at 759.
        window->setGeometry(520, 50, 240, 520);
        const QRect before = window->geometry();
        QWidget conversation;
        // Docking widens the window by 500 to the left: x goes to 20 and width to 740, so the
        // right edge stays at 759.
        window->AttachWidget(&conversation);
        QCOMPARE(window->geometry().x(), before.x() - 500);
        QCOMPARE(window->width(), before.width() + 500);
        QCOMPARE(window->geometry().right(), before.right());
        QCOMPARE(window->minimumSize(), QSize(640, 450));
        QCOMPARE(window->dockHolder->contentWidget(), &conversation);
        // Undocking shrinks it back the same way, and the minimum returns to 200 by 400.
        window->DetachWidget(&conversation, false);
        QCOMPARE(window->geometry().right(), before.right());
        QCOMPARE(window->minimumSize(), QSize(200, 400));
        QVERIFY(!window->dockHolder->isVisibleTo(window));
        // Parentless again, the stack widget is destroyed only by its own scope.
        conversation.setParent(nullptr);
    }

    // The window starts 100 pixels from the right edge of the screen, 50 from the top.
    void startPosition()
    {
        startWith({ QStringLiteral("one"), QStringLiteral("two") });
        // For example, on a 1920-pixel-wide screen a 200-pixel window starts at x = 1620.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        NyClientView fresh;
        QCOMPARE(fresh.x(), screen.width() - fresh.width() - 100);
        QCOMPARE(fresh.y(), 50);
        QCOMPARE(fresh.size(), QSize(200, 500));
    }

    void screenshotsOfStartAndHomePage()
    {
        startWith({ QStringLiteral("alpha"), QStringLiteral("beta") });
        // A fixed size keeps screenshots comparable between runs.
        view()->resize(260, 520);
        QVERIFY(NyTest::saveScreenshot(*view(), QStringLiteral("mainwindow-start")));
        controller()->connectGlobalUser(controller()->globalUsers.first());
        QVERIFY(NyTest::saveScreenshot(*view(), QStringLiteral("mainwindow-home")));
        controller()->currentGlobalUser->masterUserList->disconnectUser();
        NyTest::flushDeletes();
    }

    // Last: "Quit" while logged in logs out first, then the window closes.
    void trayQuitLogsOutAndCloses()
    {
        // Test functions run in the order they are declared, and this one quits and hides the
        // window, so it comes last.
        const QVector<NyGlobalUser*> profiles = startWith({ QStringLiteral("leaving") });
        QVERIFY(controller()->isConnected());
        NyMasterUserList* home = profiles.first()->masterUserList;
        const int before = home->disconnectCount;
        QSignalSpy disconnecting(controller(), &NyClientController::clientDisconnecting);
        view()->quitAction->trigger();
        // Exactly one disconnect of the Home page and one clientDisconnecting signal happen before
        // the window hides.
        QCOMPARE(home->disconnectCount, before + 1);
        QCOMPARE(disconnecting.count(), 1);
        QVERIFY(!controller()->isConnected());
        QVERIFY(!view()->isVisible());
    }
};

NY_TEST_MAIN(tst_NyClientView)
#include "tst_NyClientView.moc"
