#include "NyTestSupport.h"

#include "app/NySingleApplication.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTest>

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString channelId = QStringLiteral("NyTestChannel");
const uid_t nobody = 65534;

QByteArray frame(const QByteArray& body)
{
    QByteArray bytes(4, '\0');
    const quint32 size = quint32(body.size());
    bytes[0] = char(size >> 24);
    bytes[1] = char(size >> 16);
    bytes[2] = char(size >> 8);
    bytes[3] = char(size);
    return bytes + body;
}

// Waits for a child process while the event loop runs; its exit code, or -1.
int waitChild(pid_t pid, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        QTest::qWait(20);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

// In a forked child, as another user: sends a message to the socket and
// exits 0 when the running instance answered that it took it, 1 when the
// connection was closed without an answer, 2 when it could not connect.
[[noreturn]] void intruder(const QByteArray& socketPath, const QByteArray& message)
{
    if (setgid(nobody) != 0 || setuid(nobody) != 0)
        _exit(3);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
        _exit(2);
    const QByteArray bytes = frame(message);
    if (write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size())
        _exit(1);
    pollfd waiting { fd, POLLIN, 0 };
    char answer = 0;
    if (poll(&waiting, 1, 4000) == 1 && read(fd, &answer, 1) == 1 && answer == '1')
        _exit(0);
    _exit(1);
}

// In a forked child, as another user: listens on a socket in an open folder
// and reports in its exit code how many bytes a client sent it (at most 100),
// answering "1" as a running instance would.
[[noreturn]] void squatter(const QByteArray& socketPath)
{
    if (setgid(nobody) != 0 || setuid(nobody) != 0)
        _exit(200);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(fd, 4) != 0)
        _exit(201);
    chmod(socketPath.constData(), 0777);
    pollfd waiting { fd, POLLIN, 0 };
    if (poll(&waiting, 1, 8000) != 1)
        _exit(0);
    const int client = accept(fd, nullptr, nullptr);
    char buffer[100];
    int total = 0;
    pollfd incoming { client, POLLIN, 0 };
    while (total < 100 && poll(&incoming, 1, 1000) == 1) {
        const ssize_t n = read(client, buffer, sizeof(buffer) - size_t(total));
        if (n <= 0)
            break;
        total += int(n);
        if (write(client, "1", 1) != 1)
            break;
    }
    _exit(total);
}

}

class tst_NySingleApplication : public QObject
{
    Q_OBJECT

    NySingleApplication* app() { return static_cast<NySingleApplication*>(QCoreApplication::instance()); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(app()->initialize(false), qPrintable(app()->errorString()));
    }

    // The channel lives in the user's own runtime folder, never in the
    // shared temporary folder.
    void socketIsInThePrivateRuntimeFolder()
    {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        QCOMPARE(app()->serverName(), runtime + QLatin1Char('/') + channelId);
        QVERIFY(QFileInfo::exists(app()->serverName()));
    }

    void channelFolder_data()
    {
        QTest::addColumn<QString>("runtime"); // "private", "open", "link", "missing", "unset"
        QTest::addColumn<bool>("cacheLeftOpen");
        QTest::addColumn<bool>("inRuntime");
        QTest::newRow("private runtime folder") << "private" << false << true;
        QTest::newRow("runtime folder open to others") << "open" << false << false;
        QTest::newRow("runtime folder is a link") << "link" << false << false;
        QTest::newRow("runtime folder missing") << "missing" << false << false;
        QTest::newRow("no runtime folder") << "unset" << false << false;
        QTest::newRow("cache folder left open is closed again") << "unset" << true << false;
    }

    void channelFolder()
    {
        QFETCH(QString, runtime);
        QFETCH(bool, cacheLeftOpen);
        QFETCH(bool, inRuntime);

        QTemporaryDir base;
        const QString runtimePath = base.path() + QStringLiteral("/run");
        const QString cache = base.path() + QStringLiteral("/cache");
        QVERIFY(QDir().mkpath(base.path() + QStringLiteral("/real")));
        if (runtime == QLatin1String("private") || runtime == QLatin1String("open")) {
            QVERIFY(QDir().mkpath(runtimePath));
            chmod(QFile::encodeName(runtimePath).constData(), runtime == QLatin1String("private") ? 0700 : 0755);
        } else if (runtime == QLatin1String("link")) {
            chmod(QFile::encodeName(base.path() + QStringLiteral("/real")).constData(), 0700);
            QVERIFY(QFile::link(base.path() + QStringLiteral("/real"), runtimePath));
        }
        if (cacheLeftOpen) {
            QVERIFY(QDir().mkpath(cache + QStringLiteral("/nyvora")));
            chmod(QFile::encodeName(cache + QStringLiteral("/nyvora")).constData(), 0755);
        }

        const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
        if (runtime == QLatin1String("unset"))
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimePath));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
        const QString folder = NySingleApplication::channelFolder();
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
        if (savedCache.isEmpty())
            qunsetenv("XDG_CACHE_HOME");
        else
            qputenv("XDG_CACHE_HOME", savedCache);

        if (inRuntime) {
            QCOMPARE(folder, runtimePath);
        } else {
            QCOMPARE(folder, cache + QStringLiteral("/nyvora"));
            QCOMPARE(NyTest::fileMode(folder), 0700);
        }
    }

    // With neither folder usable the channel cannot open, and says why.
    void noPrivateFolderFailsToInitialize()
    {
        QTemporaryDir base;
        QFile blocker(base.path() + QStringLiteral("/cache"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A plain file where each folder should be.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), base.path() + QStringLiteral("/cache"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), base.path() + QStringLiteral("/cache"));
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--initialize") });
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitCode(), 4);
    }

    // A client that connects and says nothing, or announces a message and
    // never sends it, neither freezes the window nor keeps others out.
    void silentClientIsDroppedWithoutFreezing_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("half a header") << QByteArray("\0\0", 2);
        QTest::newRow("header without its text") << frame("hello").left(6);
    }

    void silentClientIsDroppedWithoutFreezing()
    {
        QFETCH(QByteArray, sent);
        QSignalSpy received(app(), &NySingleApplication::messageReceived);
        QLocalSocket silent;
        silent.connectToServer(app()->serverName());
        QVERIFY(silent.waitForConnected(1000));
        silent.write(sent);
        silent.flush();

        // The GUI keeps ticking while the silent client is there.
        qint64 longestGap = 0;
        QElapsedTimer sinceTick;
        sinceTick.start();
        QTimer tick;
        connect(&tick, &QTimer::timeout, this, [&] {
            longestGap = qMax(longestGap, sinceTick.restart());
        });
        tick.start(10);

        // Another start meanwhile is served at once.
        bool taken = false;
        QThread* other = QThread::create([&] { taken = app()->sendMessage(QStringLiteral("xmpp:bob@localhost"), 3000); });
        other->start();
        QTRY_VERIFY_WITH_TIMEOUT(other->isFinished(), 4000);
        delete other;
        QVERIFY(taken);
        QCOMPARE(received.size(), 1);
        QCOMPARE(received.at(0).at(0).toString(), QStringLiteral("xmpp:bob@localhost"));

        QTRY_COMPARE_WITH_TIMEOUT(silent.state(), QLocalSocket::UnconnectedState,
                                  NySingleApplication::readTimeoutMs + 1000);
        QVERIFY2(longestGap < 1000, qPrintable(QString::number(longestGap)));
        QCOMPARE(received.size(), 1);
    }

    void oversizedMessageIsRefusedAtOnce()
    {
        QSignalSpy received(app(), &NySingleApplication::messageReceived);
        QLocalSocket client;
        client.connectToServer(app()->serverName());
        QVERIFY(client.waitForConnected(1000));
        client.write(QByteArray("\x7f\xff\xff\xff", 4));
        client.flush();
        QTRY_COMPARE_WITH_TIMEOUT(client.state(), QLocalSocket::UnconnectedState, 1000);
        QCOMPARE(received.size(), 0);
    }

    // Even when the folder and the socket were opened to others, another
    // user's message is not taken.
    void anotherUsersMessageIsRefused()
    {
        if (geteuid() != 0)
            QSKIP("needs root to act as another user");
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray socketPath = QFile::encodeName(app()->serverName());
        chmod(runtime.constData(), 0711);
        chmod(socketPath.constData(), 0777);
        QSignalSpy received(app(), &NySingleApplication::messageReceived);

        const pid_t pid = fork();
        if (pid == 0)
            intruder(socketPath, "xmpp:room@conference.localhost?join");
        const int result = waitChild(pid, 8000);
        chmod(runtime.constData(), 0700);
        chmod(socketPath.constData(), 0700);
        QCOMPARE(result, 1);
        QCOMPARE(received.size(), 0);
    }

    // Two starts at the same instant: one becomes the instance, the other
    // finds it and hands its text over; never two instances on one channel.
    void twoStartsAtOnceMakeOneInstance()
    {
        for (int round = 0; round < 6; ++round) {
            QTemporaryDir runtime;
            chmod(QFile::encodeName(runtime.path()).constData(), 0700);
            const QString barrier = runtime.path() + QStringLiteral("/go");
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
            QProcess first;
            QProcess second;
            for (QProcess* start : { &first, &second }) {
                start->setProcessEnvironment(env);
                start->start(QCoreApplication::applicationFilePath(), { QStringLiteral("--start"), barrier });
                QVERIFY(start->waitForStarted(5000));
            }
            // Both have their application object by now, most likely; the
            // barrier lets them go together.
            QTest::qWait(300);
            QFile go(barrier);
            QVERIFY(go.open(QIODevice::WriteOnly));
            go.close();
            QVERIFY(first.waitForFinished(15000));
            QVERIFY(second.waitForFinished(15000));
            const QByteArray outputs = first.readAllStandardOutput() + second.readAllStandardOutput();
            QCOMPARE(first.exitCode(), 0);
            QCOMPARE(second.exitCode(), 0);
            QCOMPARE(outputs.count("LISTENING"), 1);
            QCOMPARE(outputs.count("FOUND"), 1);
        }
    }

    // A socket put where the running instance should be, by a process of
    // another user, never receives a later start's text.
    void anotherUsersSocketIsNotAnswered()
    {
        if (geteuid() != 0)
            QSKIP("needs root to act as another user");
        QTemporaryDir open;
        QTemporaryDir runtime;
        chmod(QFile::encodeName(open.path()).constData(), 0777);
        chmod(QFile::encodeName(runtime.path()).constData(), 0700);
        const QByteArray squatPath = QFile::encodeName(open.path() + QStringLiteral("/squat"));

        const pid_t pid = fork();
        if (pid == 0)
            squatter(squatPath);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(open.path() + QStringLiteral("/squat")), 3000);
        QTest::qWait(50);
        // The listening socket moves into this user's own folder.
        QVERIFY(rename(squatPath.constData(), QFile::encodeName(runtime.path() + QLatin1Char('/') + channelId).constData()) == 0);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        QProcess sender;
        sender.setProcessEnvironment(env);
        sender.start(QCoreApplication::applicationFilePath(),
                     { QStringLiteral("--send"), QStringLiteral("xmpp:room@conference.localhost?join;password=secret") });
        QVERIFY(sender.waitForFinished(10000));
        // The sender found no instance of its own...
        QCOMPARE(sender.exitCode(), 3);
        // ...and the squatter got nothing.
        QCOMPARE(waitChild(pid, 10000), 0);
    }
};

int main(int argc, char** argv)
{
    NyTest::prepareEnvironment();
    if (argc > 1 && QByteArray(argv[1]) == "--send") {
        NySingleApplication app(channelId, argc, argv);
        return app.sendMessage(QString::fromLocal8Bit(argv[2]), 3000) ? 0 : 3;
    }
    if (argc > 2 && QByteArray(argv[1]) == "--start") {
        // What a start of the program does, from the moment the barrier
        // file appears: hand over to a running instance, or become it.
        NySingleApplication app(channelId, argc, argv);
        const QByteArray barrier = argv[2];
        while (access(barrier.constData(), F_OK) != 0)
            usleep(100);
        if (app.sendMessage(QStringLiteral("xmpp:bob@localhost"), 5000)) {
            fputs("FOUND\n", stdout);
            return 0;
        }
        if (!app.initialize(false))
            return 4;
        fputs("LISTENING\n", stdout);
        fflush(stdout);
        // Up until the other start has handed its text over, however slow
        // it is to come: an instance gone before it would let it become one.
        QObject::connect(&app, &NySingleApplication::messageReceived, &app, &QCoreApplication::quit);
        QTimer::singleShot(10000, &app, &QCoreApplication::quit);
        return app.exec();
    }
    if (argc > 1 && QByteArray(argv[1]) == "--initialize") {
        NySingleApplication app(channelId, argc, argv);
        return app.initialize(false) ? 0 : (app.errorString().isEmpty() ? 5 : 4);
    }
    // Parallel runs on this machine never meet each other's socket.
    QTemporaryDir runtime;
    chmod(QFile::encodeName(runtime.path()).constData(), 0700);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    NySingleApplication app(channelId, argc, argv);
    tst_NySingleApplication test;
    return NyTest::run(&test, argc, argv);
}

#include "tst_NySingleApplication.moc"
