// NY_NEEDS_XMPP: the room browser lists the rooms of a conference server of
// the prosody fixture and joins one.
// NY_SCREENSHOTS: listsTheRoomsAndJoinsOne
#include "NyBridgeTestSupport.h"
#include "NyFixtureUsers.h"
#include "NyRoomBrowserTestSupport.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"

#include "bridge/NyApiController.h"
#include "chatrooms/NyChatListAdd_menuList.h"
#include "chatrooms/NyChatListView_menuList.h"
#include "chatrooms/NyChatRoom_list.h"
#include "chatrooms/NyChatRoom_model.h"
#include "chatrooms/NyChatServer_list.h"
#include "chatrooms/NyChatServer_widget.h"
#include "chatrooms/NyChatService_list.h"
#include "conversations/NyConversationController.h"
#include "core/NyDirectoryManager.h"
#include "look/NyStyle.h"
#include "model/NyContactController.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"
#include "shell/NyEventManager.h"
#include "shell/NyvoraWindow.h"
#include "shell/forms/NyRegisterUserWidget.h"
#include "shell/rooms/NyChatController.h"
#include "shell/rooms/NyChatList_controller.h"
#include "shell/rooms/NyChatRoom_data.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QListView>
#include <QProcess>
#include <QTest>

#include <QTextEdit>

#include <algorithm>
#include <memory>

namespace {

// Milliseconds each QTRY wait on the fixture may take; a connection, a room listing and a join
// must each finish within it.
const int timeout = 20000;
// The spare conference server that makeCountedRooms fills; initTestCase makes it the shared
// account's only chat server, and the browser's models and sections are looked up by this name.
const QString server = QStringLiteral("browse.localhost");

// Rooms made on the fixture's conference servers ("room@server=Name").
bool makeRooms(const QStringList& rooms)
{
    QProcess maker;
    // Forwarded channels send the script's output straight to the test log, so a failed room setup
    // can be read there and nothing has to be drained here.
    maker.setProcessChannelMode(QProcess::ForwardedChannels);
    // The script gets the fixture's XMPP port and rbkeeper's login and password, then one
    // "room@server=Name" spec per room; the rooms belong to rbkeeper, so the tested accounts only
    // browse and join them.
    maker.start(QStringLiteral("/usr/bin/python3"),
                QStringList({ QStringLiteral(NY_TEST_SOURCE_DIR "/fixture/muc-rooms.py"),
                              QString::number(NyTest::xmppPort()), QStringLiteral("rbkeeper@localhost"),
                              QStringLiteral("rbkeeperpw") })
                    + rooms);
    // False if the script runs past 60 seconds, crashes or exits with a non-zero code, so the
    // caller's QVERIFY stops the setup there.
    return maker.waitForFinished(60000) && maker.exitStatus() == QProcess::NormalExit && maker.exitCode() == 0;
}

// The rooms of the first test, made on the fixture's spare conference
// server: their names end in the number of users, as some servers give them.
bool makeCountedRooms()
{
    // The first test expects the row "gamma Gamma 9" from "Gamma (9)": the count is taken out of
    // the name, and the browser's total is 9 + 5 + 2 = 16.
    return makeRooms({ QStringLiteral("alpha@browse.localhost=Alpha (5)"), QStringLiteral("beta@browse.localhost=Beta (2)"),
                       QStringLiteral("gamma@browse.localhost=Gamma (9)") });
}

// The own conference service of the accounts on "localhost", as the server
// lists it.
const QString ownService = QStringLiteral("conference.localhost");

}

// Every slot shares one profile with one XMPP account, made in initTestCase; each test connects
// the account and disconnects it before it ends.
class tst_NyRoomBrowserXmpp : public QObject
{
    Q_OBJECT

private:
    // Given to the conversation controller in initTestCase and taken back from it in
    // cleanupTestCase before it is reset.
    std::unique_ptr<NyvoraWindow> window;
    std::unique_ptr<NyGlobalUser> profile;
    // Owned by profile's master user; the pointer is valid only while profile lives.
    NyServiceInterpreter* account = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        // rbkeeper owns the rooms, rbdave is the shared account and rbalice is the newcomer of the
        // second test.
        for (const char* user : { "rbdave", "rbkeeper", "rbalice" })
            QVERIFY(NyTest::registerUser(QString::fromUtf8(user)));
        NyBridgeTest::registerMetaTypes();
        QVERIFY(!NyTest::xmppFixtureDir().isEmpty());
        // The rooms exist before any account connects, so the first listing already holds all
        // three.
        QVERIFY(makeCountedRooms());
        NyStyle::instance()->init();
        NyServiceTest::startAccountsAndViews();
        window = std::make_unique<NyvoraWindow>();
        // The window is built before it is handed to the conversation controller; cleanupTestCase
        // clears it again before resetting it.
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
        // Called before useFixtureServer: the library account that useFixtureServer redirects
        // exists once the account is in its manager.
        account->SyncPrivacy();
        // Points this account's id at the fixture's local port, so Connect reaches prosody on this
        // machine.
        NyBridgeTest::useFixtureServer(account->getAccountId(), NyTest::xmppPort());
    }

    void cleanupTestCase()
    {
        // The window is taken from the conversation controller before any controller is killed.
        NyConversationController::instance()->setConversationWindow(nullptr);
        NyApiController::kill();
        NyServiceController::kill();
        // Runs the deferred deletions queued by the killed controllers before the chat and
        // conversation controllers go.
        NyTest::flushDeletes();
        NyChatController::kill();
        NyConversationController::kill();
        NyTest::flushDeletes();
        // Window and profile are reset only after the controllers that reach them are killed, and
        // before the contact controller.
        window.reset();
        profile.reset();
        NyContactController::kill();
        NyEventManager::instance()->Clear();
        // A last flush, so nothing queued by the teardown is left when the test ends.
        NyTest::flushDeletes();
    }

    // The account connects while the browser is shown; the server's three
    // rooms come sorted by their users, and a double click joins one.
    void listsTheRoomsAndJoinsOne()
    {
        // Made and shown before Connect, so the browser sees the account connect while it is on
        // screen.
        NyChatServer_widget browser(profile.get());
        browser.resize(340, 420);
        browser.show();
        account->Connect();
        QTRY_VERIFY_WITH_TIMEOUT(account->isConnected(), timeout);
        // One server list per account; it must exist once the account is connected.
        NyChatServer_list* servers = browser.getPage()->serverListOf(account);
        QVERIFY(servers);
        // The account's own service, found at log-in, is not part of this test.
        QTRY_VERIFY_WITH_TIMEOUT(account->getChatServers().contains(ownService), timeout);
        account->removeChatServer(ownService);
        // The model fills as the server answers; three rows means every room of the spare server
        // has arrived.
        QTRY_COMPARE_WITH_TIMEOUT(servers->modelOf(server)->rowCount(), 3, timeout);
        NyChatRoom_model* model = servers->modelOf(server);

        QStringList rows;
        for (int row = 0; row < model->rowCount(); ++row) {
            // The model's data for a row holds the room object itself, cast back out of the
            // QVariant.
            const auto* room = qvariant_cast<NyChatRoom_data*>(model->data(model->index(row)));
            // Name, description and count, e.g. "gamma Gamma 9" from "Gamma (9)".
            rows.append(QStringLiteral("%1 %2 %3").arg(room->getName(), room->getDescription()).arg(room->getParticipants()));
        }
        // Sorted by participants, most first: 9, 5, 2.
        QCOMPARE(rows, QStringList({ "gamma Gamma 9", "alpha Alpha 5", "beta Beta 2" }));
        // Three rooms and 9 + 5 + 2 = 16 participants.
        QCOMPARE(browser.getPage()->title, QStringLiteral("3 chats 16 participants"));
        NyExpandWidget* section = servers->sectionOf(server);
        // The header shows the server name and its room count.
        QCOMPARE(section->headerItem->title->getText(), server + QStringLiteral(" 3"));

        // The room list is laid out only once its section is expanded.
        section->expand();
        QListView* view = servers->getRoomLists().first()->getView();
        QTRY_VERIFY(view->isVisible());
        // Default size: 36 pixels per row, and the view is exactly as high as its three rows.
        QCOMPARE(view->height(), 3 * 36);
        QVERIFY(NyTest::saveScreenshot(browser, QStringLiteral("room_browser_listed")));

        // The "View" menu over the browser, then the rows at the large size.
        NyRoomBrowserTest::click(*browser.getPage()->getViewButton());
        NyChatListView_menuList* viewMenu = browser.getPage()->getViewMenu();
        QVERIFY(viewMenu->shown);
        // Exactly one contextual view is open: the View menu.
        QCOMPARE(NyRoomBrowserTest::openViews().size(), 1);
        QVERIFY(NyTest::saveScreenshot(*NyRoomBrowserTest::openViews().first(), QStringLiteral("room_browser_view_menu")));
        NyRoomBrowserTest::click(*viewMenu->getLargeItem());
        // The large size gives 52 pixels per row, 3 × 52 = 156.
        QCOMPARE(view->height(), 3 * 52);
        QVERIFY(NyTest::saveScreenshot(browser, QStringLiteral("room_browser_large")));

        // Row 1 is alpha in the sorted order gamma, alpha, beta; its centre is taken at the large
        // size now shown.
        const QPoint alpha = view->visualRect(model->index(1)).center();
        NyRoomBrowserTest::doubleClick(view->viewport(), alpha);
        // The join is asynchronous; the chat controller holds the chat once the server has let the
        // account in.
        QTRY_VERIFY_WITH_TIMEOUT(NyChatController::instance()->findChat(account, QStringLiteral("alpha@browse.localhost")),
                                 timeout);
        // Only the double-clicked room is marked as joined.
        QVERIFY(model->findRoom(QStringLiteral("alpha"))->isJoined());
        QVERIFY(!model->findRoom(QStringLiteral("gamma"))->isJoined());
        QVERIFY(NyTest::saveScreenshot(browser, QStringLiteral("room_browser_joined")));

        account->CloseChat(QStringLiteral("alpha@browse.localhost"));
        // Closing the chat unmarks the room at once, with no wait.
        QVERIFY(!model->findRoom(QStringLiteral("alpha"))->isJoined());
        account->Disconnect();
        QTRY_VERIFY_WITH_TIMEOUT(account->isDisconnected(), timeout);
        // Disconnecting empties both the browser's sections and the chat list.
        QVERIFY(browser.getPage()->getSections().isEmpty());
        QVERIFY(NyChatList_controller::instance()->getEntries().isEmpty());
    }

    // A newcomer on a standard server: the account's own conference service,
    // found at log-in, is the first server and lists its rooms, whose names
    // carry no count, without anything typed; they come after the rooms with
    // a count. A server added with "Server" is kept in the account file and
    // is there again when the profile is read back; "Remove server" takes it
    // out of the file.
    void listsTheOwnServiceAndKeepsAddedServers()
    {
        // Rooms on the own service whose names carry no "(n)", so the model has no count for them.
        QVERIFY(makeRooms({ QStringLiteral("tea@conference.localhost=Tea room"),
                            QStringLiteral("reading@conference.localhost=Reading corner"),
                            QStringLiteral("quiet@conference.localhost=Quiet place") }));
        // A relative path under the working folder; the setting lists the conference servers a new
        // account starts with, so it is written before addAccount.
        QFile setting(QStringLiteral("nyData/nyConfig.ini"));
        QVERIFY(setting.open(QIODevice::WriteOnly));
        setting.write("[xmpp]\nconferenceServers=browse.localhost\n");
        setting.close();

        auto newcomer = std::make_unique<NyGlobalUser>();
        NyServiceInterpreter* own = newcomer->mainMasterUser->addAccount(QStringLiteral("Nyvora (XMPP)"));
        own->setLogin(QStringLiteral("rbalice@localhost"));
        own->setPassword(QStringLiteral("rbalicepw"));
        // Marked as made through the account pages, so the identity keeps it in its files and Save
        // and Load below see it.
        own->setCreated(true);
        QCOMPARE(own->getChatServers(), QVector<QString>({ QStringLiteral("browse.localhost") }));
        own->SyncPrivacy();
        // The same order as initTestCase: SyncPrivacy before useFixtureServer.
        NyBridgeTest::useFixtureServer(own->getAccountId(), NyTest::xmppPort());

        NyChatServer_widget browser(newcomer.get());
        browser.resize(340, 520);
        browser.show();
        own->Connect();
        QTRY_VERIFY_WITH_TIMEOUT(own->isConnected(), timeout);
        // The own service found at log-in goes first, ahead of the setting's server.
        QTRY_COMPARE_WITH_TIMEOUT(own->getChatServers().value(0), ownService, timeout);
        QCOMPARE(own->getChatServers().value(1), QStringLiteral("browse.localhost"));
        NyChatServer_list* servers = browser.getPage()->serverListOf(own);
        QVERIFY(servers);
        QCOMPARE(servers->getServers().value(0), ownService);
        NyChatRoom_model* model = servers->modelOf(ownService);
        const QStringList uncounted = { QStringLiteral("tea"), QStringLiteral("reading"), QStringLiteral("quiet") };
        // Waits until all three rooms without a count have been listed.
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(uncounted.begin(), uncounted.end(),
                                             [model](const QString& room) { return model->findRoom(room); }),
                                 timeout);
        // The own service also lists a "lobby" room that has a count; the uncounted rooms must
        // come after it.
        QTRY_VERIFY_WITH_TIMEOUT(model->findRoom(QStringLiteral("lobby")), timeout);
        const QVector<NyChatRoom_data*>& rooms = model->getRooms();
        const qsizetype lobby = rooms.indexOf(model->findRoom(QStringLiteral("lobby")));
        QVERIFY(model->findRoom(QStringLiteral("lobby"))->hasParticipantCount());
        for (const QString& name : uncounted) {
            NyChatRoom_data* room = model->findRoom(name);
            QVERIFY(!room->hasParticipantCount());
            // Without a count the participant number is 0.
            QCOMPARE(room->getParticipants(), 0u);
            QVERIFY(rooms.indexOf(room) > lobby);
        }
        // The description is the part after "=" in the spec.
        QCOMPARE(model->findRoom(QStringLiteral("tea"))->getDescription(), QStringLiteral("Tea room"));
        servers->sectionOf(ownService)->expand();
        QVERIFY(NyTest::saveScreenshot(browser, QStringLiteral("room_browser_own_service")));

        // "Server": a conference server typed in the menu.
        NyRoomBrowserTest::click(*browser.getPage()->getServerButton());
        NyChatListAdd_menuList* add = browser.getPage()->getAddMenu();
        QVERIFY(add->shown);
        add->getEntry()->getTextBox()->setPlainText(QStringLiteral("rooms.localhost"));
        NyRoomBrowserTest::click(*add->getEntry()->getOkButton());
        // Runs the deferred deletions of the closed menu before the server list is checked.
        NyTest::flushDeletes();
        // Added to the account at once; the fixture's rooms.localhost then answers with its
        // "garden" room.
        QVERIFY(own->getChatServers().contains(QStringLiteral("rooms.localhost")));
        QTRY_VERIFY_WITH_TIMEOUT(servers->modelOf(QStringLiteral("rooms.localhost"))->findRoom(QStringLiteral("garden")),
                                 timeout);
        // The account keeps its settings in config.xml in its own folder.
        const QString config = own->getFolder()->filePath(QStringLiteral("config.xml"));
        QFile written(config);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray text = written.readAll();
        written.close();
        // Only a server typed by the user is written to the account file.
        QVERIFY(text.contains("<chatServer>rooms.localhost</chatServer>"));
        // Neither the found service nor the setting's servers are written.
        QVERIFY(!text.contains(ownService.toUtf8()));
        QVERIFY(!text.contains("browse.localhost"));

        own->Disconnect();
        QTRY_VERIFY_WITH_TIMEOUT(own->isDisconnected(), timeout);
        newcomer->mainMasterUser->saved = true;
        newcomer->Save();
        // Kept so that the same files can be read back once this profile is gone.
        const QString folderName = newcomer->getFolderName();
        newcomer->CloseAllAccount();
        browser.close();
        newcomer.reset();
        NyTest::flushDeletes();

        // Read back from its files, as at the next start.
        newcomer = std::make_unique<NyGlobalUser>();
        newcomer->Load(folderName);
        QCOMPARE(newcomer->getXmppAccounts().size(), 1);
        NyServiceInterpreter* again = newcomer->getXmppAccounts().first();
        // Back from the files: the setting's server, then the typed one; the own service is found
        // only at log-in.
        QCOMPARE(again->getChatServers(),
                 QVector<QString>({ QStringLiteral("browse.localhost"), QStringLiteral("rooms.localhost") }));
        again->removeChatServer(QStringLiteral("rooms.localhost"));
        QFile rewritten(config);
        QVERIFY(rewritten.open(QIODevice::ReadOnly));
        // removeChatServer rewrites the file itself; no Save is called before the check.
        QVERIFY(!rewritten.readAll().contains("rooms.localhost"));
        newcomer->CloseAllAccount();
        newcomer.reset();
        NyTest::flushDeletes();
        // Removed so later tests and runs start without the setting's servers.
        QFile::remove(QStringLiteral("nyData/nyConfig.ini"));
    }

    // A conference service that answers with no room: its section says
    // that it has none, while a service with rooms counts them.
    void anEmptyServiceSaysSo()
    {
        // A conference service of the fixture that answers with no room.
        const QString empty = QStringLiteral("conference2.localhost");
        account->addChatServer(empty);
        NyChatServer_widget browser(profile.get());
        browser.resize(340, 420);
        browser.show();
        account->Connect();
        QTRY_VERIFY_WITH_TIMEOUT(account->isConnected(), timeout);
        NyChatServer_list* servers = browser.getPage()->serverListOf(account);
        QVERIFY(servers);
        // The header text of the empty service's section reads "<name> has no rooms".
        QTRY_COMPARE_WITH_TIMEOUT(NyRoomBrowserTest::titleOf(servers->sectionOf(empty)),
                                  empty + QStringLiteral(" has no rooms"), timeout);
        // At least three: the first test's rooms stay on the spare server.
        QTRY_VERIFY_WITH_TIMEOUT(servers->modelOf(server)->rowCount() >= 3, timeout);
        // A section with rooms shows its name and count, e.g. "browse.localhost 3".
        QCOMPARE(NyRoomBrowserTest::titleOf(servers->sectionOf(server)),
                 server + QLatin1Char(' ') + QString::number(servers->modelOf(server)->rowCount()));
        servers->sectionOf(empty)->expand();
        QVERIFY(NyTest::saveScreenshot(browser, QStringLiteral("room_browser_empty_service")));

        account->Disconnect();
        QTRY_VERIFY_WITH_TIMEOUT(account->isDisconnected(), timeout);
        // Removed so the shared account again has the spare server only.
        account->removeChatServer(empty);
    }
};

// Builds the test's main function, which runs the slots in order.
NY_TEST_MAIN(tst_NyRoomBrowserXmpp)
#include "tst_NyRoomBrowserXmpp.moc"
