/*
 * Drives the scroll area's follow-the-end glide by hand. Fixture shows an area 100 pixels high
 * over a content widget. Each tick() emits the global timer's timeout with 10 ms and a tick factor
 * of 1, so speed and scroll-bar value can be read after every step. The tests grow the content,
 * then check when a glide starts, how it speeds up, when the area jumps instead, how
 * onInstantUpdateRange ends a glide, and how the background colour is applied.
 */
#include "NyTestSupport.h"

#include "app/NyGlobalController.h"
#include "widgets/hosts/NyScrollAreaWidget.h"

#include <QScrollBar>
#include <QTest>

#include <memory>

namespace {

// A following area 100 pixels high over a content column whose height the
// test sets; the global tick is driven by hand, one 10 ms tick at a time.
struct Fixture {
    // onUpdateResize runs last to close the window that the initial resize opens. Without it, the
    // first growth would jump to the end instead of gliding, as resizedAreaJumpsToTheEnd shows.
    explicit Fixture(bool follows)
    {
        area = std::make_unique<NyScrollAreaWidget>();
        area->setScrollBar(new QScrollBar(Qt::Vertical));
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area->followsEnd = follows;
        content = new QWidget;
        content->resize(80, 50);
        area->setWidget(content);
        area->resize(100, 100);
        area->show();
        area->onUpdateResize();
    }

    QScrollBar* bar() const { return area->verticalScrollBar(); }
    void grow(int height) { content->resize(content->width(), height); }

    // One tick of the global timer with a steady pace.
    static void tick()
    {
        // tickFactor is reset on every call, so each step counts as one steady 10 ms.
        NyTimer& timer = NyGlobalController::instance()->tick;
        timer.tickFactor = 1;
        Q_EMIT timer.timeout(10);
    }

    // Ticks until the speed falls to 0 and returns how many ticks that took. The limit ends the
    // loop if a glide never stops.
    int ticksToRest(int limit = 1000) const
    {
        int ticks = 0;
        while (area->speed > 0 && ticks < limit) {
            tick();
            ++ticks;
        }
        return ticks;
    }

    std::unique_ptr<NyScrollAreaWidget> area;
    QWidget* content = nullptr;
};

}

class tst_NyScrollAreaWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Ticks come from the test only.
        NyGlobalController::instance()->tick.stop();
    }

    // Growing from 50 to 300 gives a maximum of 300 − 100 = 200. The speed is set to 1.0 at once,
    // but the value stays 0 until the first tick, and more than one tick is needed to reach the
    // end.
    void firstRangeChangeStartsFollowing()
    {
        Fixture f(true);
        f.grow(300);
        QCOMPARE(f.area->speed, 1.0f);
        QCOMPARE(f.bar()->value(), 0);

        QVERIFY(f.ticksToRest() > 1);
        QCOMPARE(f.bar()->value(), f.bar()->maximum());
        QCOMPARE(f.bar()->maximum(), 200);
    }

    void followsOnlyFromTheEnd_data()
    {
        QTest::addColumn<bool>("follows");
        QTest::addColumn<int>("readerAt");
        QTest::addColumn<int>("expected");
        QTest::newRow("at the end: glides to the new end") << true << 200 << 300;
        QTest::newRow("scrolled up: left where it is") << true << 50 << 50;
        QTest::newRow("not following: never moves") << false << 200 << 200;
    }

    // After resting at 200, the reader position is set and the content grows to 400, which gives a
    // maximum of 300. Only a following area that sits at the end glides on to 300.
    void followsOnlyFromTheEnd()
    {
        QFETCH(bool, follows);
        QFETCH(int, readerAt);
        QFETCH(int, expected);
        Fixture f(follows);
        f.grow(300);
        f.ticksToRest();
        f.bar()->setValue(readerAt);

        f.grow(400);
        f.ticksToRest();

        QCOMPARE(f.bar()->maximum(), 300);
        QCOMPARE(f.bar()->value(), expected);
        QCOMPARE(f.area->speed, 0.0f);
    }

    // Growing to 1300 gives a maximum of 1200, far enough away that six ticks never reach the end
    // while the steps are measured.
    void glideAcceleratesFromOnePixel()
    {
        Fixture f(true);
        f.grow(300);
        f.ticksToRest();
        f.grow(1300);
        const int start = f.bar()->value();

        QVector<int> steps;
        for (int i = 0; i < 6; ++i) {
            const int before = f.bar()->value();
            Fixture::tick();
            steps << f.bar()->value() - before;
        }
        // Speeds 1.2, 1.4, 1.6, 1.8, 2.0, 2.2 truncated.
        QCOMPARE(steps, (QVector<int>{ 1, 1, 1, 1, 2, 2 }));
        QVERIFY(f.bar()->value() > start);
    }

    // After 20 ticks the speed is above 4. Growth during the glide leaves the speed unchanged, and
    // the glide ends at the new maximum, 2500 − 100 = 2400.
    void moreContentDuringAGlideKeepsItsSpeed()
    {
        Fixture f(true);
        f.grow(300);
        f.ticksToRest();
        f.grow(2300);
        for (int i = 0; i < 20; ++i)
            Fixture::tick();
        const float speed = f.area->speed;
        QVERIFY(speed > 4.0f);

        f.grow(2500);

        QCOMPARE(f.area->speed, speed);
        f.ticksToRest();
        QCOMPARE(f.bar()->value(), 2400);
    }

    // A resize opens a window in which growth jumps straight to the end with no glide. With a
    // 90-pixel viewport, the maximum is 500 − 90 = 410.
    void resizedAreaJumpsToTheEnd()
    {
        Fixture f(true);
        f.grow(300);
        f.ticksToRest();

        f.area->resize(100, 90);
        f.grow(500);

        QCOMPARE(f.area->speed, 0.0f);
        QCOMPARE(f.bar()->value(), f.bar()->maximum());
        QCOMPARE(f.bar()->maximum(), 410);

        // The window closes after 500 ms: growing content glides again.
        f.area->onUpdateResize();
        f.grow(600);
        QCOMPARE(f.area->speed, 1.0f);
    }

    // onInstantUpdateRange ends the glide at once: the value jumps to 5300 − 100 = 5200, the speed
    // drops to 0, and a later tick moves nothing.
    void endTimerFinishesALongGlide()
    {
        Fixture f(true);
        f.grow(300);
        f.ticksToRest();
        f.grow(5300);
        Fixture::tick();
        QVERIFY(f.bar()->value() < 5200);

        f.area->onInstantUpdateRange();

        QCOMPARE(f.bar()->value(), 5200);
        QCOMPARE(f.area->speed, 0.0f);
        Fixture::tick();
        QCOMPARE(f.bar()->value(), 5200);
    }

    void backgroundColourFillsOnlyWhenOpaque_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("filled");
        QTest::newRow("opaque") << QColor(10, 20, 30) << true;
        QTest::newRow("translucent") << QColor(10, 20, 30, 120) << false;
    }

    // Both palettes keep the colour without its alpha, so the translucent row still reads (10, 20,
    // 30). Only an opaque colour makes the viewport fill its background.
    void backgroundColourFillsOnlyWhenOpaque()
    {
        QFETCH(QColor, colour);
        QFETCH(bool, filled);
        NyScrollAreaWidget area;
        area.setBackgroundColor(colour);
        QCOMPARE(area.viewport()->autoFillBackground(), filled);
        QCOMPARE(area.viewport()->palette().color(QPalette::Active, QPalette::Window), QColor(10, 20, 30));
        QCOMPARE(area.viewport()->palette().color(QPalette::Inactive, QPalette::Window), QColor(10, 20, 30));
    }
};

NY_TEST_MAIN(tst_NyScrollAreaWidget)
#include "tst_NyScrollAreaWidget.moc"
