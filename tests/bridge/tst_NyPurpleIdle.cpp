// NY_NEEDS_XMPP: an account of the prosody fixture, watched by another client of the same user.
#include "NyBridgeTestSupport.h"
#include "NyFixtureUsers.h"
#include "NyTestSupport.h"
#include "NyXmppPeer.h"

#include "bridge/NyPurpleApi.h"
#include "services/OrvaneManager.h"

#include <QProcess>
#include <QTest>

#include <idle.h>
#include <savedstatuses.h>

#include <ctime>

using NyBridgeTest::RecordingAccount;
using NyBridgeTest::inLibrary;

namespace {

const QString login = QStringLiteral("idler@localhost");
const QString password = QStringLiteral("idlerpw");
const int timeout = 20000;

// The user's own other client: the server sends it every presence that the
// program's session publishes.
class Watcher : public NyXmppPeer
{
public:
    Watcher()
        : NyXmppPeer(login + QStringLiteral("/watcher"), password)
    {
    }

    // Presence lines of the program's session (any resource but the watcher's).
    QStringList presences()
    {
        QStringList found;
        for (const QString& line : lines())
            if (line.startsWith(QLatin1String("PRESENCE\t")) && !line.contains(QLatin1String("/watcher\t")))
                found.append(line);
        return found;
    }
};

// The desktop's idle time as the library would read it from its user
// interface: far beyond any away or idle threshold.
time_t longIdle()
{
    return 3 * 3600;
}

PurpleIdleUiOps idleOps = { longIdle, nullptr, nullptr, nullptr, nullptr };

struct Presence
{
    PurpleStatusPrimitive primitive = PURPLE_STATUS_UNSET;
    bool idle = false;
};

Presence presenceOf(uint id)
{
    Presence presence;
    inLibrary([&](NyPurpleApi* api) {
        PurpleAccount* account = api->libraryAccountOf(id);
        if (!account)
            return;
        PurpleStatus* status = purple_account_get_active_status(account);
        presence.primitive = purple_status_type_get_primitive(purple_status_get_type(status));
        presence.idle = purple_presence_is_idle(purple_account_get_presence(account));
    });
    return presence;
}

}

// The program sets the presence itself: whatever the library learns of the
// user's idle time, nothing changes at the server.
class tst_NyPurpleIdle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(!NyTest::xmppFixtureDir().isEmpty());
        QVERIFY(NyTest::registerUser(QStringLiteral("idler"), password));
        NyBridgeTest::startLibrary();
    }

    void cleanupTestCase()
    {
        NyBridgeTest::stopLibrary();
    }

    void idleTimeChangesNoPresence()
    {
        OrvaneManager* manager = OrvaneManager::instance();
        RecordingAccount account(manager, login, password);
        manager->AddService(account);
        const uint id = account.getAccountId();
        NyBridgeTest::useFixtureServer(id, NyTest::xmppPort());
        manager->ConnectAccount(id);
        QTRY_VERIFY_WITH_TIMEOUT(account.events.contains(QStringLiteral("connected()")), timeout);
        manager->UpdateAccount(id, QStringLiteral("Idler"), Online, QStringLiteral("at my desk"), QString());
        QTRY_COMPARE_WITH_TIMEOUT(presenceOf(id).primitive, PURPLE_STATUS_AVAILABLE, timeout);

        // Another client of the user hears the session's presence as it is now.
        Watcher watcher;
        QTRY_VERIFY_WITH_TIMEOUT(watcher.lines().contains(QStringLiteral("READY")), timeout);
        QTRY_VERIFY_WITH_TIMEOUT(!watcher.presences().isEmpty(), timeout);
        QVERIFY2(watcher.presences().last().contains(QLatin1String("\tat my desk\t")),
                 qPrintable(watcher.presences().join(QLatin1Char('\n'))));
        const int heard = int(watcher.presences().size());

        // The library learns that the user has been away from the keyboard
        // for hours, and checks at once.
        inLibrary([](NyPurpleApi*) {
            purple_idle_set_ui_ops(&idleOps);
            purple_idle_set(time(nullptr) - longIdle());
            purple_idle_touch();
        });
        QTest::qWait(4000);
        inLibrary([](NyPurpleApi*) { purple_idle_set_ui_ops(nullptr); });

        const Presence now = presenceOf(id);
        QCOMPARE(int(now.primitive), int(PURPLE_STATUS_AVAILABLE));
        QVERIFY(!now.idle);
        bool idleAway = true;
        inLibrary([&](NyPurpleApi*) { idleAway = purple_savedstatus_is_idleaway(); });
        QVERIFY(!idleAway);
        QVERIFY2(watcher.presences().size() == heard, qPrintable(watcher.presences().join(QLatin1Char('\n'))));

        // The way still works: a status the program sets reaches the watcher.
        manager->UpdateAccount(id, QStringLiteral("Idler"), Busy, QStringLiteral("in a meeting"), QString());
        QTRY_VERIFY_WITH_TIMEOUT(watcher.presences().size() > heard, timeout);
        QVERIFY(watcher.presences().last().contains(QLatin1String("\tdnd\tin a meeting\t-")));

        manager->DisconnectAccount(id);
        QTRY_VERIFY_WITH_TIMEOUT(account.events.contains(QStringLiteral("disconnected")), timeout);
        manager->RemoveService(account);
    }
};

NY_TEST_MAIN(tst_NyPurpleIdle)
#include "tst_NyPurpleIdle.moc"
