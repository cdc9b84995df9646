/*
 * Tests NyBaseListWidget, a body that shows item widgets in a column inside a scroll area, with
 * scroller zones at the top and bottom, and slides from one page to the next. Fixture puts a
 * 200x150 body on screen and fills it with Row widgets of 30 px. Its change() makes the page
 * host's calls in the host's order: startTransition, scrollToTop, fill, fitItems, then
 * runTransition. The global tick is stopped first, so every movement comes from
 * transitionTimer.advance or an emitted tick.timeout, which makes each position exact per step.
 */
#include "NyTestSupport.h"

#include "app/NyGlobalController.h"
#include "look/NyStyle.h"
#include "widgets/hosts/NyBaseListWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/hosts/NyScrollAreaWidget.h"
#include "widgets/hosts/NyScrollBarWidget.h"
#include "widgets/hosts/NyScrollerWidget.h"
#include "widgets/boxes/NySettableColumnWidget.h"

#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// A row of a fixed height, as item lines are.
class Row : public QWidget
{
    Q_OBJECT
public:
    // Fixed height and at least 30 px wide; the hints report a width of 60, with 30 as the
    // minimum, at that height.
    explicit Row(int height)
    {
        setFixedHeight(height);
        setMinimumWidth(30);
    }
    QSize sizeHint() const override { return QSize(60, height()); }
    QSize minimumSizeHint() const override { return QSize(30, height()); }
    // selected counts onSelect calls; presses and releases count the mouse events that reached
    // this row.
    int selected = 0;
    int presses = 0;
    int releases = 0;
public Q_SLOTS:
    // The body calls this slot on selection; a widget that lacks it is skipped.
    void onSelect() { ++selected; }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        // Accepted, so the press goes no further up to the parent.
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        ++releases;
        event->accept();
    }
};

// A body 200 by 150 on screen with pages made of rows.
struct Fixture {
    Fixture()
    {
        body = std::make_unique<NyBaseListWidget>();
        body->resize(200, 150);
        // Shown at once, so the geometry and visibility checks see laid-out widgets.
        body->show();
    }

    // Rows of 30 pixels adding up to the given height.
    void fill(int contentHeight)
    {
        // Clears the body first; the earlier Row objects stay alive in rows. For example, 90 gives
        // three rows of 30, and 100 gives 30, 30, 30 and 10.
        body->ClearBaseList();
        for (int left = contentHeight; left > 0; left -= 30) {
            rows.push_back(std::make_unique<Row>(qMin(30, left)));
            body->addItem(*rows.back());
        }
    }

    // What the page host does when it changes page.
    void change(int direction, int newHeight)
    {
        // Called while the old items are still in place, before the new ones replace them.
        body->startTransition(direction);
        body->scrollToTop();
        fill(newHeight);
        body->fitItems();
        body->runTransition();
    }

    // During a slide, the scroll area's position in the body is where the new page currently
    // stands.
    QPoint area() const { return body->scrollArea->pos(); }

    std::unique_ptr<NyBaseListWidget> body;
    // Declared after body, so these rows are destroyed before it.
    std::vector<std::unique_ptr<Row>> rows;
};

}

class tst_NyBaseListWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        NyStyle::instance()->init();
        // Ticks come from the test only.
        NyGlobalController::instance()->tick.stop();
    }

    void slideStartsNextToTheOldPage_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("oldHeight");
        QTest::addColumn<int>("newHeight");
        QTest::addColumn<QPoint>("start");
        // Direction 0 starts the page one body width (200) to the right and 1 starts it to the
        // left. Direction 2 starts it above by the smaller of its height and 150, giving 60 or
        // 150. Direction 3 starts it below by the smaller of the old content height and 150,
        // giving 90 or 150.
        QTest::newRow("0: from the right") << 0 << 90 << 60 << QPoint(200, 0);
        QTest::newRow("1: from the left") << 1 << 90 << 60 << QPoint(-200, 0);
        QTest::newRow("2: short page from above") << 2 << 90 << 60 << QPoint(0, -60);
        QTest::newRow("2: tall page from above") << 2 << 90 << 400 << QPoint(0, -150);
        QTest::newRow("3: below the old content") << 3 << 90 << 60 << QPoint(0, 90);
        QTest::newRow("3: below a full body") << 3 << 400 << 60 << QPoint(0, 150);
    }

    void slideStartsNextToTheOldPage()
    {
        QFETCH(int, direction);
        QFETCH(int, oldHeight);
        QFETCH(int, newHeight);
        QFETCH(QPoint, start);
        Fixture f;
        f.fill(oldHeight);
        f.body->fitItems();

        f.change(direction, newHeight);

        QCOMPARE(f.area(), start);
        // The snapshot of the old page sits at (0,0) and has the body's size.
        QCOMPARE(f.body->snapshot->pos(), QPoint(0, 0));
        QVERIFY(f.body->snapshot->isVisible());
        QCOMPARE(f.body->snapshot->size(), f.body->size());
        QVERIFY(f.body->transitionTimer.isActive());
        QCOMPARE(f.body->upScroller->pos(), start);
        // The down zone moves with the page and sits 150 - 70 = 80 px below its top.
        QCOMPARE(f.body->downScroller->pos(), start + QPoint(0, 150 - 70));

        // Both pages travel together, 5 pixels per 10 ms.
        f.body->transitionTimer.advance(10);
        // Each step points from start back toward (0,0): from (200,0) the area goes to (195,0) and
        // the snapshot to (-5,0).
        const QPoint step = start.x() > 0 ? QPoint(-5, 0) : start.x() < 0 ? QPoint(5, 0)
                            : start.y() > 0                ? QPoint(0, -5)
                                                           : QPoint(0, 5);
        QCOMPARE(f.area(), start + step);
        QCOMPARE(f.body->snapshot->pos(), step);
        QCOMPARE(f.body->upScroller->pos(), start + step);

        // Capped at 1000 ticks, so a slide that never ends fails instead of hanging.
        int ticks = 1;
        while (f.body->transitionTimer.isActive() && ticks < 1000) {
            f.body->transitionTimer.advance(10);
            ++ticks;
        }
        QCOMPARE(f.area(), QPoint(0, 0));
        QVERIFY(!f.body->snapshot->isVisible());
        const int distance = qAbs(start.x()) + qAbs(start.y());
        // The tick count is the distance divided by 5, rounded up: 200 px takes 40 ticks, 90 px
        // takes 18 and 60 px takes 12.
        QCOMPARE(ticks, (distance + 4) / 5);
    }

    void shortTicksMoveNothing()
    {
        Fixture f;
        f.fill(60);
        f.change(0, 60);
        // Each advance moves elapsed*5/10 px rounded down, and the remainder is dropped: 1 ms
        // moves 0, 10 ms moves 5 (to 195), and 25 ms moves 12 (to 183).
        f.body->transitionTimer.advance(1);
        QCOMPARE(f.area(), QPoint(200, 0));
        f.body->transitionTimer.advance(10);
        QCOMPARE(f.area(), QPoint(195, 0));
        f.body->transitionTimer.advance(25);
        QCOMPARE(f.area(), QPoint(183, 0));
    }

    void noSlideShowsTheNewPageAtOnce()
    {
        Fixture f;
        f.fill(60);
        f.change(0, 60);
        f.body->transitionTimer.advance(10);

        // A change during a slide drops it and starts from where things are.
        f.change(4, 90);

        QCOMPARE(f.area(), QPoint(0, 0));
        QVERIFY(!f.body->snapshot->isVisible());
        QVERIFY(!f.body->transitionTimer.isActive());
        // Only the three new rows (90 px) are tracked, none of the earlier two.
        QCOMPARE(f.body->itemColumn->trackedWidgets().size(), 3);
    }

    void snapshotShowsTheOldPage()
    {
        Fixture f;
        // A colour of its own, so the pixel check below does not depend on the theme.
        f.body->setBackgroundColor(QColor(10, 20, 30));
        f.fill(60);
        f.body->fitItems();
        f.change(0, 60);
        const QImage old = f.body->snapshot->item.pixmap()->toImage();
        QCOMPARE(old.size(), QSize(200, 150));
        // Point (100,120) lies below the 60 px of rows, so it shows the background.
        QCOMPARE(old.pixelColor(100, 120), QColor(10, 20, 30));
    }

    void scrollersFollowTheScrollPosition()
    {
        Fixture f;
        f.fill(600);
        f.body->fitItems();
        QScrollBar* bar = f.body->scrollBar;
        // 600 px of content in a 150 px body must scroll.
        QVERIFY(bar->maximum() > 0);

        // The up zone shows only when the list is off the top, and the down zone only when it is
        // off the end.
        bar->setValue(bar->minimum());
        QVERIFY(!f.body->upScroller->isVisible());
        QVERIFY(f.body->downScroller->isVisible());

        bar->setValue(100);
        QVERIFY(f.body->upScroller->isVisible());
        QVERIFY(f.body->downScroller->isVisible());

        bar->setValue(bar->maximum());
        QVERIFY(f.body->upScroller->isVisible());
        QVERIFY(!f.body->downScroller->isVisible());

        // While the area glides to the end the down zone keeps its state.
        f.body->scrollArea->speed = 3;
        // While speed is non-zero, moving back from the end to 200 leaves the down zone hidden;
        // with speed 0, the move to 210 shows it again.
        bar->setValue(200);
        QVERIFY(!f.body->downScroller->isVisible());
        f.body->scrollArea->speed = 0;
        bar->setValue(210);
        QVERIFY(f.body->downScroller->isVisible());

        // Content that fits shows neither.
        f.fill(60);
        f.body->fitItems();
        QVERIFY(!f.body->upScroller->isVisible());
        QVERIFY(!f.body->downScroller->isVisible());
    }

    void scrollerStepsMoveTheList()
    {
        Fixture f;
        f.fill(600);
        f.body->fitItems();
        // The scroll area shows its bar when it lays itself out.
        QCoreApplication::processEvents();
        QVERIFY(f.body->scrollBar->isVisible());
        QScrollBar* bar = f.body->scrollBar;
        bar->setValue(100);
        // A step from the down zone adds to the bar and one from the up zone subtracts: 100 + 7 =
        // 107, then 107 - 20 = 87.
        Q_EMIT f.body->downScroller->scroll(7);
        QCOMPARE(bar->value(), 107);
        Q_EMIT f.body->upScroller->scroll(20);
        QCOMPARE(bar->value(), 87);

        // Nothing to scroll while everything fits.
        f.fill(60);
        f.body->fitItems();
        QCoreApplication::processEvents();
        QVERIFY(!f.body->scrollBar->isVisible());
        Q_EMIT f.body->downScroller->scroll(7);
        // With everything fitting, a step leaves the value at 0.
        QCOMPARE(bar->value(), 0);
    }

    void restingMouseScrollsSlowlyThenFast()
    {
        NyScrollerWidget scroller(10, true);
        scroller.resize(200, 70);
        scroller.show();
        QSignalSpy steps(&scroller, &NyScrollerWidget::scroll);
        // The pointer enters near the bottom edge of the 70 px zone, where the zone reports
        // percent 98.
        QEnterEvent enter(QPointF(5, 69), QPointF(5, 69), QPointF(5, 69));
        QApplication::sendEvent(&scroller, &enter);
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 69), QPointF(5, 69), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&scroller, &move);
        QCOMPARE(scroller.percent, 98);

        NyTimer& tick = NyGlobalController::instance()->tick;
        // Twenty ticks of 10 ms cover the 200 ms wait, and no step comes during it.
        for (int i = 0; i < 20; ++i)
            Q_EMIT tick.timeout(10);
        QCOMPARE(steps.count(), 0);

        QVector<int> pixels;
        // From then on each tick gives one step. Steps start at 0 and never shrink; the 51st is
        // int(4.9) = 4 and the last is 9.
        for (int i = 0; i < 130; ++i) {
            Q_EMIT tick.timeout(10);
            if (!steps.isEmpty())
                pixels << steps.takeFirst().first().toInt();
        }
        // The 200 ms wait ended on the 20th tick, without a step.
        QCOMPARE(pixels.size(), 130);
        QCOMPARE(pixels.first(), 0);
        for (int i = 1; i < pixels.size(); ++i)
            QVERIFY(pixels[i] >= pixels[i - 1]);
        QCOMPARE(pixels.at(50), int(98 * 5.0f / 100));
        QCOMPARE(pixels.last(), 9);

        QEvent leave(QEvent::Leave);
        // Leaving the zone stops the steps at once.
        QApplication::sendEvent(&scroller, &leave);
        Q_EMIT tick.timeout(10);
        QCOMPARE(steps.count(), 0);
    }

    // The zones lie over the first and last 70 pixels of a scrolled list:
    // a click there reaches the row under the pointer, once, and the list
    // holds still from the press on, so that the release finds the same row.
    void clickUnderAZoneReachesTheRow_data()
    {
        QTest::addColumn<bool>("down");
        QTest::addColumn<int>("y");
        // y=35 lies in the top 70 px zone and y=120 in the bottom zone (80 to 150). With the list
        // scrolled by 100, these are the rows at content y 135 and 220.
        QTest::newRow("top zone") << false << 35;
        QTest::newRow("bottom zone") << true << 120;
    }

    void clickUnderAZoneReachesTheRow()
    {
        QFETCH(bool, down);
        QFETCH(int, y);
        Fixture f;
        f.fill(600);
        f.body->fitItems();
        QCoreApplication::processEvents();
        QScrollBar* bar = f.body->scrollBar;
        bar->setValue(100);
        NyScrollerWidget* zone = down ? f.body->downScroller : f.body->upScroller;
        const QPoint at(50, y);
        QVERIFY(zone->isVisible());
        QVERIFY(zone->geometry().contains(at));
        // Finds the row whose rectangle in body coordinates holds the click point.
        Row* aimed = nullptr;
        for (const auto& row : f.rows)
            if (QRect(row->mapTo(f.body.get(), QPoint()), row->size()).contains(at))
                aimed = row.get();
        QVERIFY(aimed);

        NyTest::clickThroughWindow(*f.body, at);
        // The press and the release each reached the aimed row once, and no other row received
        // either.
        QCOMPARE(aimed->presses, 1);
        QCOMPARE(aimed->releases, 1);
        for (const auto& row : f.rows)
            if (row.get() != aimed)
                QCOMPARE(row->presses + row->releases, 0);
        NyTimer& tick = NyGlobalController::instance()->tick;
        // A thousand milliseconds of ticks leave the bar at 100: after the click the zone does not
        // scroll the list.
        for (int i = 0; i < 100; ++i)
            Q_EMIT tick.timeout(10);
        QCOMPARE(bar->value(), 100);
        // Taken out before they go, as a page's widgets are: the body, whose
        // scroll bar hides as it goes, must not reach them then.
        f.body->ClearBaseList();
    }

    void tallContentNarrowsTheItems()
    {
        Fixture f;
        f.fill(60);
        f.body->fitItems();
        // Short content keeps the full 200 px width. Tall content narrows the items, the column
        // and both zones by the bar's hinted width, while the area keeps 200 px.
        QCOMPARE(f.rows.back()->width(), 200);
        QCOMPARE(f.body->itemColumn->width(), 200);

        f.fill(600);
        f.body->fitItems();
        const int narrow = 200 - f.body->scrollBar->sizeHint().width();
        QCOMPARE(f.rows.back()->width(), narrow);
        QCOMPARE(f.body->itemColumn->width(), narrow);
        QCOMPARE(f.body->upScroller->width(), narrow);
        QCOMPARE(f.body->downScroller->width(), narrow);
        QCOMPARE(f.body->scrollArea->width(), 200);
    }

    void clearingHidesButKeepsTheWidgets()
    {
        Fixture f;
        f.fill(90);
        QPointer<Row> first = f.rows.front().get();
        f.body->ClearBaseList();
        // Clearing hides the row but leaves it alive; the body stops tracking it and its content
        // height drops to 0.
        QVERIFY(first);
        QVERIFY(!first->isVisible());
        QCOMPARE(f.body->itemColumn->trackedWidgets().size(), 0);
        QCOMPARE(f.body->contentHeight(), 0);
    }

    void hintsAndSelection()
    {
        Fixture f;
        f.fill(90);
        // The width hint is the rows' 60 and the height their summed 90; the minimum hint equals
        // it.
        QCOMPARE(f.body->sizeHint(), QSize(60, 90));
        QCOMPARE(f.body->minimumSizeHint(), f.body->sizeHint());
        QCOMPARE(f.body->maxItemWidth(), 30);

        f.body->selectItemAt(1);
        QCOMPARE(f.rows[1]->selected, 1);
        QCOMPARE(f.rows[0]->selected, 0);
        // Index 3 is past the three rows and changes no count.
        f.body->selectItemAt(3);
        // A widget without the slot is not told, and nothing warns.
        QWidget plain;
        f.body->addItem(plain);
        // Index 3 is now the plain widget, which has no onSelect slot.
        f.body->selectItemAt(3);
        f.body->selectItemAt(1);
        // Row 1 has been selected twice, so its count is 2.
        QCOMPARE(f.rows[1]->selected, 2);
    }

    void insertedItemsTakeTheirPlace()
    {
        Fixture f;
        Row a(30), b(30), c(30);
        f.body->addItem(a);
        f.body->addItem(c);
        // Inserting at 1 places b between a and c in the column's layout and shows it.
        f.body->insertItem(1, b);
        QLayout* column = f.body->itemColumn->boxLayout();
        QCOMPARE(column->itemAt(0)->widget(), &a);
        QCOMPARE(column->itemAt(1)->widget(), &b);
        QCOMPARE(column->itemAt(2)->widget(), &c);
        QVERIFY(b.isVisible());
        // a, b and c are destroyed before f, so the body lets go of them first.
        f.body->ClearBaseList();
    }

    void backgroundFollowsTheTheme()
    {
        NyStyle* style = NyStyle::instance();
        Fixture f;
        // Starts from a known theme.
        style->applyTheme(QStringLiteral("Default apple"), false);
        QCOMPARE(f.body->grab().toImage().pixelColor(100, 75), style->getBackgroundColor());

        style->applyTheme(QStringLiteral("Dark steam"), false);
        // Under this theme, both the grabbed body and its viewport's window colour are (70,70,70).
        QCOMPARE(f.body->grab().toImage().pixelColor(100, 75), QColor(70, 70, 70));
        QCOMPARE(f.body->scrollArea->viewport()->palette().color(QPalette::Window), QColor(70, 70, 70));

        // A colour of its own stays whatever the theme.
        f.body->setBackgroundColor(QColor(10, 20, 30));
        style->applyTheme(QStringLiteral("Pink kitty"), false);
        QCOMPARE(f.body->grab().toImage().pixelColor(100, 75), QColor(10, 20, 30));
        // Leaves the style on this theme for any later test.
        style->applyTheme(QStringLiteral("Default apple"), false);
    }
};

NY_TEST_MAIN(tst_NyBaseListWidget)
#include "tst_NyBaseListWidget.moc"
