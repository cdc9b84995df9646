// NY_NEEDS_XMPP: the real program logs a profile in to the prosody fixture.
//
// The built program runs from a copy of the runnable tree whose data folder
// holds one profile with one enabled XMPP account. The account keeps the
// program's default settings (TLS required), so it logs in to the fixture's
// host with a certificate, whose name resolves to loopback only for the
// program: it runs in a mount namespace of its own with its own hosts file.
#include "NyBridgeTestSupport.h"
#include "NyFixtureUsers.h"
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
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/stat.h>

namespace {

const QString login = QStringLiteral("quitter@secure.localhost");
const QString password = QStringLiteral("quitter-pw-4e1a");

// The lines, in this order, each after the one before; empty when all are
// there, else the first one missing.
QByteArray firstMissingInOrder(const QByteArray& text, const QList<QByteArray>& lines)
{
    qsizetype from = 0;
    for (const QByteArray& line : lines) {
        const qsizetype at = text.indexOf(line, from);
        if (at < 0)
            return line;
        from = at + line.size();
    }
    return QByteArray();
}

}

class tst_NyClientViewProcess : public QObject
{
    Q_OBJECT

    QTemporaryDir root;
    QString appDir;

    // The profile as the creation pages leave it, written by the model
    // code in the copied tree; the password is sealed with the key file
    // that the program finds there too (no test reaches a keyring).
    static bool writeProfile(const QString& folder)
    {
        const QString here = QDir::currentPath();
        if (!QDir::setCurrent(folder))
            return false;
        NyServiceTest::startAccounts();
        NyClientController* client = NyClientController::instance();
        client->create();
        NyServiceTest::addProfileWithAccount(QStringLiteral("quitter"), QStringLiteral("Quitter"), login, password);
        NyServiceTest::stopAccounts();
        NyClientController::kill();
        NyTest::flushDeletes();
        return QDir::setCurrent(here) && QFile::exists(folder + QStringLiteral("/nyData/nyUsers/userList.xml"));
    }

    // The built program from the copied tree, traced, on the offscreen
    // platform, where the fixture's TLS host resolves to loopback.
    void startProgram(QProcess& program)
    {
        QProcessEnvironment env = NyTest::programEnvironment(root.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The whole run traced, and the test hooks give SIGUSR1 the tray's "Quit".
        env.insert(QStringLiteral("NYVORA_KEEP_TRACE"), QStringLiteral("1"));
        env.insert(QStringLiteral("NY_HOOKS"), NyTest::programHooks());
        // Log-in shows the web module, whose engine wants no GPU on a
        // headless machine. Its sandbox stays as it is: as root the engine
        // cannot start, and the program must go on without it.
        env.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
        env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--disable-gpu"));
        env.insert(QStringLiteral("NY_APP"), appDir + QStringLiteral("/nyvora"));
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(root.path());
        program.setProcessChannelMode(QProcess::MergedChannels);
        // The hosts file is bound over the machine's only inside the
        // program's own mount namespace; the program replaces the shell.
        program.start(QStringLiteral("unshare"),
                      { QStringLiteral("-m"), QStringLiteral("bash"), QStringLiteral("-c"),
                        QStringLiteral("hosts=$TMPDIR/hosts; cat /etc/hosts > \"$hosts\" && "
                                       "echo '127.0.0.1 secure.localhost' >> \"$hosts\" && "
                                       "mount --bind \"$hosts\" /etc/hosts || exit 90; "
                                       "LD_PRELOAD=\"$NY_HOOKS\" exec \"$NY_APP\"") });
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(root.isValid());
        QVERIFY(!NyTest::xmppFixtureDir().isEmpty());
        QVERIFY(NyTest::registerUser(QStringLiteral("quitter"), password, QStringLiteral("secure.localhost")));
        NyStyle::instance()->init();
        NyGlobalController::instance();

        appDir = root.path() + QStringLiteral("/app");
        QVERIFY(NyTest::prepareProgramRun(root.path(), QStringLiteral(NY_RUN_DIR), appDir));
        QVERIFY(writeProfile(appDir));

        // The server's certificate, trusted as after the user accepted it once.
        const QString peers = appDir + QStringLiteral("/nyData/nyPurple/user/certificates/x509/tls_peers");
        QVERIFY(QDir().mkpath(peers));
        QVERIFY(QFile::copy(NyTest::xmppFixtureDir() + QStringLiteral("/certs/secure.crt"),
                            peers + QStringLiteral("/secure.localhost")));
    }

    // A profile an older run left: the password in the clear in the
    // profile's file and in the account's, files 0644 and folders 0755.
    // The program starts, logs the account in and is killed at once: no
    // file under its data folder holds the password, and every file and
    // folder of the profiles is its owner's alone.
    void anOlderProfileKilledAfterLogInLeavesNothingOpen()
    {
        const QString users = appDir + QStringLiteral("/nyData/nyUsers");
        int written = 0;
        QDirIterator files(users, { QStringLiteral("globalUser.xml"), QStringLiteral("config.xml") }, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QString text = QString::fromUtf8(NyTest::readFile(path));
            text.replace(QStringLiteral("<pass/>"), QStringLiteral("<pass></pass>"));
            text.replace(QRegularExpression(QStringLiteral("<pass>[^<]*</pass>")),
                         QStringLiteral("<pass>%1</pass>").arg(password.toHtmlEscaped()));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            const QByteArray bytes = text.toUtf8();
            QVERIFY(file.write(bytes) == bytes.size());
            file.close();
            QVERIFY2(NyTest::readFile(path).contains(password.toUtf8()), qPrintable(path));
            ++written;
        }
        QCOMPARE(written, 2);
        QStringList entries { users };
        QDirIterator below(users, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (below.hasNext())
            entries.append(below.next());
        for (const QString& entry : std::as_const(entries))
            QVERIFY(::chmod(QFile::encodeName(entry).constData(), QFileInfo(entry).isDir() ? 0755 : 0644) == 0);

        const QString traceLog = appDir + QStringLiteral("/nyData/nyLog.txt");
        QFile::remove(traceLog);
        QProcess program;
        const auto stop = qScopeGuard([&program] { NyTest::stopProcess(program); });
        startProgram(program);
        QVERIFY(program.waitForStarted(5000));
        QByteArray out;
        QVERIFY2(NyTest::waitForTrace(program, traceLog, "NyServiceInterpreter - OnAccountConnected\n", 30000, &out),
                 out.constData());
        // An abnormal stop right after log-in: nothing of the program runs again.
        program.kill();
        QVERIFY(program.waitForFinished(5000));
        QCOMPARE(program.exitStatus(), QProcess::CrashExit);

        const QStringList holding = NyBridgeTest::filesContaining(appDir + QStringLiteral("/nyData"), password.toUtf8());
        QVERIFY2(holding.isEmpty(), qPrintable(holding.join(QLatin1Char(' '))));
        QCOMPARE(NyTest::openEntries(users), QStringList());
    }

    // "Quit" in the tray menu while logged in: the profile logs out (its
    // account leaves the server), the window closes and the process ends
    // with status 0.
    void trayQuitLogsOutAndEndsTheProgram()
    {
        const QString serverLog = NyTest::xmppFixtureDir() + QStringLiteral("/prosody.log");
        const QByteArray loggedIn = "Authenticated as " + login.toUtf8();
        const qsizetype logStart = NyTest::readFile(serverLog).size();

        QProcess program;
        // Whatever fails, the program does not outlive the test.
        const auto stop = qScopeGuard([&program] { NyTest::stopProcess(program); });
        startProgram(program);
        QVERIFY(program.waitForStarted(5000));

        QByteArray out;
        QElapsedTimer clock;
        clock.start();
        while (!NyTest::readFile(serverLog).mid(logStart).contains(loggedIn) && program.state() == QProcess::Running
               && clock.elapsed() < 20000) {
            program.waitForReadyRead(100);
            out += program.readAll();
        }
        QVERIFY2(NyTest::readFile(serverLog).mid(logStart).contains(loggedIn), out.constData());
        const QString traceLog = appDir + QStringLiteral("/nyData/nyLog.txt");
        QVERIFY2(NyTest::waitForTrace(program, traceLog, "NyServiceInterpreter - OnAccountConnected\n", 10000, &out),
                 out.constData());
        // Logged in, the home page shows the "Web" module; its engine cannot
        // start as root without its sandbox, and the program goes on without it.
        QVERIFY2(NyTest::waitForTrace(program, traceLog, "NyWebLoader - createWebPage\n", 10000, &out),
                 out.constData());
        QTest::qWait(1000);
        QCOMPARE(program.state(), QProcess::Running);

        QVERIFY(::kill(pid_t(program.processId()), SIGUSR1) == 0);
        QVERIFY(program.waitForFinished(15000));
        out += program.readAll();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == 0, out.constData());
        // The trace went to its file only: nothing of it reached the terminal.
        QVERIFY2(!out.contains("NyServiceInterpreter - "), out.constData());

        // Logged out first (the account's disconnection reaches the library),
        // then the controllers go and the program ends.
        const QByteArray trace = NyTest::readFile(traceLog);
        const QByteArray missing = firstMissingInOrder(
            trace, { "NyServiceInterpreter - OnAccountConnected\n", "NyClientView - slotClose\n",
                     "NyMasterUserList - disconnectUser\n", "NyClientController - DisconnectAccount\n",
                     "NyServiceInterpreter - Disconnect\n", "NyClientController - DisconnectAccount over\n", "Deleting globalController\n", "End\n" });
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("missing in order: ") + QString::fromLatin1(missing)));
        // The library thread, with its own timing, was asked to disconnect.
        QVERIFY(trace.contains("NyPurpleApi - Disconnecting "));
        // The server saw the session go.
        QTRY_VERIFY_WITH_TIMEOUT(NyTest::readFile(serverLog).mid(logStart).contains("Client disconnected"), 5000);
    }
};

NY_TEST_MAIN(tst_NyClientViewProcess)
#include "tst_NyClientViewProcess.moc"
