// NY_NEEDS_XMPP: runs libpurple, so only inside the fixture's loopback-only namespace.
#include "NyTestSupport.h"

#include "bridge/NyApiController.h"
#include "bridge/NyPurpleApi.h"
#include "bridge/NyPurpleThread.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>

#include <atomic>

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

    void cleanupTestCase()
    {
        NyApiController::kill();
    }
};

NY_TEST_MAIN(tst_NyPurpleDispatcher)
#include "tst_NyPurpleDispatcher.moc"
