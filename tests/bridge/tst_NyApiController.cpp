// NY_NEEDS_XMPP: runs libpurple, so only inside the fixture's loopback-only namespace.
#include "NyBridgeTestSupport.h"
#include "NyTestSupport.h"

#include "bridge/NyApiController.h"
#include "bridge/NyPurpleAccount.h"
#include "bridge/NyPurpleApi.h"
#include "bridge/NyPurpleEventLoop.h"
#include "bridge/NyPurpleThread.h"
#include "core/NyLog.h"
#include "services/NyMsnManager.h"
#include "services/NyServiceController.h"
#include "services/OrvaneManager.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <plugin.h>
#include <prefs.h>
#include <prpl.h>
#include <sslconn.h>

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using NyBridgeTest::RecordingAccount;
using NyBridgeTest::inLibrary;

namespace {

const char* const stateFiles[] = { "accounts.xml", "blist.xml", "prefs.xml", "status.xml", "xmpp-caps.xml" };
const QString userFolder = QStringLiteral("nyData/nyPurple/user/");
const QByteArray staleMarker = "stale state from an earlier run";

// Runs a function with the process's standard output sent to a file; returns what it printed.
template <typename Function>
QByteArray captureStdout(Function function)
{
    fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("captured-stdout.txt"));
    const int fd = open(QFile::encodeName(path).constData(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    dup2(fd, STDOUT_FILENO);
    close(fd);
    function();
    fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The second half of the fatal-exit test, run in a child process.
int childMain(const QByteArray& mode)
{
    if (mode == "after-stop") {
        NyApiController::instance()->startThread();
        NyApiController::kill();
    }
    NyApiController::instance()->getApi();
    fputs("getApi returned\n", stdout);
    return 0;
}

}

class tst_NyApiController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // What an earlier run may have left behind, readable by anyone.
        QVERIFY(QDir().mkpath(userFolder));
        QFile::setPermissions(userFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                              | QFile::ExeOther);
        for (const char* name : stateFiles) {
            QFile file(userFolder + QLatin1String(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(staleMarker);
        }
    }

    void startRunsTheLoopAndClearsTheState()
    {
        // The GUI thread's own work while the library starts runs once, in
        // the GUI thread, and the start still returns only with the loop running.
        QVector<QThread*> meanwhile;
        const QByteArray printed = captureStdout(
            [&] { NyApiController::instance()->startThread([&] { meanwhile.append(QThread::currentThread()); }); });
        // Nothing of it reaches the terminal.
        QVERIFY2(printed.isEmpty(), printed.constData());
        QCOMPARE(meanwhile, QVector<QThread*>({ QThread::currentThread() }));

        QVERIFY(NyPurpleThread::instance()->isLoopRunning());
        auto* api = static_cast<NyPurpleApi*>(NyApiController::instance()->getApi());
        QVERIFY(api);
        QCOMPARE(api->thread(), static_cast<QThread*>(NyPurpleThread::instance()));
        for (const char* name : stateFiles)
            QVERIFY2(!QFile::exists(userFolder + QLatin1String(name)), name);
        QCOMPARE(QFile::permissions(userFolder) & (QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup
                                                   | QFile::ExeGroup),
                 QFile::Permissions());
    }

    // Only the library thread iterates the library's GLib context: a source
    // added to that context from the GUI thread runs in the library thread,
    // promptly, because attaching it wakes that thread.
    void glibRunsOnlyInTheLibraryThread()
    {
        QThread* ranIn = NyApiController::threadRunningLibrarySource(2000);
        QVERIFY(ranIn);
        QCOMPARE(ranIn, static_cast<QThread*>(NyPurpleThread::instance()));
    }

    void libraryNeverProbesTheNetwork()
    {
        bool autoIp = true;
        bool mapPorts = true;
        inLibrary([&](NyPurpleApi*) {
            autoIp = purple_prefs_get_bool("/purple/network/auto_ip");
            mapPorts = purple_prefs_get_bool("/purple/network/map_ports");
        });
        QVERIFY(!autoIp);
        QVERIFY(!mapPorts);
    }

    // Of libpurple's own plug-ins only XMPP and TLS are opened; the program's
    // plug-in folder is still searched.
    void libraryProbesOnlyThePluginsItUses()
    {
        QList<QByteArray> paths;
        QList<QByteArray> probed;
        bool xmpp = false;
        bool tls = false;
        inLibrary([&](NyPurpleApi*) {
            for (GList* item = purple_plugins_get_search_paths(); item; item = item->next)
                paths.append(static_cast<const char*>(item->data));
            for (GList* item = purple_plugins_get_all(); item; item = item->next)
                probed.append(QFileInfo(QString::fromLocal8Bit(static_cast<PurplePlugin*>(item->data)->path))
                                  .fileName().toLocal8Bit());
            xmpp = purple_find_prpl("prpl-jabber") != nullptr;
            tls = purple_ssl_is_supported();
        });
        QCOMPARE(paths, QList<QByteArray>({ QByteArray(NyPurpleApi::pluginFolder) }));
        QVERIFY(xmpp);
        QVERIFY(tls);
        QVERIFY2(probed.contains("libxmpp.so") && probed.contains("ssl.so"), probed.join(' ').constData());
        for (const QByteArray& file : probed)
            QVERIFY2(file == "libxmpp.so" || file.startsWith("ssl"), file.constData());
    }

    // An MSN account has no protocol plug-in here: it is known to the bridge,
    // nothing is made in libpurple, and connecting reports a disconnection.
    void msnAccountReportsDisconnectionAtOnce()
    {
        NyMsnManager* manager = NyMsnManager::instance();
        RecordingAccount account(manager, QStringLiteral("someone@example.com"), QStringLiteral("secret"));
        manager->AddService(account);
        const uint id = account.getAccountId();
        manager->ConnectAccount(id);
        QTRY_COMPARE_WITH_TIMEOUT(account.events, QStringList { QStringLiteral("disconnected") }, 2000);

        int msnInLibrary = -1;
        bool recordKnown = false;
        inLibrary([&](NyPurpleApi* api) {
            msnInLibrary = 0;
            for (GList* item = purple_accounts_get_all(); item; item = item->next)
                if (QByteArray(purple_account_get_protocol_id(static_cast<PurpleAccount*>(item->data))) == "prpl-msn")
                    ++msnInLibrary;
            recordKnown = api->findAccountById(id) != nullptr;
        });
        QCOMPARE(msnInLibrary, 0);
        QVERIFY(recordKnown);

        // A disconnection asked for while it retries is answered too.
        manager->DisconnectAccount(id);
        QTRY_COMPARE_WITH_TIMEOUT(account.events.size(), 2, 2000);
        manager->RemoveService(account);
    }

    void getApiWithoutRunningLoopEndsTheProcess_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("before the thread starts") << "before-start";
        QTest::newRow("after the thread stopped") << "after-stop";
    }

    void getApiWithoutRunningLoopEndsTheProcess()
    {
        QFETCH(QString, mode);
        // The child works in a folder of this test's own, which goes with it:
        // a fatal exit leaves no clean-up behind.
        const QString folder = QDir::current().absoluteFilePath(QStringLiteral("child-") + mode);
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/nyData")));
        QProcess child;
        child.setWorkingDirectory(folder);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--child"), mode });
        QVERIFY(child.waitForFinished(20000));
        const QByteArray output = child.readAll();
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(child.exitCode() != 0, output.constData());
        QVERIFY2(!output.contains("getApi returned"), output.constData());
        QVERIFY2(output.contains("library thread is not running"), output.constData());
    }

    // Last: the stop. It ends the loop quickly even while libpurple idles,
    // the thread is gone, libpurple's state files are removed again, and a
    // manager outliving the api object stays harmless.
    void destroyingTheControllerStopsTheLoop()
    {
        OrvaneManager* xmpp = OrvaneManager::instance();
        RecordingAccount account(xmpp, QStringLiteral("alice@localhost"), QStringLiteral("alicepw"));
        xmpp->AddService(account);
        // Let libpurple's delayed saves write its files, so the quit has something to remove.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(userFolder + QStringLiteral("accounts.xml")), 15000);

        QPointer<NyPurpleApi> api = static_cast<NyPurpleApi*>(NyApiController::instance()->getApi());
        QElapsedTimer clock;
        clock.start();
        NyApiController::kill();
        const qint64 elapsed = clock.elapsed();
        QVERIFY2(elapsed < 1000, qPrintable(QString::number(elapsed)));
        QVERIFY(!NyPurpleThread::exists());
        QVERIFY(api.isNull());
        for (const char* name : stateFiles)
            QVERIFY2(!QFile::exists(userFolder + QLatin1String(name)), name);

        QVERIFY(xmpp->getApi() == nullptr);
        xmpp->RemoveService(account);
        OrvaneManager::kill();
    }
};

int main(int argc, char** argv)
{
    NyTest::prepareEnvironment();
    QApplication app(argc, argv);
    if (argc > 2 && QByteArray(argv[1]) == "--child")
        return childMain(argv[2]);
    tst_NyApiController test;
    return NyTest::run(&test, argc, argv);
}

#include "tst_NyApiController.moc"
