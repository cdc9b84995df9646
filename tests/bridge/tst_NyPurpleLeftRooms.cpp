// NY_NEEDS_XMPP: occupants on the fixture's component fill a room that a connected account closes and opens again at once.
#include "NyBridgeTestSupport.h"
#include "NyComponentPeer.h"
#include "NyFixtureUsers.h"
#include "NyTestSupport.h"

#include "bridge/NyApiController.h"
#include "bridge/NyPurpleApi.h"
#include "bridge/NyPurpleLeftRooms.h"
#include "bridge/NyPurpleXmppPlugin.h"
#include "core/NyServiceApi.h"
#include "services/OrvaneManager.h"

#include <QTest>

#include <plugin.h>
#include <signals.h>
#include <xmlnode.h>

#include <atomic>
#include <memory>

using NyBridgeTest::RecordingAccount;
using NyBridgeTest::inLibrary;

namespace {

const QString login = QStringLiteral("reopener@localhost");
const QString password = QStringLiteral("reopenerpw");
const QString room = QStringLiteral("reopened@conference.localhost");
const int timeout = 20000;
// The component's occupants u00720, u00721 and u00722.
const int firstOccupant = 720;
const int occupantCount = 3;

// The joins of the room the account sent: presences to the room that carry
// the room protocol's join element.
std::atomic<int> joinsSent { 0 };
int sendingHandle = 0;

void onSending(PurpleConnection*, xmlnode** packet, void*)
{
    xmlnode* node = packet ? *packet : nullptr;
    if (!node || qstrcmp(node->name, "presence") != 0)
        return;
    const QString to = QString::fromUtf8(xmlnode_get_attrib(node, "to"));
    if (to.startsWith(room + QLatin1Char('/'), Qt::CaseInsensitive)
        && xmlnode_get_child_with_namespace(node, "x", "http://jabber.org/protocol/muc"))
        ++joinsSent;
}

}

// Closing a room makes the XMPP plug-in send the leave and keep the room
// until the server has let the account out; a join of the room asked in
// that window is joined once the plug-in has let the room go, once however
// often it was asked, and not at all once the room is closed again or the
// connection ends.
class tst_NyPurpleLeftRooms : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<RecordingAccount> account;
    NyComponentPeer peer;

    uint id() const { return account->getAccountId(); }

    bool everyOccupantListed() const
    {
        return account->toldOfMembers(room, NyComponentPeer::users(firstOccupant, occupantCount));
    }

    bool roomOpened() const { return account->events.contains(QStringLiteral("conversationOpen(%1,1)").arg(room)); }

    // Whether the plug-in still holds the room.
    bool pluginHoldsRoom()
    {
        bool held = false;
        inLibrary([&](NyPurpleApi* api) {
            held = NyPurpleLeftRooms::holds(purple_account_get_connection(api->libraryAccountOf(id())), room.toUtf8());
        });
        return held;
    }

    // Whether a join of the room waits, on any connection.
    bool joinWaits()
    {
        bool waits = false;
        inLibrary([&](NyPurpleApi* api) { waits = api->leftRooms().waits(room.toUtf8()); });
        return waits;
    }

    // Closes the room and asks to open it again, asks times, then makes the
    // request then: all in one pass of the library thread, so that the
    // server's answer to the leave cannot be read before the last request.
    // Returns whether a join of the room waited after the asks.
    template <typename Then>
    bool closeAndOpen(int asks, Then then)
    {
        bool waited = false;
        const uint accountId = id();
        inLibrary([&, accountId](NyPurpleApi* purple) {
            NyServiceApi* api = purple;
            api->onConversationClose(accountId, room);
            for (int i = 0; i < asks; ++i)
                api->onChatOpen(accountId, room, QString());
            waited = purple->leftRooms().waits(room.toUtf8());
            then(api, accountId);
        });
        return waited;
    }
    bool closeAndOpen(int asks)
    {
        return closeAndOpen(asks, [](NyServiceApi*, uint) {});
    }

    void connect()
    {
        account->events.clear();
        OrvaneManager::instance()->ConnectAccount(id());
        QTRY_VERIFY_WITH_TIMEOUT(account->events.contains(QStringLiteral("connected()")), timeout);
    }

    // The room is open, its occupants listed, and the plug-in holds nothing
    // else of it.
    void openRoom()
    {
        account->events.clear();
        OrvaneManager::instance()->ChatOpen(id(), room, QString());
        QTRY_VERIFY_WITH_TIMEOUT(roomOpened(), timeout);
        QTRY_VERIFY_WITH_TIMEOUT(everyOccupantListed(), timeout);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(NyTest::registerUser(QStringLiteral("reopener"), password));
        NyBridgeTest::startLibrary();
        QVERIFY(peer.start());
        account = NyBridgeTest::fixtureAccount(login, password, NyTest::xmppPort());
        inLibrary([](NyPurpleApi*) {
            purple_signal_connect(NyPurpleXmppPlugin::plugin(), "jabber-sending-xmlnode", &sendingHandle,
                                  PURPLE_CALLBACK(onSending), nullptr);
        });
        connect();
        // The account makes the room; the occupants come once it is open.
        OrvaneManager::instance()->ChatOpen(id(), room, QString());
        QTRY_VERIFY_WITH_TIMEOUT(roomOpened(), timeout);
        QVERIFY(peer.command({ QStringLiteral("join"), QString::number(occupantCount), room,
                               QString::number(firstOccupant) }));
        QTRY_VERIFY_WITH_TIMEOUT(everyOccupantListed(), timeout);
    }

    void reopenedRoomIsJoinedOnce_data()
    {
        QTest::addColumn<bool>("closeTold");
        QTest::addColumn<int>("asks");
        QTest::newRow("opened again at once") << false << 1;
        QTest::newRow("opened again once the close is told") << true << 1;
        QTest::newRow("opened again twice") << false << 2;
    }

    // The room is open with its occupants before each row and after it.
    void reopenedRoomIsJoinedOnce()
    {
        QFETCH(bool, closeTold);
        QFETCH(int, asks);
        account->events.clear();
        joinsSent = 0;
        if (closeTold) {
            OrvaneManager::instance()->ConversationClose(id(), room);
            QTRY_VERIFY_WITH_TIMEOUT(account->events.contains(QStringLiteral("conversationClose(%1,1)").arg(room)),
                                     timeout);
            for (int i = 0; i < asks; ++i)
                OrvaneManager::instance()->ChatOpen(id(), room, QString());
        } else {
            // The plug-in holds the left room until the server answers the
            // leave, which it cannot have read yet.
            QVERIFY(closeAndOpen(asks));
        }
        QTRY_VERIFY_WITH_TIMEOUT(roomOpened(), timeout);
        QTRY_VERIFY_WITH_TIMEOUT(everyOccupantListed(), timeout);
        QCOMPARE(joinsSent.load(), 1);
        QVERIFY(!joinWaits());
    }

    void closedAgainBeforeItsJoinIsNotJoined()
    {
        account->events.clear();
        joinsSent = 0;
        QVERIFY(closeAndOpen(1, [](NyServiceApi* api, uint accountId) { api->onConversationClose(accountId, room); }));
        QVERIFY(!joinWaits());
        QTRY_VERIFY_WITH_TIMEOUT(!pluginHoldsRoom(), timeout);
        // A join still waiting would have gone in the pass that let the room go.
        QCOMPARE(joinsSent.load(), 0);
        QVERIFY(!roomOpened());
        openRoom();
        QCOMPARE(joinsSent.load(), 1);
    }

    void connectionEndWithAJoinWaitingDropsIt()
    {
        account->events.clear();
        joinsSent = 0;
        QVERIFY(closeAndOpen(1, [](NyServiceApi* api, uint accountId) { api->onDisconnectAccount(accountId); }));
        QTRY_VERIFY_WITH_TIMEOUT(account->events.contains(QStringLiteral("disconnected")), timeout);
        QVERIFY(!joinWaits());
        QVERIFY(!roomOpened());
        // Connected again, the account is in no room until it asks.
        connect();
        QVERIFY(!joinWaits());
        QCOMPARE(joinsSent.load(), 0);
        openRoom();
        QCOMPARE(joinsSent.load(), 1);
    }

    void cleanupTestCase()
    {
        // The run ends with a join waiting, or just sent.
        if (account) {
            OrvaneManager::instance()->ConversationClose(id(), room);
            OrvaneManager::instance()->ChatOpen(id(), room, QString());
        }
        if (NyApiController::instance()->getApi())
            inLibrary([](NyPurpleApi*) { purple_signals_disconnect_by_handle(&sendingHandle); });
        peer.stop();
        NyBridgeTest::stopLibrary(account);
    }
};

NY_TEST_MAIN(tst_NyPurpleLeftRooms)
#include "tst_NyPurpleLeftRooms.moc"
