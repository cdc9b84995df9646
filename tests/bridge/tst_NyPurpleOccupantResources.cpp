// NY_NEEDS_XMPP: occupants on the fixture's component fill a room that a connected account leaves and joins again.
#include "NyBridgeTestSupport.h"
#include "NyComponentPeer.h"
#include "NyFixtureUsers.h"
#include "NyTestSupport.h"

#include "bridge/NyPurpleApi.h"
#include "bridge/NyPurpleOccupantResources.h"
#include "services/OrvaneManager.h"

#include <QTest>

#include <memory>

using NyBridgeTest::RecordingAccount;
using NyBridgeTest::inLibrary;

namespace {

const QString login = QStringLiteral("rejoiner@localhost");
const QString password = QStringLiteral("rejoinerpw");
const QString room = QStringLiteral("residue@conference.localhost");
const int timeout = 20000;
// The component's occupants u00700, u00701 and u00702.
const int firstOccupant = 700;
const int occupantCount = 3;

}

// The XMPP plug-in keeps a room's occupants as resources of the room's
// address. Those of a room the account left go with the room, so that a
// join of the room on the same connection starts from none; the room is
// listed whole again and still follows its occupants.
class tst_NyPurpleOccupantResources : public QObject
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

    // Which of the occupants the plug-in holds, by nick.
    QStringList held()
    {
        QStringList nicks;
        inLibrary([&](NyPurpleApi* api) {
            PurpleConnection* gc = purple_account_get_connection(api->libraryAccountOf(id()));
            for (const QString& nick : NyComponentPeer::users(firstOccupant, occupantCount))
                if (NyPurpleOccupantResources::holds(gc, room, nick))
                    nicks.append(nick);
        });
        return nicks;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(NyTest::registerUser(QStringLiteral("rejoiner"), password));
        NyBridgeTest::startLibrary();
        QVERIFY(peer.start());
        account = NyBridgeTest::fixtureAccount(login, password, NyTest::xmppPort());
        OrvaneManager::instance()->ConnectAccount(id());
        QTRY_VERIFY_WITH_TIMEOUT(account->events.contains(QStringLiteral("connected()")), timeout);
    }

    void leftRoomsOccupantsGoAndComeBackWithTheRoom()
    {
        // The account makes the room; the occupants come once it is open.
        OrvaneManager::instance()->ChatOpen(id(), room, QString());
        QTRY_VERIFY_WITH_TIMEOUT(account->events.contains(QStringLiteral("conversationOpen(%1,1)").arg(room)), timeout);
        QVERIFY(peer.command({ QStringLiteral("join"), QString::number(occupantCount), room,
                               QString::number(firstOccupant) }));
        QTRY_VERIFY_WITH_TIMEOUT(everyOccupantListed(), timeout);
        // Held while the account is in the room: the look-up reaches the plug-in.
        QCOMPARE(held(), NyComponentPeer::users(firstOccupant, occupantCount));

        OrvaneManager::instance()->ConversationClose(id(), room);
        QTRY_VERIFY_WITH_TIMEOUT(account->events.contains(QStringLiteral("conversationClose(%1,1)").arg(room)), timeout);
        QCOMPARE(held(), QStringList());

        // Joined again on the same connection: every occupant is listed and
        // held again, and one that leaves is told and goes.
        account->events.clear();
        OrvaneManager::instance()->ChatOpen(id(), room, QString());
        QTRY_VERIFY_WITH_TIMEOUT(everyOccupantListed(), timeout);
        QCOMPARE(held(), NyComponentPeer::users(firstOccupant, occupantCount));
        const QString leaving = NyComponentPeer::user(firstOccupant + 1);
        QVERIFY(peer.stanza(QStringLiteral("<presence type='unavailable' from='%1@silent.localhost/r' to='%2/%1'/>")
                                .arg(leaving, room)));
        QTRY_VERIFY_WITH_TIMEOUT(account->events.contains(QStringLiteral("chatRemoveUser(%1,%2)").arg(room, leaving)),
                                 timeout);
        QCOMPARE(held(), QStringList({ NyComponentPeer::user(firstOccupant), NyComponentPeer::user(firstOccupant + 2) }));

        OrvaneManager::instance()->ConversationClose(id(), room);
        QTRY_VERIFY_WITH_TIMEOUT(account->events.contains(QStringLiteral("conversationClose(%1,1)").arg(room)), timeout);
        QCOMPARE(held(), QStringList());
    }

    void cleanupTestCase()
    {
        peer.stop();
        NyBridgeTest::stopLibrary(account);
    }
};

NY_TEST_MAIN(tst_NyPurpleOccupantResources)
#include "tst_NyPurpleOccupantResources.moc"
