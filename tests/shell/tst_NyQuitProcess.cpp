// "Quit" ends the real program whatever is shown: it runs on an X screen of
// its own (Xvfb) with a system tray (tests/support/NyTrayHost.cpp), so that
// the main window's "x" hides it to the tray as on a desktop. The test hooks
// loaded into the program click that "x" on SIGUSR2 and choose the tray
// menu's "Quit" on SIGUSR1.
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

namespace {

const int timeout = 20000;

}

class tst_NyQuitProcess : public QObject
{
    Q_OBJECT

    QTemporaryDir root;
    QString appDir;
    QProcess screen;
    QProcess tray;
    QString display;

    QString traceFile() const { return appDir + QStringLiteral("/nyData/nyLog.txt"); }

    void startProgram(QProcess& program)
    {
        QFile::remove(traceFile());
        QProcessEnvironment env = NyTest::programEnvironment(root.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display);
        // No session bus: the tray is the X screen's own.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/ny-test-bus"));
        env.insert(QStringLiteral("NYVORA_KEEP_TRACE"), QStringLiteral("1"));
        env.insert(QStringLiteral("LD_PRELOAD"), NyTest::programHooks());
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(appDir + QStringLiteral("/nyvora"), QStringList());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(root.isValid());
        appDir = root.path() + QStringLiteral("/app");
        QVERIFY(NyTest::prepareProgramRun(root.path(), QStringLiteral(NY_RUN_DIR), appDir));

        // A screen on a free display number, which the server names itself.
        screen.start(QStringLiteral("Xvfb"), { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                               QStringLiteral("0"), QStringLiteral("1280x800x24"),
                                               QStringLiteral("-nolisten"), QStringLiteral("tcp") });
        QVERIFY2(screen.waitForStarted(5000), "Xvfb is not installed");
        QTRY_VERIFY_WITH_TIMEOUT(screen.canReadLine(), timeout);
        display = QLatin1Char(':') + QString::fromLatin1(screen.readLine().trimmed());

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        tray.setProcessEnvironment(env);
        tray.start(NyTest::trayHost(), QStringList());
        QTRY_VERIFY_WITH_TIMEOUT(tray.canReadLine(), timeout);
        QCOMPARE(tray.readLine().trimmed(), QByteArray("tray ready"));
    }

    void cleanupTestCase()
    {
        NyTest::stopProcess(tray);
        NyTest::stopProcess(screen);
    }

    // The start page shown, the window hidden to the tray with its "x",
    // then "Quit" in the tray menu: the process ends with status 0 within
    // 2 s, through the orderly stop. A start after it is the instance again
    // and shows the start page.
    void trayQuitWithTheWindowHiddenEndsTheProgram()
    {
        QProcess program;
        const auto guard = qScopeGuard([&program] { NyTest::stopProcess(program); });
        startProgram(program);
        QVERIFY(program.waitForStarted(5000));
        QByteArray out;
        QVERIFY2(NyTest::waitForTrace(program, traceFile(), "NyAccountList - CreatePage\n", timeout, &out),
                 out.constData());

        QVERIFY(::kill(pid_t(program.processId()), SIGUSR2) == 0);
        QVERIFY2(NyTest::waitForTrace(program, traceFile(), "NyClientView - onCloseClicked: hidden to the tray\n",
                                      timeout, &out),
                 out.constData());

        QElapsedTimer clock;
        clock.start();
        QVERIFY(::kill(pid_t(program.processId()), SIGUSR1) == 0);
        const bool ended = program.waitForFinished(10000);
        const qint64 took = clock.elapsed();
        out += program.readAll();
        QVERIFY2(ended, "the program still runs after Quit");
        QVERIFY2(took < 2000, qPrintable(QStringLiteral("ended after %1 ms").arg(took)));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        const QByteArray trace = NyTest::readFile(traceFile());
        QVERIFY(trace.contains("NyClientView - slotClose\n"));
        QVERIFY(trace.contains("Deleting globalController\n"));
        QVERIFY(trace.contains("--- NyApiController dtor over ---\n"));
        QVERIFY(trace.endsWith("End\n"));
        // Nothing of the trace reached the terminal.
        QVERIFY2(!out.contains("NyClientView - "), out.constData());

        QProcess next;
        const auto nextGuard = qScopeGuard([&next] { NyTest::stopProcess(next); });
        startProgram(next);
        QVERIFY(next.waitForStarted(5000));
        QVERIFY2(NyTest::waitForTrace(next, traceFile(), "NyAccountList - CreatePage\n", timeout, &out),
                 out.constData());
        QCOMPARE(next.state(), QProcess::Running);
        QVERIFY(::kill(pid_t(next.processId()), SIGTERM) == 0);
        QVERIFY(next.waitForFinished(10000));
        QCOMPARE(next.exitCode(), 0);
    }
};

NY_TEST_MAIN(tst_NyQuitProcess)
#include "tst_NyQuitProcess.moc"
