// "Quit" ends the real program whatever is shown: it runs on an X screen of
// its own (Xvfb) with a system tray (tests/support/NyTrayHost.cpp), so that
// the main window's "x" hides it to the tray as on a desktop. The test hooks
// loaded into the program click that "x" on SIGUSR2 and choose the tray
// menu's "Quit" on SIGUSR1. SIGTERM and SIGINT stop it the same way.
#include "NyProgramTestSupport.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"

#include "app/NyClientController.h"
#include "app/NyGlobalController.h"
#include "look/NyStyle.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceInterpreter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPair>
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

    // A copy of the program whose one profile logs in at the start.
    QString profileAppDir;

    QString traceFile(const QString& dir = QString()) const
    {
        return (dir.isEmpty() ? appDir : dir) + QStringLiteral("/nyData/nyLog.txt");
    }

    // The profile as the creation pages leave it, written by the model code
    // into the copied tree; its account is not enabled, so no server is
    // needed.
    static bool writeProfile(const QString& folder)
    {
        const QString here = QDir::currentPath();
        if (!QDir::setCurrent(folder))
            return false;
        NyStyle::instance()->init();
        NyGlobalController::instance();
        NyServiceTest::startAccounts();
        NyClientController* client = NyClientController::instance();
        client->create();
        NyServiceTest::addProfileWithAccount(QStringLiteral("stopper"), QStringLiteral("Stopper"),
                                             QStringLiteral("stopper@localhost"), QStringLiteral("stopper-pw"));
        NyGlobalUser* profile = client->globalUsers.first();
        profile->mainMasterUser->accounts.first()->setEnabled(false);
        profile->Save();
        NyServiceTest::stopAccounts();
        NyClientController::kill();
        NyTest::flushDeletes();
        return QDir::setCurrent(here) && QFile::exists(folder + QStringLiteral("/nyData/nyUsers/userList.xml"));
    }

    void startProgram(QProcess& program, const QString& dir = QString(),
                      const QList<QPair<QString, QString>>& extra = {})
    {
        const QString folder = dir.isEmpty() ? appDir : dir;
        QFile::remove(traceFile(folder));
        QProcessEnvironment env = NyTest::programEnvironment(root.path());
        for (const auto& variable : extra)
            env.insert(variable.first, variable.second);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display);
        // No session bus: the tray is the X screen's own.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/ny-test-bus"));
        env.insert(QStringLiteral("NYVORA_KEEP_TRACE"), QStringLiteral("1"));
        env.insert(QStringLiteral("LD_PRELOAD"), NyTest::programHooks());
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(folder + QStringLiteral("/nyvora"), QStringList());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(root.isValid());
        appDir = root.path() + QStringLiteral("/app");
        QVERIFY(NyTest::prepareProgramRun(root.path(), QStringLiteral(NY_RUN_DIR), appDir));
        profileAppDir = root.path() + QStringLiteral("/profile-app");
        QVERIFY(NyTest::prepareProgramRun(root.path(), QStringLiteral(NY_RUN_DIR), profileAppDir));
        QVERIFY(writeProfile(profileAppDir));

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

    // A profile logged in with its web page shown (the engine runs, its
    // sandbox switched off as it must be as root), then the program stopped
    // by "Quit" in the tray menu, by SIGTERM or by SIGINT: each stop logs
    // the profile out first, its web page goes before the web engine, the
    // terminal hears nothing of it and the program ends with status 0.
    void everyStopDeletesTheWebPageFirst_data()
    {
        QTest::addColumn<int>("stop");
        QTest::newRow("Quit") << int(SIGUSR1);
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }

    void everyStopDeletesTheWebPageFirst()
    {
        QFETCH(int, stop);
        QProcess program;
        const auto guard = qScopeGuard([&program] { NyTest::stopProcess(program); });
        // Under the address sanitizer, its slow unwinding of every allocation
        // deadlocks with the web engine's threads loading libraries, and the
        // engine frees some of its objects through a type of another size:
        // the program showing its web page unwinds fast and leaves those two
        // checks out, and its leaks, whose short stacks the known-leak list
        // cannot match, to the tests that run it without the engine.
        const QString sanitizer = qEnvironmentVariable("ASAN_OPTIONS")
            + QStringLiteral(":fast_unwind_on_malloc=1:new_delete_type_mismatch=0:detect_leaks=0");
        startProgram(program, profileAppDir,
                     { { QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1") },
                       { QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--disable-gpu") },
                       { QStringLiteral("ASAN_OPTIONS"), sanitizer } });
        QVERIFY(program.waitForStarted(5000));
        QByteArray out;
        const QString trace = traceFile(profileAppDir);
        QVERIFY2(NyTest::waitForTrace(program, trace, "NyWebWidget - onLoadProgress over\n", timeout, &out),
                 out.constData());

        QVERIFY(::kill(pid_t(program.processId()), stop) == 0);
        QVERIFY2(program.waitForFinished(15000), "the program still runs after the stop");
        out += program.readAll();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == 0, out.constData());
        QVERIFY2(!out.contains("WebEnginePage still not deleted"), out.constData());
        const QByteArray written = NyTest::readFile(trace);
        const qsizetype loggedOut = written.indexOf("NyClientController - DisconnectAccount over\n");
        const qsizetype pageGone = written.indexOf("NyWebWidget - ~NyWebWidget over\n");
        const qsizetype end = written.lastIndexOf("End\n");
        QVERIFY2(loggedOut >= 0, "the profile did not log out");
        QVERIFY2(pageGone > loggedOut, "the web page was not deleted after the log-out");
        QVERIFY(end > pageGone);
    }
};

NY_TEST_MAIN(tst_NyQuitProcess)
#include "tst_NyQuitProcess.moc"
