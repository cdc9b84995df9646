#include "NyTestSupport.h"

#include "core/NyCallQueue.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSemaphore>
#include <QThread>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <memory>
#include <vector>

// Calls handed over from another thread run in the queue's thread, in the
// order they were posted, without holding that thread for a whole burst.
class tst_NyCallQueue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Two threads post at once: each one's calls run in its order, all of
    // them in the queue's thread, none lost.
    void callsFromOtherThreadsRunInTheirOrder()
    {
        NyCallQueue queue;
        const int perThread = 20000;
        std::vector<int> seen[2];
        std::atomic<int> wrongThread { 0 };
        QThread* own = QThread::currentThread();
        auto poster = [&](int which) {
            return QThread::create([&, which, sender = queue.sender()] {
                for (int i = 0; i < perThread; ++i)
                    sender.post([&, which, i] {
                        if (QThread::currentThread() != own)
                            ++wrongThread;
                        seen[which].push_back(i);
                    });
            });
        };
        QThread* first = poster(0);
        QThread* second = poster(1);
        first->start();
        second->start();
        QTRY_COMPARE_WITH_TIMEOUT(int(seen[0].size() + seen[1].size()), 2 * perThread, 20000);
        QVERIFY(first->wait(5000));
        QVERIFY(second->wait(5000));
        delete first;
        delete second;
        QCOMPARE(wrongThread.load(), 0);
        for (const std::vector<int>& calls : seen)
            for (int i = 0; i < perThread; ++i)
                QCOMPARE(calls.at(size_t(i)), i);
    }

    // A call that opens a nested event loop (a modal dialog does) lets the
    // calls posted after it run there, still in their order, as queued
    // signals would; the outer turn then finds nothing left to run twice.
    void aNestedLoopRunsTheCallsAfterIt()
    {
        NyCallQueue queue;
        const NyCallQueue::Sender sender = queue.sender();
        QStringList order;
        QThread* thread = QThread::create([&, sender] {
            sender.post([&] {
                order << QStringLiteral("dialog opens");
                QEventLoop dialog;
                QTimer::singleShot(100, &dialog, &QEventLoop::quit);
                dialog.exec();
                order << QStringLiteral("dialog closes");
            });
            for (int i = 0; i < 3; ++i)
                sender.post([&, i] { order << QString::number(i); });
        });
        thread->start();
        QVERIFY(thread->wait(5000));
        delete thread;
        QTRY_COMPARE(order.size(), 5);
        QTest::qWait(20);
        QCOMPARE(order, QStringList({ QStringLiteral("dialog opens"), QStringLiteral("0"), QStringLiteral("1"),
                                      QStringLiteral("2"), QStringLiteral("dialog closes") }));
    }

    // A long burst is run a slice at a time: a timer due meanwhile fires
    // long before the burst ends.
    void aLongBurstLetsOtherEventsIn()
    {
        NyCallQueue queue;
        const NyCallQueue::Sender sender = queue.sender();
        const int calls = 200;
        int done = 0;
        int doneWhenTheTimerFired = -1;
        QThread* thread = QThread::create([&, sender] {
            for (int i = 0; i < calls; ++i)
                sender.post([&] {
                    QElapsedTimer busy;
                    busy.start();
                    while (busy.nsecsElapsed() < 1000000) {
                    }
                    ++done;
                });
        });
        thread->start();
        QVERIFY(thread->wait(5000));
        delete thread;
        QTimer::singleShot(0, this, [&] { doneWhenTheTimerFired = done; });
        QTRY_COMPARE_WITH_TIMEOUT(done, calls, 10000);
        QVERIFY(doneWhenTheTimerFired >= 0);
        QVERIFY2(doneWhenTheTimerFired < calls / 4, qPrintable(QString::number(doneWhenTheTimerFired)));
    }

    // A sender may outlive its queue: what it posts then is dropped, and
    // calls still waiting when the queue goes never run.
    void postsAfterTheQueueIsGoneAreDropped()
    {
        int ran = 0;
        std::unique_ptr<NyCallQueue> queue = std::make_unique<NyCallQueue>();
        const NyCallQueue::Sender sender = queue->sender();
        QThread* thread = QThread::create([&, sender] { sender.post([&] { ++ran; }); });
        thread->start();
        QVERIFY(thread->wait(5000));
        delete thread;
        queue.reset();
        thread = QThread::create([&, sender] { sender.post([&] { ++ran; }); });
        thread->start();
        QVERIFY(thread->wait(5000));
        delete thread;
        QTest::qWait(20);
        QCOMPARE(ran, 0);
    }

    // A thread that holds its calls hands them over when it releases them,
    // and they still run in their order.
    void heldCallsWaitForTheRelease()
    {
        NyCallQueue queue;
        const NyCallQueue::Sender sender = queue.sender();
        QStringList ran;
        QSemaphore posted;
        QSemaphore release;
        QThread* thread = QThread::create([&, sender] {
            NyCallQueue::holdInThisThread();
            for (int i = 0; i < 3; ++i)
                sender.post([&, i] { ran << QString::number(i); });
            posted.release();
            release.acquire();
            NyCallQueue::releaseHeld();
        });
        thread->start();
        posted.acquire();
        QTest::qWait(3 * NyCallQueue::holdMs);
        QCOMPARE(ran, QStringList());
        release.release();
        QTRY_COMPARE(ran, QStringList({ QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2") }));
        QVERIFY(thread->wait(5000));
        delete thread;
    }

    // Within a long pass, held calls are handed over after a short while
    // even though the thread has not released them yet.
    void aLongPassHandsItsCallsOverMeanwhile()
    {
        NyCallQueue queue;
        const NyCallQueue::Sender sender = queue.sender();
        std::atomic<int> ran { 0 };
        std::atomic<int> ranBeforeTheRelease { -1 };
        std::atomic<bool> stop { false };
        QThread* thread = QThread::create([&, sender] {
            NyCallQueue::holdInThisThread();
            while (!stop)
                sender.post([&] { ++ran; });
            ranBeforeTheRelease = ran.load();
            NyCallQueue::releaseHeld();
        });
        thread->start();
        QTRY_VERIFY_WITH_TIMEOUT(ran > 0, 5000);
        stop = true;
        QVERIFY(thread->wait(5000));
        delete thread;
        QVERIFY(ranBeforeTheRelease > 0);
    }
};

QTEST_GUILESS_MAIN(tst_NyCallQueue)
#include "tst_NyCallQueue.moc"
