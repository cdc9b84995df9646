// NY_NEEDS_XMPP: an account reaches the fixture by a host name, which the library resolves in child processes.
#include "NyBridgeTestSupport.h"
#include "NyFixtureUsers.h"
#include "NyTestSupport.h"

#include "bridge/NyApiController.h"
#include "bridge/NyPurpleApi.h"
#include "services/NyServiceController.h"
#include "services/OrvaneManager.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

#include <memory>

#include <csignal>

using NyBridgeTest::RecordingAccount;

namespace {

// The child processes of every thread of this process, with their state
// letter ('Z' for one that ended and was never reaped).
QMap<int, char> childProcesses()
{
    QMap<int, char> found;
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        QFile list(QStringLiteral("/proc/self/task/%1/children").arg(task));
        if (!list.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& pid : list.readAll().simplified().split(' ')) {
            if (pid.isEmpty())
                continue;
            QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray line = stat.readAll();
            const qsizetype close = line.lastIndexOf(')');
            if (close > 0 && close + 2 < line.size())
                found.insert(pid.toInt(), line.at(close + 2));
        }
    }
    return found;
}

int zombies()
{
    int count = 0;
    for (char state : childProcesses())
        count += state == 'Z';
    return count;
}

}

class tst_NyPurpleResolver : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(NyTest::registerUser(QStringLiteral("rscarol")));
        NyBridgeTest::registerMetaTypes();
        NyServiceController::instance()->Create();
        NyApiController::instance()->startThread();
    }

    // The library looks host names up in child processes of its own and
    // kills them when it is done with them; each is reaped, while the
    // library runs and when it quits, so that none stays defunct.
    void noResolverStaysDefunct()
    {
        auto account = std::make_unique<RecordingAccount>(OrvaneManager::instance(), QStringLiteral("rscarol@localhost"),
                                                          QStringLiteral("rscarolpw"));
        OrvaneManager::instance()->AddService(*account);
        const uint id = account->getAccountId();
        const int port = NyTest::xmppPort();
        NyBridgeTest::inLibrary([id, port](NyPurpleApi* api) {
            PurpleAccount* library = api->libraryAccountOf(id);
            // A name, not an address: the library resolves it.
            purple_account_set_string(library, "connect_server", "localhost");
            purple_account_set_int(library, "port", port);
            purple_account_set_string(library, "connection_security", "opportunistic_tls");
            purple_account_set_bool(library, "auth_plain_in_clear", TRUE);
        });
        const QMap<int, char> before = childProcesses();
        OrvaneManager::instance()->ConnectAccount(id);
        QTRY_VERIFY_WITH_TIMEOUT(account->events.contains(QStringLiteral("connected()")), 20000);
        // The resolver is a child of this process. One that ends while the
        // library runs (an idle resolver ends itself after 40 s) is reaped.
        QList<int> resolvers;
        const QMap<int, char> after = childProcesses();
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            if (!before.contains(it.key()) && it.value() != 'Z')
                resolvers.append(it.key());
        QVERIFY2(!resolvers.isEmpty(), "no resolver process was started");
        QCOMPARE(::kill(resolvers.first(), SIGKILL), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!childProcesses().contains(resolvers.first()), 3000);
        OrvaneManager::instance()->DisconnectAccount(id);
        QTRY_VERIFY_WITH_TIMEOUT(account->events.contains(QStringLiteral("disconnected")), 20000);

        // Quitting kills the resolvers that wait for their next name.
        NyApiController::kill();
        QTRY_COMPARE_WITH_TIMEOUT(zombies(), 0, 3000);
        OrvaneManager::instance()->RemoveService(*account);
    }

    void cleanupTestCase()
    {
        NyApiController::kill();
        NyServiceController::kill();
    }
};

NY_TEST_MAIN(tst_NyPurpleResolver)
#include "tst_NyPurpleResolver.moc"
