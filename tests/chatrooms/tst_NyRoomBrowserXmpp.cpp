// NY_NEEDS_XMPP: the room browser lists the rooms of a conference server of
// the prosody fixture and joins one.
// NY_SCREENSHOTS: listsTheRoomsAndJoinsOne
#include "NyBridgeTestSupport.h"
#include "NyFixtureUsers.h"
#include "NyRoomBrowserTestSupport.h"
#include "NyTestSupport.h"

#include "bridge/NyApiController.h"
#include "chatrooms/NyChatController.h"
#include "chatrooms/NyChatListView_menuList.h"
#include "chatrooms/NyChatList_controller.h"
#include "chatrooms/NyChatRoom_data.h"
#include "chatrooms/NyChatRoom_list.h"
#include "chatrooms/NyChatRoom_model.h"
#include "chatrooms/NyChatServer_list.h"
#include "chatrooms/NyChatServer_widget.h"
#include "chatrooms/NyChatService_list.h"
#include "conversations/NyConversationController.h"
#include "look/NyStyle.h"
#include "model/NyContactController.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"
#include "shell/NyEventManager.h"
#include "shell/NyvoraWindow.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QListView>
#include <QProcess>
#include <QtTest>

#include <memory>

namespace {

const int timeout = 20000;
const QString server = QStringLiteral("browse.localhost");

// The rooms of the test, made on the fixture's spare conference server:
// their names end in the number of users, as some servers give them.
bool makeRooms()
{
    QProcess maker;
    maker.setProcessChannelMode(QProcess::ForwardedChannels);
    maker.start(QStringLiteral("/usr/bin/python3"),
                { QStringLiteral(NY_TEST_SOURCE_DIR "/fixture/muc-rooms.py"), QString::number(NyTest::xmppPort()),
                  QStringLiteral("rbkeeper@localhost"), QStringLiteral("rbkeeperpw"),
                  QStringLiteral("alpha@browse.localhost=Alpha (5)"), QStringLiteral("beta@browse.localhost=Beta (2)"),
                  QStringLiteral("gamma@browse.localhost=Gamma (9)") });
    return maker.waitForFinished(60000) && maker.exitStatus() == QProcess::NormalExit && maker.exitCode() == 0;
}

}

class tst_NyRoomBrowserXmpp : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<NyvoraWindow> window;
    std::unique_ptr<NyGlobalUser> profile;
    NyServiceInterpreter* account = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        for (const char* user : { "rbdave", "rbkeeper" })
            QVERIFY(NyTest::registerUser(QString::fromUtf8(user)));
        NyBridgeTest::registerMetaTypes();
        QVERIFY(!NyTest::xmppFixtureDir().isEmpty());
        QVERIFY(makeRooms());
        NyStyle::instance()->init();
        NyApiController::instance()->startThread();
        NyServiceController::instance()->Create();
        NyContactController::instance()->Creating();
        NyConversationController::instance()->create();
        NyChatController::instance()->Creating();
        window = std::make_unique<NyvoraWindow>();
        NyConversationController::instance()->setConversationWindow(window.get());

        profile = std::make_unique<NyGlobalUser>();
        account = profile->mainMasterUser->addAccount(QStringLiteral("Nyvora (XMPP)"));
        QVERIFY(account);
        account->setLogin(QStringLiteral("rbdave@localhost"));
        account->setPassword(QStringLiteral("rbdavepw"));
        // The fixture's spare conference server only: the account's usual
        // servers are not on this machine.
        for (const QString& usual : QVector<QString>(account->getChatServers()))
            account->removeChatServer(usual);
        account->addChatServer(server);
        account->SyncPrivacy();
        NyBridgeTest::useFixtureServer(account->getAccountId(), NyTest::xmppPort());
    }

    void cleanupTestCase()
    {
        NyConversationController::instance()->setConversationWindow(nullptr);
        NyApiController::kill();
        NyServiceController::kill();
        NyTest::flushDeletes();
        NyChatController::kill();
        NyConversationController::kill();
        NyTest::flushDeletes();
        window.reset();
        profile.reset();
        NyContactController::kill();
        NyEventManager::instance()->Clear();
        NyTest::flushDeletes();
    }

    // The account connects while the browser is shown; the server's three
    // rooms come sorted by their users, and a double click joins one.
    void listsTheRoomsAndJoinsOne()
    {
        NyChatServer_widget browser(profile.get());
        browser.resize(340, 420);
        browser.show();
        account->Connect();
        QTRY_VERIFY_WITH_TIMEOUT(account->isConnected(), timeout);
        NyChatServer_list* servers = browser.getPage()->serverListOf(account);
        QVERIFY(servers);
        QTRY_COMPARE_WITH_TIMEOUT(servers->modelOf(server)->rowCount(), 3, timeout);
        NyChatRoom_model* model = servers->modelOf(server);

        QStringList rows;
        for (int row = 0; row < model->rowCount(); ++row) {
            const auto* room = qvariant_cast<NyChatRoom_data*>(model->data(model->index(row)));
            rows.append(QStringLiteral("%1 %2 %3").arg(room->getName(), room->getDescription()).arg(room->getParticipants()));
        }
        QCOMPARE(rows, QStringList({ "gamma Gamma 9", "alpha Alpha 5", "beta Beta 2" }));
        QCOMPARE(browser.getPage()->title, QStringLiteral("3 chats 16 participants"));
        NyExpandWidget* section = servers->sectionOf(server);
        QCOMPARE(section->headerItem->title->getText(), server + QStringLiteral(" 3"));

        section->expand();
        QListView* view = servers->getRoomLists().first()->getView();
        QTRY_VERIFY(view->isVisible());
        QCOMPARE(view->height(), 3 * 36);
        QVERIFY(NyTest::saveScreenshot(browser, QStringLiteral("room_browser_listed")));

        // The "View" menu over the browser, then the rows at the large size.
        NyRoomBrowserTest::click(*browser.getPage()->getViewButton());
        NyChatListView_menuList* viewMenu = browser.getPage()->getViewMenu();
        QVERIFY(viewMenu->shown);
        QCOMPARE(NyRoomBrowserTest::openViews().size(), 1);
        QVERIFY(NyTest::saveScreenshot(*NyRoomBrowserTest::openViews().first(), QStringLiteral("room_browser_view_menu")));
        NyRoomBrowserTest::click(*viewMenu->getLargeItem());
        QCOMPARE(view->height(), 3 * 52);
        QVERIFY(NyTest::saveScreenshot(browser, QStringLiteral("room_browser_large")));

        const QPoint alpha = view->visualRect(model->index(1)).center();
        NyRoomBrowserTest::doubleClick(view->viewport(), alpha);
        QTRY_VERIFY_WITH_TIMEOUT(NyChatController::instance()->findChat(account, QStringLiteral("alpha@browse.localhost")),
                                 timeout);
        QVERIFY(model->findRoom(QStringLiteral("alpha"))->isJoined());
        QVERIFY(!model->findRoom(QStringLiteral("gamma"))->isJoined());
        QVERIFY(NyTest::saveScreenshot(browser, QStringLiteral("room_browser_joined")));

        account->CloseChat(QStringLiteral("alpha@browse.localhost"));
        QVERIFY(!model->findRoom(QStringLiteral("alpha"))->isJoined());
        account->Disconnect();
        QTRY_VERIFY_WITH_TIMEOUT(account->isDisconnected(), timeout);
        QVERIFY(browser.getPage()->getSections().isEmpty());
        QVERIFY(NyChatList_controller::instance()->getEntries().isEmpty());
    }
};

NY_TEST_MAIN(tst_NyRoomBrowserXmpp)
#include "tst_NyRoomBrowserXmpp.moc"
