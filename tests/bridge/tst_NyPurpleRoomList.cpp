// NY_NEEDS_XMPP: lists the rooms of the prosody fixture's conference hosts.
#include "NyBridgeTestSupport.h"
#include "NyFixtureUsers.h"
#include "NyTestSupport.h"

#include "bridge/NyApiController.h"
#include "bridge/NyPurpleAccount.h"
#include "bridge/NyPurpleApi.h"
#include "services/NyServiceController.h"
#include "services/OrvaneManager.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>

#include <memory>

using NyBridgeTest::RecordingAccount;
using NyBridgeTest::inLibrary;

namespace {

const int waitTimeout = 20000;

// Plays the fixture's external component "silent.localhost": it logs in
// and then never answers anything, so a room list asked of it stays silent.
class SilentComponent
{
public:
    bool connectToServer()
    {
        const int port = qEnvironmentVariableIntValue("NY_XMPP_COMPONENT_PORT");
        socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port > 0 ? port : 5347));
        if (!socket.waitForConnected(5000))
            return false;
        socket.write("<?xml version='1.0'?><stream:stream xmlns:stream='http://etherx.jabber.org/streams' "
                     "xmlns='jabber:component:accept' to='silent.localhost'>");
        static const QRegularExpression streamId(QStringLiteral("\\sid=['\"]([^'\"]+)['\"]"));
        QRegularExpressionMatch match;
        if (!readUntil([&] { return (match = streamId.match(QString::fromUtf8(received))).hasMatch(); }))
            return false;
        const QByteArray digest =
            QCryptographicHash::hash(match.captured(1).toUtf8() + "silentpw", QCryptographicHash::Sha1).toHex();
        received.clear();
        socket.write("<handshake>" + digest + "</handshake>");
        return readUntil([&] { return received.contains("<handshake"); });
    }

    // True once a disco#items query has reached the component.
    bool wasAskedForItems()
    {
        received += socket.readAll();
        return received.contains("disco#items");
    }

private:
    template <typename Done>
    bool readUntil(Done done)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > 5000 || (!socket.waitForReadyRead(200) && socket.state() != QTcpSocket::ConnectedState))
                return false;
            received += socket.readAll();
        }
        return true;
    }

    QTcpSocket socket;
    QByteArray received;
};

}

class tst_NyPurpleRoomList : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<RecordingAccount> account;

    QStringList roomsSeen() const
    {
        QStringList rooms;
        for (const QString& event : std::as_const(account->events))
            if (event.startsWith(QLatin1String("addChat(")))
                rooms.append(event);
        return rooms;
    }

    // The rooms the fixture made; other tests may leave rooms of their own.
    QStringList fixtureRoomsSeen() const
    {
        static const QStringList names = { ",lobby,", ",chat,", ",hall,", ",garden," };
        QStringList rooms;
        for (const QString& room : roomsSeen())
            for (const QString& name : names)
                if (room.contains(name))
                    rooms.append(room);
        return rooms;
    }

    bool waitForRooms(int count, int timeout = waitTimeout)
    {
        QElapsedTimer clock;
        clock.start();
        while (roomsSeen().size() < count && clock.elapsed() < timeout)
            QTest::qWait(20);
        return roomsSeen().size() >= count;
    }

    struct ListState
    {
        bool listing = false;
        QVector<QString> pending;
    };

    ListState stateOf(uint id)
    {
        ListState state;
        inLibrary([&](NyPurpleApi* api) {
            if (NyPurpleAccount* record = api->findAccountById(id)) {
                state.listing = record->roomList != nullptr;
                state.pending = record->pendingServers;
            }
        });
        return state;
    }

    bool waitUntilIdle(uint id)
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            const ListState state = stateOf(id);
            if (!state.listing && state.pending.isEmpty())
                return true;
            if (clock.elapsed() > waitTimeout)
                return false;
            QTest::qWait(50);
        }
    }

    static const QStringList& conferenceRooms()
    {
        static const QStringList rooms = {
            "addChat(conference.localhost,chat,Chat,2)",
            "addChat(conference.localhost,hall,Main hall,4294967295)",
            "addChat(conference.localhost,lobby,Lobby,3)",
        };
        return rooms;
    }

    static QStringList sorted(QStringList list)
    {
        list.sort();
        return list;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(NyTest::registerUser(QStringLiteral("rmdave")));
        NyBridgeTest::registerMetaTypes();
        NyServiceController::instance()->Create();
        QVERIFY(!NyTest::xmppFixtureDir().isEmpty());
        NyApiController::instance()->startThread();

        account = std::make_unique<RecordingAccount>(OrvaneManager::instance(), QStringLiteral("rmdave@localhost"),
                                                     QStringLiteral("rmdavepw"));
        OrvaneManager::instance()->AddService(*account);
        NyBridgeTest::useFixtureServer(account->getAccountId(), NyTest::xmppPort());
        OrvaneManager::instance()->ConnectAccount(account->getAccountId());
        QTRY_VERIFY_WITH_TIMEOUT(account->events.contains(QStringLiteral("connected()")), waitTimeout);
    }

    void cleanupTestCase()
    {
        OrvaneManager::instance()->RemoveService(*account);
        NyApiController::kill();
        account.reset();
        NyServiceController::kill();
    }

    void init() { account->events.clear(); }

    void roomText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("users");
        QTest::newRow("count") << "Lobby (3)" << "Lobby" << 3;
        QTest::newRow("count of a limit") << "Chat (2/10)" << "Chat" << 2;
        QTest::newRow("zero") << "Empty (0)" << "Empty" << 0;
        QTest::newRow("no count") << "Main hall" << "Main hall" << -1;
        QTest::newRow("one word") << "Hall" << "Hall" << -1;
        QTest::newRow("no blank before the count") << "Lobby(3)" << "Lobby" << 3;
        QTest::newRow("words in brackets") << "Games (cards)" << "Games (cards)" << -1;
        QTest::newRow("blanks after") << "Lobby (3)  " << "Lobby" << 3;
        QTest::newRow("empty") << "" << "" << -1;
        QTest::newRow("only a count") << "(7)" << "" << 7;
        QTest::newRow("negative") << "Odd (-4)" << "Odd (-4)" << -1;
        QTest::newRow("too large") << "Big (99999999999)" << "Big" << -1;
        QTest::newRow("unclosed") << "Open (5" << "Open (5" << -1;
    }

    void roomText()
    {
        QFETCH(QString, text);
        QFETCH(QString, description);
        QFETCH(int, users);
        QCOMPARE(NyPurpleApi::roomDescription(text), description);
        QCOMPARE(NyPurpleApi::roomUserCount(text), users);
    }

    // Texts a server may send, a megabyte long, in linear time.
    void hostileRoomText_data()
    {
        QTest::addColumn<QString>("text");
        const int size = 1 << 20;
        QTest::newRow("brackets") << QString("(").repeated(size);
        QTest::newRow("closing brackets") << QString(")").repeated(size);
        QTest::newRow("digits") << "(" + QString(size, u'7') + ")";
        QTest::newRow("blanks") << QString(size, u' ') + ")";
        QTest::newRow("pairs") << QString("(1)").repeated(size / 3);
    }

    void hostileRoomText()
    {
        QFETCH(QString, text);
        QElapsedTimer clock;
        clock.start();
        NyPurpleApi::roomDescription(text);
        NyPurpleApi::roomUserCount(text);
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    }

    void listsTheRoomsOfAServer()
    {
        OrvaneManager::instance()->RefreshChat(account->getAccountId(), QStringLiteral("conference.localhost"));
        QVERIFY2(waitForRooms(3), qPrintable(account->events.join(QLatin1Char(' '))));
        QVERIFY(waitUntilIdle(account->getAccountId()));
        QCOMPARE(sorted(fixtureRoomsSeen()), conferenceRooms());
        QVERIFY(account->allInGuiThread);
    }

    // Asked back to back, two servers are listed one after the other, each
    // room with the server it came from; a server queued twice is listed once.
    void listsTwoServersOneAfterTheOther()
    {
        const uint id = account->getAccountId();
        OrvaneManager::instance()->RefreshChat(id, QStringLiteral("conference.localhost"));
        OrvaneManager::instance()->RefreshChat(id, QStringLiteral("rooms.localhost"));
        OrvaneManager::instance()->RefreshChat(id, QStringLiteral("rooms.localhost"));
        QVERIFY2(waitForRooms(4), qPrintable(account->events.join(QLatin1Char(' '))));
        QVERIFY(waitUntilIdle(id));
        const QStringList rooms = fixtureRoomsSeen();
        QCOMPARE(rooms.size(), 4);
        QCOMPARE(sorted(rooms.mid(0, 3)), conferenceRooms());
        QCOMPARE(rooms.at(3), QStringLiteral("addChat(rooms.localhost,garden,Garden,1)"));
        // Every room of the first server came before any of the second.
        const QStringList all = roomsSeen();
        const qsizetype firstOfSecond = all.indexOf(rooms.at(3));
        for (qsizetype i = firstOfSecond; i < all.size(); ++i)
            QVERIFY(all.at(i).startsWith(QLatin1String("addChat(rooms.localhost,")));
    }

    // A request that arrives after a list has ended but before the tick
    // that takes its server off the queue waits behind it: the finished
    // server is not listed again, and the same server may be asked anew.
    void aRequestBetweenAListAndTheNextTickWaits_data()
    {
        QTest::addColumn<QString>("next");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("another server")
            << QStringLiteral("rooms.localhost")
            << (conferenceRooms() + QStringList { QStringLiteral("addChat(rooms.localhost,garden,Garden,1)") });
        QTest::newRow("the same server") << QStringLiteral("conference.localhost")
                                         << (conferenceRooms() + conferenceRooms());
    }

    void aRequestBetweenAListAndTheNextTickWaits()
    {
        QFETCH(QString, next);
        QFETCH(QStringList, expected);
        const uint id = account->getAccountId();
        QVERIFY(waitUntilIdle(id));
        // The gap lasts until the next tick (every 500 ms); the request is
        // made in the library thread as soon as the gap is seen, and the
        // whole case is asked again in the rare turn where it was missed.
        bool caught = false;
        for (int attempt = 0; attempt < 10 && !caught; ++attempt) {
            account->events.clear();
            OrvaneManager::instance()->RefreshChat(id, QStringLiteral("conference.localhost"));
            QElapsedTimer clock;
            clock.start();
            bool gone = false;
            while (!caught && !gone && clock.elapsed() < waitTimeout) {
                inLibrary([&](NyPurpleApi* api) {
                    NyPurpleAccount* record = api->findAccountById(id);
                    if (!record)
                        return;
                    if (!record->roomList && !record->pendingServers.isEmpty() && record->countdown == 0) {
                        api->onRefreshChat(id, next);
                        caught = true;
                    } else if (!record->roomList && record->pendingServers.isEmpty()) {
                        gone = true;
                    }
                });
                if (!caught && !gone)
                    QTest::qWait(2);
            }
            QVERIFY(waitUntilIdle(id));
        }
        QVERIFY(caught);
        QVERIFY(waitUntilIdle(id));
        QTest::qWait(600);
        QStringList rooms = fixtureRoomsSeen();
        rooms.sort();
        expected.sort();
        QCOMPARE(rooms, expected);
    }

    // Each server that gives its whole list is reported once it has, after
    // its rooms; a service with no room is reported with none, so that it
    // can say so, and as no server that did not answer.
    void aServerThatGaveItsListIsReported()
    {
        const uint id = account->getAccountId();
        QVERIFY(waitUntilIdle(id));
        OrvaneManager::instance()->RefreshChat(id, QStringLiteral("conference2.localhost"));
        OrvaneManager::instance()->RefreshChat(id, QStringLiteral("conference.localhost"));
        QTRY_VERIFY2_WITH_TIMEOUT(account->events.contains(QStringLiteral("listed(conference.localhost)")),
                                  qPrintable(account->events.join(QLatin1Char(' '))), waitTimeout);
        QVERIFY(waitUntilIdle(id));
        QCOMPARE(account->events.count(QStringLiteral("listed(conference2.localhost)")), 1);
        QCOMPARE(account->events.count(QStringLiteral("listed(conference.localhost)")), 1);
        QCOMPARE(sorted(fixtureRoomsSeen()), conferenceRooms());
        const qsizetype listed = account->events.indexOf(QStringLiteral("listed(conference.localhost)"));
        for (const QString& event : std::as_const(account->events)) {
            QVERIFY2(!event.startsWith(QLatin1String("addChat(conference2.localhost,")), qPrintable(event));
            QVERIFY2(!event.startsWith(QLatin1String("noAnswer(")), qPrintable(event));
        }
        for (const QString& room : roomsSeen())
            QVERIFY(account->events.indexOf(room) < listed);
        QVERIFY(account->events.indexOf(QStringLiteral("listed(conference2.localhost)"))
                < account->events.indexOf(roomsSeen().first()));
    }

    // A server that never answers holds the queue for 20 ticks; its list is
    // then cancelled and the next server is listed.
    void aSilentListIsCancelled()
    {
        SilentComponent silent;
        QVERIFY(silent.connectToServer());
        const uint id = account->getAccountId();
        QElapsedTimer clock;
        clock.start();
        OrvaneManager::instance()->RefreshChat(id, QStringLiteral("silent.localhost"));
        OrvaneManager::instance()->RefreshChat(id, QStringLiteral("conference.localhost"));
        QTRY_VERIFY_WITH_TIMEOUT(silent.wasAskedForItems(), 5000);
        QVERIFY(stateOf(id).listing);

        QVERIFY2(waitForRooms(3, 30000), qPrintable(account->events.join(QLatin1Char(' '))));
        const qint64 waited = clock.elapsed();
        // 20 quiet ticks of 500 ms, cancelled on the 21st.
        QVERIFY2(waited >= 9500 && waited < 16000, qPrintable(QString::number(waited)));
        QVERIFY(waitUntilIdle(id));
        QCOMPARE(sorted(fixtureRoomsSeen()), conferenceRooms());
        // The silent server is reported once, before the next one's rooms.
        QCOMPARE(account->events.count(QStringLiteral("noAnswer(silent.localhost)")), 1);
        QVERIFY(!account->events.contains(QStringLiteral("listed(silent.localhost)")));
        QVERIFY(account->events.indexOf(QStringLiteral("noAnswer(silent.localhost)"))
                < account->events.indexOf(roomsSeen().first()));
    }

    // A server the user's server cannot reach is answered for with an
    // error: it is reported as giving no list, at once, and the next server
    // is listed as usual and not reported.
    void aServerThatCannotBeReachedIsReported()
    {
        const uint id = account->getAccountId();
        QVERIFY(waitUntilIdle(id));
        QElapsedTimer clock;
        clock.start();
        OrvaneManager::instance()->RefreshChat(id, QStringLiteral("conference.unreachable.example"));
        OrvaneManager::instance()->RefreshChat(id, QStringLiteral("conference.localhost"));
        QTRY_VERIFY_WITH_TIMEOUT(account->events.contains(QStringLiteral("noAnswer(conference.unreachable.example)")),
                                 waitTimeout);
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(waitForRooms(3), qPrintable(account->events.join(QLatin1Char(' '))));
        QVERIFY(waitUntilIdle(id));
        QCOMPARE(sorted(fixtureRoomsSeen()), conferenceRooms());
        for (const QString& event : std::as_const(account->events))
            QVERIFY2(!event.startsWith(QLatin1String("noAnswer(conference.localhost")), qPrintable(event));
        // The server that gave no list is not said to have given one.
        QVERIFY(!account->events.contains(QStringLiteral("listed(conference.unreachable.example)")));
    }
};

NY_TEST_MAIN(tst_NyPurpleRoomList)
#include "tst_NyPurpleRoomList.moc"
