// NY_NEEDS_XMPP: runs libpurple, so only inside the fixture's loopback-only namespace.
#include "NyTestSupport.h"

#include "bridge/NyApiController.h"
#include "bridge/NyPurpleApi.h"
#include "bridge/NyPurpleEventLoop.h"
#include "bridge/NyPurpleThread.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>

#include <atomic>
#include <ctime>

namespace {

// Processor time the calling thread has used, in milliseconds.
qint64 threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

std::atomic<bool> libraryBusy { false };

// Keeps the library thread busy for a while, as a slow quit of the library would.
gboolean holdLibraryThread(gpointer)
{
    libraryBusy = true;
    QThread::msleep(800);
    return G_SOURCE_REMOVE;
}

}

// The library thread sleeps in GLib between the library's events; a request
// queued to it from the GUI thread must wake it, not wait for the 500 ms tick.
class tst_NyPurpleDispatcher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        NyApiController::instance()->startThread();
    }

    void queuedRequestIsServedWithoutWaitingForTheTick()
    {
        QObject* api = NyApiController::instance()->getApi();
        // Without a wake-up a request waits for the tick: a uniform wait over
        // 0-500 ms. Several requests at unrelated moments all served within a
        // fraction of that show that each woke the library thread.
        qint64 slowest = 0;
        for (int i = 0; i < 8; ++i) {
            // Let the library thread fall asleep in GLib again.
            QTest::qSleep(40 + QRandomGenerator::global()->bounded(120));
            std::atomic<qint64> servedAfter { -1 };
            QElapsedTimer clock;
            clock.start();
            QMetaObject::invokeMethod(api, [&servedAfter, &clock] { servedAfter = clock.elapsed(); },
                                      Qt::QueuedConnection);
            while (servedAfter.load() < 0 && clock.elapsed() < 2000)
                QThread::usleep(200);
            QVERIFY(servedAfter.load() >= 0);
            slowest = qMax(slowest, servedAfter.load());
        }
        QVERIFY2(slowest < 200, qPrintable(QStringLiteral("slowest request waited %1 ms").arg(slowest)));
    }

    // Ending the thread while the library is still busy: the GUI thread
    // sleeps until the loop has stopped instead of spinning on the processor.
    // Last, since it ends the library thread.
    void endSleepsUntilTheLoopHasStopped()
    {
        NyPurpleThread* thread = NyPurpleThread::instance();
        QVERIFY(thread->isLoopRunning());
        GSource* hold = g_idle_source_new();
        g_source_set_callback(hold, holdLibraryThread, nullptr, nullptr);
        g_source_attach(hold, NyPurpleEventLoop::context());
        g_source_unref(hold);
        QTRY_VERIFY_WITH_TIMEOUT(libraryBusy.load(), 2000);

        QElapsedTimer clock;
        clock.start();
        const qint64 cpuBefore = threadCpuMs();
        thread->end();
        const qint64 cpuUsed = threadCpuMs() - cpuBefore;
        const qint64 waited = clock.elapsed();

        QVERIFY(!thread->isLoopRunning());
        QVERIFY2(waited >= 300, qPrintable(QStringLiteral("end() returned after %1 ms").arg(waited)));
        QVERIFY2(cpuUsed < waited / 4,
                 qPrintable(QStringLiteral("%1 ms of processor time in %2 ms of waiting").arg(cpuUsed).arg(waited)));
    }

    void cleanupTestCase()
    {
        NyApiController::kill();
    }
};

NY_TEST_MAIN(tst_NyPurpleDispatcher)
#include "tst_NyPurpleDispatcher.moc"
