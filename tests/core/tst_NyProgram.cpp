#include "NyTestSupport.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// Runs the real executable from a copy of the runnable tree, started from
// another working folder, with its own temporary folder so that its
// single-instance socket meets no other test.
class tst_NyProgram : public QObject
{
    Q_OBJECT

    QTemporaryDir root;
    QString appDir;

    void setUpProcess(QProcess& process)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TMPDIR"), root.path() + QStringLiteral("/tmp"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.path() + QStringLiteral("/run"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), root.path() + QStringLiteral("/cache"));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(root.path() + QStringLiteral("/elsewhere"));
        process.setProgram(appDir + QStringLiteral("/nyvora"));
    }

    QString channel() const { return root.path() + QStringLiteral("/run/NyvoraApp"); }
    QString traceFile() const { return appDir + QStringLiteral("/nyData/nyLog.txt"); }

    QByteArray trace() const
    {
        QFile file(traceFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // True once the instance on the channel takes an empty text (what a
    // start without argument hands over) and answers.
    bool answers(int timeoutMs) const
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            QLocalSocket socket;
            socket.connectToServer(channel());
            if (socket.waitForConnected(200)) {
                socket.write(QByteArray(4, '\0'));
                if (socket.waitForBytesWritten(1000) && socket.waitForReadyRead(1000) && socket.read(1) == "1")
                    return true;
            }
            QThread::msleep(50);
        }
        return false;
    }

    // Starts the program and waits until its start sequence has run and it
    // answers on its channel; out gets what it wrote on standard output
    // (standard error may carry the platform's own warnings).
    bool startFirst(QProcess& process, QByteArray& out, const QStringList& args = {}, bool keepTrace = false)
    {
        setUpProcess(process);
        process.setArguments(args);
        if (keepTrace) {
            QProcessEnvironment env = process.processEnvironment();
            env.insert(QStringLiteral("NYVORA_KEEP_TRACE"), QStringLiteral("1"));
            process.setProcessEnvironment(env);
        }
        process.start();
        if (!process.waitForStarted(5000) || !answers(15000))
            return false;
        out += process.readAllStandardOutput();
        return true;
    }

    static int stop(QProcess& process, QByteArray& out)
    {
        ::kill(pid_t(process.processId()), SIGTERM);
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished();
            return -1;
        }
        out += process.readAllStandardOutput();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // A second start with the text; its exit code, or -1 when it ran on.
    int secondStart(const QStringList& args, QByteArray& out, qint64& tookMs)
    {
        QProcess second;
        setUpProcess(second);
        second.setArguments(args);
        QElapsedTimer clock;
        clock.start();
        second.start();
        const bool ended = second.waitForFinished(10000);
        tookMs = clock.elapsed();
        out = second.readAllStandardOutput() + second.readAllStandardError();
        if (!ended) {
            second.kill();
            second.waitForFinished();
            return -1;
        }
        return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(root.isValid());
        QDir(root.path()).mkpath(QStringLiteral("tmp"));
        QDir(root.path()).mkpath(QStringLiteral("elsewhere"));
        QDir(root.path()).mkpath(QStringLiteral("run"));
        QVERIFY(QFile::setPermissions(root.path() + QStringLiteral("/run"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        appDir = root.path() + QStringLiteral("/app");
        QDir().mkpath(appDir);
        QVERIFY(QFile::copy(QStringLiteral(NY_RUN_DIR "/nyvora"), appDir + QStringLiteral("/nyvora")));
        QVERIFY(QFile::setPermissions(appDir + QStringLiteral("/nyvora"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        for (const char* qm : { "nyVo_en.qm", "nyVo_fr.qm" })
            QFile::copy(QStringLiteral(NY_RUN_DIR "/") + QLatin1String(qm), appDir + QLatin1Char('/') + QLatin1String(qm));
    }

    void init()
    {
        QDir(appDir + QStringLiteral("/nyData")).removeRecursively();
        QVERIFY(NyTest::copyTree(QStringLiteral(NY_RUN_DIR "/nyData"), appDir + QStringLiteral("/nyData")));
        QDir(appDir + QStringLiteral("/nyData/nyUsers")).removeRecursively();
        QDir(appDir + QStringLiteral("/nyData/nyTemp")).removeRecursively();
        QFile::remove(appDir + QStringLiteral("/nyData/nyLog.txt"));
    }

    void startsBesideItsExecutableAndStopsOnSigterm()
    {
        // Left-overs of an earlier run must go.
        QDir().mkpath(appDir + QStringLiteral("/nyData/nyTemp/nyPixmap"));
        QFile(appDir + QStringLiteral("/nyData/nyTemp/old.png")).open(QIODevice::WriteOnly);
        QFile(appDir + QStringLiteral("/nyData/nyTemp/nyPixmap/0.png")).open(QIODevice::WriteOnly);

        QProcess process;
        QByteArray out;
        QVERIFY2(startFirst(process, out), out.constData());
        // Nothing of the start reaches the terminal.
        QCOMPARE(out, QByteArray());

        QVERIFY(!QFile::exists(root.path() + QStringLiteral("/elsewhere/nyData")));
        QCOMPARE(QDir(appDir + QStringLiteral("/nyData/nyTemp")).entryList(QDir::Files), QStringList());
        QCOMPARE(QDir(appDir + QStringLiteral("/nyData/nyTemp/nyPixmap")).entryList(QDir::Files), QStringList());

        QCOMPARE(stop(process, out), 0);
        QCOMPARE(out, QByteArray());
        // Tracing stops early in start-up: the log keeps exactly these lines.
        QFile log(appDir + QStringLiteral("/nyData/nyLog.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QCOMPARE(log.readAll(), QByteArray("--- Creating the global controller ---\n"
                                           "--- Running the global controller ---\n"
                                           "NyPicturePool - Creating\n"));
    }

    // A second start hands its text to the running instance and ends; the
    // running one brings its main window back, then takes the text. Neither
    // writes anything on the terminal.
    void secondStartHandsOverItsArgument()
    {
        QProcess first;
        QByteArray firstOut;
        QVERIFY2(startFirst(first, firstOut, {}, true), firstOut.constData());

        QByteArray secondOut;
        qint64 took = 0;
        QCOMPARE(secondStart({ QStringLiteral("xmpp:room@conference.localhost?join;password=secret") }, secondOut,
                             took),
                 0);
        // Status 0 comes only of an answer before the hand-over's limit; how
        // long the start took says more of the machine than of the program.
        QCOMPARE(secondOut, QByteArray());

        QTRY_VERIFY_WITH_TIMEOUT(trace().contains("NyExternalController - onExternalMessage\n"), 5000);
        const QByteArray log = trace();
        const qsizetype restored = log.lastIndexOf("NyClientView - Restore\n");
        QVERIFY2(restored >= 0, log.constData());
        QVERIFY(restored < log.lastIndexOf("NyExternalController - onExternalMessage\n"));
        // The room password after ';' is never written down.
        QVERIFY(!log.contains("secret"));
        QCOMPARE(stop(first, firstOut), 0);
        QCOMPARE(firstOut, QByteArray());
    }

    // An instance that holds the channel but does not answer (stopped here,
    // as a hung one would be) is neither replaced nor taken as having heard:
    // the second start says so on standard error and fails, after 2 s.
    void secondStartToAnInstanceThatDoesNotAnswerFails()
    {
        QProcess first;
        QByteArray firstOut;
        QVERIFY2(startFirst(first, firstOut), firstOut.constData());
        const pid_t firstPid = pid_t(first.processId());
        QVERIFY(::kill(firstPid, SIGSTOP) == 0);
        QByteArray secondOut;
        qint64 took = 0;
        const int status = secondStart({ QStringLiteral("xmpp:bob@localhost?message") }, secondOut, took);
        QVERIFY(::kill(firstPid, SIGCONT) == 0);
        QVERIFY2(status > 0, secondOut.constData());
        QVERIFY2(secondOut.contains("did not answer within 2 seconds"), secondOut.constData());
        // It waited out the limit; that it then ended by itself is its
        // status (a start still running after 10 s gives -1). A loaded or
        // sanitized run adds seconds of start and exit, so no upper bound.
        QVERIFY2(took >= 1900, QByteArray::number(took).constData());
        // The running instance kept its channel and answers again.
        QVERIFY(answers(5000));
        QCOMPARE(stop(first, firstOut), 0);
    }

    // A channel left by an instance that died is taken over by the next start.
    void staleChannelIsTakenOver()
    {
        QProcess first;
        QByteArray out;
        QVERIFY2(startFirst(first, out), out.constData());
        first.kill();
        QVERIFY(first.waitForFinished(5000));
        QVERIFY(QFileInfo::exists(channel()));

        QProcess next;
        QVERIFY2(startFirst(next, out), out.constData());
        QCOMPARE(next.state(), QProcess::Running);
        QCOMPARE(stop(next, out), 0);
    }

    // Data folders and stored files are the owner's alone, also when an
    // older run left them open.
    void dataFoldersAreClosedToOthers()
    {
        QVERIFY(QFile::setPermissions(appDir + QStringLiteral("/nyData"), QFile::Permissions(0x7755)));
        QDir().mkpath(appDir + QStringLiteral("/nyData/nyTemp"));
        QVERIFY(QFile::setPermissions(appDir + QStringLiteral("/nyData/nyTemp"), QFile::Permissions(0x7755)));

        QProcess process;
        QByteArray out;
        QVERIFY2(startFirst(process, out), out.constData());
        for (const char* folder : { "nyData", "nyData/nyTemp", "nyData/nyTemp/nyPixmap", "nyData/nyPurple" })
            QVERIFY2(NyTest::fileMode(appDir + QLatin1Char('/') + QLatin1String(folder)) == 0700, folder);
        QCOMPARE(NyTest::fileMode(appDir + QStringLiteral("/nyData/nyLog.txt")), 0600);
        QCOMPARE(NyTest::fileMode(root.path() + QStringLiteral("/run/NyvoraApp")) & 077, 0);
        QCOMPARE(stop(process, out), 0);
    }

    // Started without QT_NO_GLIB in its environment, where Qt's GUI thread
    // may iterate GLib's default context, the program still keeps the
    // library's GLib context to the library thread.
    void onlyTheLibraryThreadIteratesGlib()
    {
        QProcess process;
        setUpProcess(process);
        QProcessEnvironment env = process.processEnvironment();
        env.remove(QStringLiteral("QT_NO_GLIB"));
        env.insert(QStringLiteral("LD_PRELOAD"), NyTest::programHooks());
        env.insert(QStringLiteral("NY_HOOK_THREAD_REPORT"), QStringLiteral("1"));
        process.setProcessEnvironment(env);
        QByteArray out;
        process.start();
        QVERIFY(process.waitForStarted(5000));
        QElapsedTimer clock;
        clock.start();
        while (!out.contains("GLib source ran in") && clock.elapsed() < 15000) {
            process.waitForReadyRead(100);
            out += process.readAllStandardOutput();
        }
        QVERIFY2(out.contains("; GLib source ran in the library thread\n"), out.constData());
        QCOMPARE(stop(process, out), 0);
    }

    // Without a private folder for its channel the program cannot tell
    // whether it runs already: it says so and ends with an error.
    void channelThatCannotOpenEndsTheStart()
    {
        QFile blocker(root.path() + QStringLiteral("/cacheBlocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QProcess process;
        setUpProcess(process);
        QProcessEnvironment env = process.processEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.path() + QStringLiteral("/cacheBlocker"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), root.path() + QStringLiteral("/cacheBlocker"));
        process.setProcessEnvironment(env);
        process.start();
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QVERIFY(process.exitCode() != 0);
        QVERIFY(process.readAllStandardError().contains("Cannot open the single-instance channel"));
        QVERIFY(!QFile::exists(appDir + QStringLiteral("/nyData/nyLog.txt")));
    }

    void missingDataFolderIsFatal()
    {
        QDir(appDir + QStringLiteral("/nyData")).removeRecursively();
        QProcess process;
        setUpProcess(process);
        process.start();
        QVERIFY(process.waitForFinished(10000));
        QVERIFY(process.readAllStandardOutput().endsWith("Cannot create log file."));
        QVERIFY(process.exitCode() != 0);
        QVERIFY(!QFileInfo::exists(appDir + QStringLiteral("/nyData")));
    }

    void folderThatCannotBeMadeIsFatal()
    {
        // A plain file where the temporary folder should be.
        QFile blocker(appDir + QStringLiteral("/nyData/nyTemp"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        QProcess process;
        setUpProcess(process);
        process.start();
        QVERIFY(process.waitForFinished(10000));
        QVERIFY(process.readAllStandardOutput().endsWith("--- Error Creating directory nyData/nyTemp ---\n"));
        QVERIFY(process.exitCode() != 0);
    }
};

NY_TEST_MAIN(tst_NyProgram)
#include "tst_NyProgram.moc"
