// NY_NEEDS_XMPP: connects an account to the prosody fixture on loopback.
#include "NyBridgeTestSupport.h"
#include "NyFixtureUsers.h"
#include "NyTestSupport.h"

#include "bridge/NyApiController.h"
#include "bridge/NyPurpleEventLoop.h"
#include "bridge/NyPurpleThread.h"
#include "services/NyServiceController.h"
#include "services/OrvaneManager.h"

#include <QAbstractEventDispatcher>
#include <QTest>

#include <atomic>

using NyBridgeTest::RecordingAccount;

namespace {

// Checks that sources attached to the library's GLib context run only in the library thread, even
// while Qt's GUI dispatcher iterates GLib's default context, and that an account still connects
// and disconnects. noteThread records which thread ran each idle source in two atomic counters,
// which are atomic because the library thread increments them while the test thread reads them.
// main clears QT_NO_GLIB before QApplication exists so that the GUI dispatcher is GLib's, and
// initTestCase checks this before starting the library thread.
std::atomic<int> ranElsewhere { 0 };
std::atomic<int> ranInLibrary { 0 };

gboolean noteThread(gpointer)
{
    if (QThread::currentThread() == NyPurpleThread::instance())
        ++ranInLibrary;
    else
        ++ranElsewhere;
    // Removing the source makes each idle source run once, so fifty attached sources add exactly
    // fifty across both counters.
    return G_SOURCE_REMOVE;
}

}

// Runs with GLib in the GUI thread too, as the program does when nothing
// keeps Qt off GLib: the library's own context keeps libpurple's sources
// to the library thread, and nothing starves it.
class tst_NyPurpleThread : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(NyTest::registerUser(QStringLiteral("thdave")));
        NyBridgeTest::registerMetaTypes();
        NyServiceController::instance()->Create();
        // The case this test is about: Qt's GUI dispatcher iterates GLib's default context.
        const QAbstractEventDispatcher* gui = QAbstractEventDispatcher::instance(QThread::currentThread());
        QVERIFY2(QByteArray(gui->metaObject()->className()).contains("Glib"), gui->metaObject()->className());
        NyApiController::instance()->startThread();
    }

    void librarySourcesRunOnlyInTheLibraryThread()
    {
        ranElsewhere = 0;
        ranInLibrary = 0;
        for (int i = 0; i < 50; ++i) {
            GSource* idle = g_idle_source_new();
            g_source_set_callback(idle, noteThread, nullptr, nullptr);
            g_source_attach(idle, NyPurpleEventLoop::context());
            // Once attached, the context holds its own reference, so dropping ours leaves the
            // source alive until it has run.
            g_source_unref(idle);
            QTest::qWait(2);
        }
        // The sum reaching 50 shows every source has run, and only then does ranElsewhere staying
        // at zero prove that none ran outside the library thread.
        QTRY_COMPARE_WITH_TIMEOUT(ranInLibrary.load() + ranElsewhere.load(), 50, 3000);
        QCOMPARE(ranElsewhere.load(), 0);
    }

    void accountConnects()
    {
        OrvaneManager* manager = OrvaneManager::instance();
        RecordingAccount account(manager, QStringLiteral("thdave@localhost"), QStringLiteral("thdavepw"));
        manager->AddService(account);
        const uint id = account.getAccountId();
        NyBridgeTest::useFixtureServer(id, NyTest::xmppPort());
        manager->ConnectAccount(id);
        QTRY_VERIFY2_WITH_TIMEOUT(account.events.contains(QStringLiteral("connected()")),
                                  qPrintable(account.events.join(QLatin1Char(' '))), 20000);
        manager->DisconnectAccount(id);
        QTRY_VERIFY_WITH_TIMEOUT(account.events.contains(QStringLiteral("disconnected")), 10000);
        manager->RemoveService(account);
        QVERIFY(account.allInGuiThread);
    }

    void cleanupTestCase()
    {
        NyApiController::kill();
    }
};

int main(int argc, char** argv)
{
    NyTest::prepareEnvironment();
    // This has to happen before QApplication is built, because the dispatcher is chosen then.
    qunsetenv("QT_NO_GLIB");
    QApplication app(argc, argv);
    tst_NyPurpleThread test;
    return NyTest::run(&test, argc, argv);
}

#include "tst_NyPurpleThread.moc"
