/*
 * Tests the registry that each NyChatRoom_data record joins when constructed and leaves when
 * destroyed. It also covers the totals the registry keeps over shown records and the join address
 * a record builds from its name. cleanup kills the singleton, so the next instance() call in each
 * test starts from a new, empty registry. Records are held in unique_ptr, which lets each test
 * choose when a record dies and when its unregister signal can come.
 */
#include "NyTestSupport.h"

#include "core/NyLog.h"
#include "shell/rooms/NyChatList_controller.h"
#include "shell/rooms/NyChatRoom_data.h"

#include <QSignalSpy>
#include <QTest>

#include <limits>
#include <memory>
#include <vector>

// The registry of every room record of the room browser and its totals.
class tst_NyChatList_controller : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // QSignalSpy can only store arguments whose types the meta-type system knows. This call
        // registers NyChatRoom_data * under that spelling.
        qRegisterMetaType<NyChatRoom_data*>("NyChatRoom_data *");
        NyLog::instance()->enabled = false;
    }

    void cleanup()
    {
        NyChatList_controller::kill();
    }

    // A record enters when made and leaves when destroyed, once each.
    void recordsRegisterThemselvesOnce()
    {
        NyChatList_controller* registry = NyChatList_controller::instance();
        QSignalSpy registered(registry, &NyChatList_controller::roomRegistered);
        QSignalSpy unregistered(registry, &NyChatList_controller::roomUnregistered);
        auto room = std::make_unique<NyChatRoom_data>(QStringLiteral("lobby"), QStringLiteral("Lobby"), 4, nullptr);
        // The constructor has already registered the record, so the explicit second registration
        // adds neither a signal nor an entry.
        QCOMPARE(registered.count(), 1);
        registry->registerRoom(*room);
        QCOMPARE(registered.count(), 1);
        QCOMPARE(registry->getEntries().size(), 1);

        registry->unregisterRoom(*room);
        QCOMPARE(unregistered.count(), 1);
        // A record that has already left produces no second signal.
        registry->unregisterRoom(*room);
        QCOMPARE(unregistered.count(), 1);
        // Its end finds nothing to leave and says nothing.
        room.reset();
        QCOMPARE(unregistered.count(), 1);
        QVERIFY(registry->getEntries().isEmpty());
    }

    // Records of 10 (shown), 5 (hidden) and 3 (shown) users: 2 rooms, 13 users.
    void totalsCountTheShownRooms()
    {
        NyChatList_controller* registry = NyChatList_controller::instance();
        QCOMPARE(registry->visibleRoomCount(), 0u);
        QCOMPARE(registry->totalParticipants(), 0u);
        std::vector<std::unique_ptr<NyChatRoom_data>> rooms;
        for (uint users : { 10u, 5u, 3u })
            rooms.push_back(std::make_unique<NyChatRoom_data>(QString::number(users), QString(), users, nullptr));
        // Hiding the 5-user record leaves 10 + 3 = 13 users in 2 rooms. Showing it again gives 3
        // rooms and 18 users.
        rooms.at(1)->setHidden(true);
        QCOMPARE(registry->visibleRoomCount(), 2u);
        QCOMPARE(registry->totalParticipants(), 13u);
        rooms.at(1)->setHidden(false);
        QCOMPARE(registry->visibleRoomCount(), 3u);
        QCOMPARE(registry->totalParticipants(), 18u);
    }

    // Servers claim what they like: one room adds at most the limit and the
    // sum never wraps round to a small or made-up number.
    void totalsOfHostileCounts_data()
    {
        // Each room adds at most this limit, and the sum stops at the largest uint instead of
        // wrapping. Two claims of 4,000,000,000 therefore count 2 × limit, and 50,000 rooms at the
        // limit give the uint maximum.
        const uint limit = NyChatList_controller::roomParticipantsLimit;
        QTest::addColumn<QVector<uint>>("users");
        QTest::addColumn<int>("repeat");
        QTest::addColumn<uint>("total");
        QTest::newRow("two rooms of four thousand million") << QVector<uint>({ 4000000000u, 4000000000u }) << 1
                                                            << 2 * limit;
        QTest::newRow("the largest count beside a real room") << QVector<uint>({ 4294967294u, 12u }) << 1
                                                              << limit + 12;
        QTest::newRow("20,000 rooms of 2^31 - 1") << QVector<uint>({ 2147483647u }) << 20000 << 20000 * limit;
        QTest::newRow("50,000 rooms at the limit") << QVector<uint>({ limit }) << 50000
                                                   << std::numeric_limits<uint>::max();
    }

    void totalsOfHostileCounts()
    {
        QFETCH(QVector<uint>, users);
        QFETCH(int, repeat);
        QFETCH(uint, total);
        std::vector<std::unique_ptr<NyChatRoom_data>> rooms;
        for (int i = 0; i < repeat; ++i)
            for (uint count : users)
                rooms.push_back(std::make_unique<NyChatRoom_data>(QString::number(i), QString(), count, nullptr));
        QCOMPARE(NyChatList_controller::instance()->totalParticipants(), total);
    }

    // A record that outlives the registry (shut-down) ends quietly and
    // makes no registry anew.
    void recordsOutliveTheRegistry()
    {
        // Killing the registry first lets the record die without it. exists() then shows that the
        // record's destruction built no new registry.
        auto room = std::make_unique<NyChatRoom_data>(QStringLiteral("late"), QString(), 1, nullptr);
        NyChatList_controller::kill();
        room.reset();
        QVERIFY(!NyChatList_controller::exists());
    }

    // Only a plain room name makes a join address, always on the given server.
    void joinAddresses_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        // A join address is the name, "@", and the given server, with capitals kept. A name that
        // is empty or contains "@", "/" or whitespace gives an empty address, and isJoinable()
        // agrees with whether the address is non-empty.
        QTest::newRow("plain") << "lobby" << "lobby@conference.localhost";
        QTest::newRow("capitals kept") << "Lobby" << "Lobby@conference.localhost";
        QTest::newRow("at-sign") << "lobby@evil.example" << "";
        QTest::newRow("slash") << "lobby/nick" << "";
        QTest::newRow("blank") << "two words" << "";
        QTest::newRow("tab") << "a\tb" << "";
        QTest::newRow("line feed") << "a\nb" << "";
        QTest::newRow("empty") << "" << "";
    }

    void joinAddresses()
    {
        QFETCH(QString, name);
        QFETCH(QString, address);
        const NyChatRoom_data room(name, QString(), 1, nullptr);
        QCOMPARE(room.joinAddress(QStringLiteral("conference.localhost")), address);
        QCOMPARE(room.isJoinable(), !address.isEmpty());
    }
};

NY_TEST_MAIN(tst_NyChatList_controller)
#include "tst_NyChatList_controller.moc"
