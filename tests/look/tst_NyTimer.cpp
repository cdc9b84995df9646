#include "NyTestSupport.h"

#include "look/NyTimer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

// The elapsed-time timer: what its signal reports and the tick factor that
// receivers read while the signal runs. Tick lengths are replayed through
// NyTimer::advance, so the values do not depend on the machine's load.
class tst_NyTimer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tickFactorSeenDuringTheSignal_data()
    {
        QTest::addColumn<QList<int>>("ticks");
        QTest::addColumn<QList<int>>("seen");
        // Interval 10 ms.
        QTest::newRow("ticks of 15 ms alternate 1, 2") << QList<int>{ 15, 15, 15, 15 } << QList<int>{ 1, 2, 1, 2 };
        QTest::newRow("ticks of 10 ms") << QList<int>{ 10, 10, 10 } << QList<int>{ 1, 2, 1 };
        QTest::newRow("ticks of two intervals reset every time") << QList<int>{ 25, 20, 31 } << QList<int>{ 2, 2, 3 };
        QTest::newRow("early ticks of 9 ms still move on") << QList<int>{ 9, 9, 9, 9 } << QList<int>{ 0, 1, 1, 2 };
        QTest::newRow("a late tick, then an early one") << QList<int>{ 11, 9, 10 } << QList<int>{ 1, 1, 2 };
        QTest::newRow("ticks of no time") << QList<int>{ 0, 0, 10 } << QList<int>{ 0, 0, 1 };
    }

    void tickFactorSeenDuringTheSignal()
    {
        QFETCH(QList<int>, ticks);
        QFETCH(QList<int>, seen);
        NyTimer timer;
        timer.start(10);
        QList<int> factors;
        QList<int> reported;
        connect(&timer, &NyTimer::timeout, this, [&](int elapsedMs) {
            factors.append(int(timer.tickFactor));
            reported.append(elapsedMs);
        });
        for (int elapsed : ticks)
            timer.advance(elapsed);
        QCOMPARE(factors, seen);
        QCOMPARE(reported, ticks);
        QVERIFY(timer.tickFactor <= 1);
    }

    void earlyTicksCannotHoldAnAnimationBack()
    {
        // An animation that steps by the tick factor reaches its end even when
        // every tick comes a little early.
        NyTimer timer;
        timer.start(10);
        int position = 0;
        connect(&timer, &NyTimer::timeout, this, [&](int) { position += int(timer.tickFactor); });
        for (int i = 0; i < 100 && position < 50; ++i)
            timer.advance(9);
        QVERIFY2(position >= 50, qPrintable(QString::number(position)));
    }

    void startAndStopReset()
    {
        NyTimer timer;
        QCOMPARE(timer.interval, 0);
        QVERIFY(!timer.isActive());
        timer.start(10);
        QVERIFY(timer.isActive());
        QCOMPARE(timer.interval, 10);
        timer.advance(15);
        QCOMPARE(timer.tickFactor, 1.0f);
        timer.advance(9);

        // Time of early ticks does not survive a restart.
        timer.start(20);
        QCOMPARE(timer.tickFactor, 0.0f);
        QCOMPARE(timer.interval, 20);
        timer.advance(19);
        QCOMPARE(timer.tickFactor, 0.0f);

        timer.advance(30);
        timer.stop();
        QVERIFY(!timer.isActive());
        QCOMPARE(timer.tickFactor, 0.0f);
    }

    void realTicksReportTheTimeSinceStart()
    {
        NyTimer timer;
        QSignalSpy spy(&timer, &NyTimer::timeout);
        QElapsedTimer wall;
        wall.start();
        timer.start(10);
        QTRY_VERIFY(spy.count() >= 3);
        timer.stop();
        int sum = 0;
        for (const QList<QVariant>& tick : spy) {
            QVERIFY(tick.at(0).toInt() >= 0);
            sum += tick.at(0).toInt();
        }
        // Whole intervals passed, and never more time than really went by.
        QVERIFY2(sum >= 3 * 10 - 3, qPrintable(QString::number(sum)));
        QVERIFY2(sum <= wall.elapsed(), qPrintable(QString::number(sum)));
    }

    void aReceiverMayDeleteTheTimer()
    {
        auto* timer = new NyTimer;
        timer->start(10);
        connect(timer, &NyTimer::timeout, this, [timer](int) { delete timer; });
        timer->advance(30);
        // Reaching this line without a crash is the test.
    }
};

NY_TEST_MAIN(tst_NyTimer)
#include "tst_NyTimer.moc"
