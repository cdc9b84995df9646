#include "NyProgramTestSupport.h"
#include "NyTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// The real executable, started on a session bus of the test's own: libpurple
// would register its D-Bus service there, through which any program of the
// session could drive the accounts. The program takes no name on the bus.
class tst_NyProgramBus : public QObject
{
    Q_OBJECT

    QTemporaryDir root;
    QString appDir;
    QProcess bus;
    QByteArray busAddress;

    // The names the bus knows, as dbus-send prints them.
    QByteArray busNames()
    {
        QProcess list;
        list.start(QStringLiteral("dbus-send"),
                   { QStringLiteral("--bus=") + QString::fromLatin1(busAddress), QStringLiteral("--print-reply"),
                     QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                     QStringLiteral("org.freedesktop.DBus.ListNames") });
        if (!list.waitForFinished(10000) || list.exitCode() != 0)
            return QByteArray();
        return list.readAllStandardOutput();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(root.isValid());
        appDir = root.path() + QStringLiteral("/app");
        QVERIFY(NyTest::prepareProgramRun(root.path(), QStringLiteral(NY_RUN_DIR), appDir));

        bus.start(QStringLiteral("dbus-daemon"),
                  { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1") });
        QVERIFY(bus.waitForStarted(5000));
        QElapsedTimer clock;
        clock.start();
        while (!busAddress.contains('\n') && clock.elapsed() < 10000) {
            bus.waitForReadyRead(100);
            busAddress += bus.readAllStandardOutput();
        }
        busAddress = busAddress.trimmed();
        QVERIFY(!busAddress.isEmpty());
    }

    void cleanupTestCase()
    {
        bus.terminate();
        if (!bus.waitForFinished(5000))
            bus.kill();
    }

    void libraryTakesNoNameOnTheSessionBus()
    {
        // The bus itself answers: an empty list would prove nothing.
        QVERIFY(busNames().contains("org.freedesktop.DBus"));

        QProcess program;
        const auto stop = qScopeGuard([&program] { NyTest::stopProcess(program); });
        QProcessEnvironment env = NyTest::programEnvironment(root.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLatin1(busAddress));
        // As a session started by the bus would have it.
        env.insert(QStringLiteral("DBUS_STARTER_ADDRESS"), QString::fromLatin1(busAddress));
        env.insert(QStringLiteral("DBUS_STARTER_BUS_TYPE"), QStringLiteral("session"));
        env.insert(QStringLiteral("NYVORA_KEEP_TRACE"), QStringLiteral("1"));
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(root.path());
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(appDir + QStringLiteral("/nyvora"), QStringList());
        QVERIFY(program.waitForStarted(5000));

        // The library is initialised once its thread's loop runs.
        const QString trace = appDir + QStringLiteral("/nyData/nyLog.txt");
        QByteArray out;
        QVERIFY2(NyTest::waitForTrace(program, trace, "Creating NyApiController over", 20000, &out), out.constData());
        // Past the whole start: the first page is built.
        QVERIFY2(NyTest::waitForTrace(program, trace, "NyAccountList - CreatePage", 10000, &out), out.constData());

        const QByteArray names = busNames();
        QVERIFY(names.contains("org.freedesktop.DBus"));
        QVERIFY2(!names.contains("im.pidgin.purple"), names.constData());

        QVERIFY(::kill(pid_t(program.processId()), SIGTERM) == 0);
        QVERIFY(program.waitForFinished(15000));
        QCOMPARE(program.exitCode(), 0);
    }
};

NY_TEST_MAIN(tst_NyProgramBus)
#include "tst_NyProgramBus.moc"
