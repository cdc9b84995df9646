/*
 * Tests the list model stack: an NyBaseModel holding NyBaseItem rows, shown by an NyViewWidget
 * through an NyBaseDelegate. Test rows have fixed heights and log every paint, pointer move, hide
 * and width they receive. A counting model logs each width pushed to it, so tests can check both
 * the Qt model signals and what reached the rows. The model sums visible row heights into
 * totalHeight, which the view's size hint follows. Rows stack in list order, and removed rows and
 * their widgets are deleted later. setModelDelegate must attach the view before the model has a
 * real total.
 */
#include "NyTestSupport.h"

#include "widgets/listmodel/NyBaseDelegate.h"
#include "widgets/listmodel/NyBaseItem.h"
#include "widgets/listmodel/NyBaseModel.h"
#include "widgets/controls/NyItemWidget.h"
#include "widgets/pages/NyPageList.h"
#include "widgets/listmodel/NyViewWidget.h"

#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QTest>

namespace {

// A row of a fixed height that records what reaches it.
class FixedRow : public NyBaseItem
{
public:
    FixedRow(NyBaseModel* model, int h, const QString& name = QString())
        : NyBaseItem(model)
    {
        // itemHeight is the row's own height. Per these tests, height() reports 0 when the row is
        // hidden without a widget, and the widget's height when it has one.
        itemHeight = h;
        setObjectName(name);
    }

    void draw(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex&) override
    {
        // Keeps the rectangle the view gave the row, so painting can check where each row was
        // placed.
        drawnAt.append(option.rect);
        painter->fillRect(option.rect, Qt::red);
    }
    void onMouseMove(const QPoint& point) override
    {
        moves.append(point);
        // Calls the base method as well, so the hover state is still kept.
        NyBaseItem::onMouseMove(point);
    }
    // Only counts; unlike the other overrides, it does not call the base method.
    void onHidden() override { ++hiddenCalls; }
    void updateWidgetGeometry(int width) override
    {
        widths.append(width);
        // Logs each width a row receives; debouncedWidth reads the log.
        NyBaseItem::updateWidgetGeometry(width);
    }

    QVector<QRect> drawnAt;
    QVector<QPoint> moves;
    QVector<int> widths;
    int hiddenCalls = 0;
};

// A view that counts the width pushes its model receives.
class CountingModel : public NyBaseModel
{
public:
    using NyBaseModel::NyBaseModel;
    void setWidth(int width) override
    {
        pushes.append(width);
        // The base method still runs, so the rows keep getting the width.
        NyBaseModel::setWidth(width);
    }
    QVector<int> pushes;
};

// The widget under the list: receives what the rows let through.
class Below : public QWidget
{
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        // Accepting stops the press here, so it can be counted exactly once.
        event->accept();
    }
};

}

class tst_NyBaseModel : public QObject
{
    Q_OBJECT

private:
    struct List {
        NyViewWidget view;
        // view is declared first, so it already exists when the model is built from it, and it is
        // destroyed last.
        CountingModel model{ &view };
        NyBaseDelegate delegate;
        // Attached in the constructor body, once all three members exist.
        List() { view.setModelDelegate(&model, &delegate); }
    };

    // Arguments of the i-th emission. For rowsInserted and rowsRemoved these are parent, first and
    // last, hence at(1) and at(2) below.
    static QList<QVariant> range(const QSignalSpy& spy, int i) { return spy.at(i); }

private Q_SLOTS:
    void emptyModel()
    {
        NyViewWidget view;
        NyBaseModel model(&view);
        // -1 means no total has been computed yet: the model is not attached to the view.
        QCOMPARE(model.totalHeight, -1);
        NyBaseDelegate delegate;
        QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
        view.setModelDelegate(&model, &delegate);
        // Attaching computes a total and announces one layoutChanged, even with no rows.
        QCOMPARE(model.totalHeight, 0);
        QCOMPARE(layouts.count(), 1);
        QCOMPARE(view.sizeHint().height(), 0);
        QCOMPARE(view.minimumSizeHint(), view.sizeHint());
        model.refreshView();
        QCOMPARE(layouts.count(), 1); // nothing changed, nothing told
    }

    // Qt's own checker watches every change; the announced ranges are the real rows.
    void rowAnnouncements()
    {
        List list;
        // Qt's model tester checks every change and fails the test on any inconsistency.
        QAbstractItemModelTester tester(&list.model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&list.model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&list.model, &QAbstractItemModel::rowsRemoved);

        auto* a = new FixedRow(&list.model, 10, "a");
        auto* b = new FixedRow(&list.model, 20, "b");
        auto* c = new FixedRow(&list.model, 30, "c");
        auto* d = new FixedRow(&list.model, 40, "d");
        list.model.appendItem(a);           // a
        list.model.insertItem(0, b);        // b a
        list.model.insertItem(1, c);        // b c a
        list.model.appendItem(d);           // b c a d
        // Four insertions, not five: appending an item the model already holds is ignored.
        list.model.appendItem(c);           // already held: nothing
        QCOMPARE(inserted.count(), 4);
        // Each pair is the first and last row of one insertion, for example c inserted alone at
        // row 1 gives (1, 1).
        const QVector<QPair<int, int>> insertions = { { 0, 0 }, { 0, 0 }, { 1, 1 }, { 3, 3 } };
        for (int i = 0; i < insertions.size(); ++i) {
            QCOMPARE(range(inserted, i).at(1).toInt(), insertions.at(i).first);
            QCOMPARE(range(inserted, i).at(2).toInt(), insertions.at(i).second);
        }
        QCOMPARE(list.model.items, (QVector<NyBaseItem*>{ b, c, a, d }));
        QCOMPARE(a->parent(), &list.model);
        // 10 + 20 + 30 + 40 = 100.
        QCOMPARE(list.model.totalHeight, 100);

        QCOMPARE(list.model.rowCount(), 4);
        // The list is flat: no row has child rows.
        QCOMPARE(list.model.rowCount(list.model.index(0, 0)), 0);
        QCOMPARE(list.model.data(list.model.index(2, 0), Qt::DisplayRole).value<NyBaseItem*>(), a);
        QCOMPARE(list.model.data(list.model.index(2, 0), Qt::EditRole).value<NyBaseItem*>(), a);
        QVERIFY(!list.model.data(list.model.index(2, 0), Qt::DecorationRole).isValid());
        // Row 7 is past the four rows, so no data is returned.
        QVERIFY(!list.model.data(list.model.index(7, 0), Qt::DisplayRole).isValid());

        QPointer<NyBaseItem> gone = c;
        list.model.removeItem(c);           // b a d
        // After c goes, the list is b a d, so index 2 is d.
        list.model.removeItemAt(2);         // b a
        list.model.removeItemAt(9);         // past the end: nothing
        list.model.removeItem(c);           // not held: nothing
        QCOMPARE(removed.count(), 2);
        QCOMPARE(range(removed, 0).at(1).toInt(), 1);
        QCOMPARE(range(removed, 0).at(2).toInt(), 1);
        QCOMPARE(range(removed, 1).at(1).toInt(), 2);
        QCOMPARE(range(removed, 1).at(2).toInt(), 2);
        // What is left is b (20) and a (10): 30.
        QCOMPARE(list.model.totalHeight, 30);
        QVERIFY(gone); // deleted later, not at once
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!gone);

        // Clear announces all rows in one range, from 0 to count − 1, here b and a.
        list.model.Clear();
        QCOMPARE(removed.count(), 3);
        QCOMPARE(range(removed, 2).at(1).toInt(), 0);
        QCOMPARE(range(removed, 2).at(2).toInt(), 1);
        QCOMPARE(list.model.count(), 0);
        QCOMPARE(list.model.totalHeight, 0);
        list.model.Clear(); // empty: no rows announced
        QCOMPARE(removed.count(), 3);

        for (int i = 0; i < 5; ++i)
            list.model.insertItem(i % 2 ? 0 : list.model.count(), new FixedRow(&list.model, 5));
        list.model.Clear();
        QCOMPARE(range(removed, 3).at(2).toInt(), 4);
    }

    void hiddenRows()
    {
        List list;
        auto* a = new FixedRow(&list.model, 25);
        auto* b = new FixedRow(&list.model, 35);
        auto* c = new FixedRow(&list.model, 45);
        for (NyBaseItem* row : { (NyBaseItem*)a, (NyBaseItem*)b, (NyBaseItem*)c })
            list.model.appendItem(row);
        // 25 + 35 + 45 = 105.
        QCOMPARE(list.model.totalHeight, 105);
        QSignalSpy layouts(&list.model, &QAbstractItemModel::layoutChanged);

        b->hide();
        // 105 − 35 = 70; the view's size hint follows.
        QCOMPARE(list.model.totalHeight, 70);
        QCOMPARE(list.view.sizeHint().height(), 70);
        QCOMPARE(layouts.count(), 1);
        QCOMPARE(b->hiddenCalls, 1);
        QCOMPARE(b->height(), 0);
        // c starts at 25 because the hidden b takes no height.
        QCOMPARE(list.model.itemTop(c), 25);

        b->hide(); // again: nothing changes, the hook still runs
        QCOMPARE(layouts.count(), 1);
        QCOMPARE(b->hiddenCalls, 2);

        b->show();
        QCOMPARE(list.model.totalHeight, 105);
        // With b shown again, c starts at 25 + 35 = 60.
        QCOMPARE(list.model.itemTop(c), 60);
        QCOMPARE(layouts.count(), 2);
    }

    // Rows are painted where the model stacks them; hidden rows are not painted.
    void painting()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        // SetMinAndMaxSize makes the window follow the view's size hints, so the view takes the
        // model's 60 px rather than the 10 px asked for.
        layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
        List list;
        layout->addWidget(&list.view);
        auto* a = new FixedRow(&list.model, 20);
        auto* b = new FixedRow(&list.model, 30);
        auto* c = new FixedRow(&list.model, 40);
        for (NyBaseItem* row : { (NyBaseItem*)a, (NyBaseItem*)b, (NyBaseItem*)c })
            list.model.appendItem(row);
        b->hide();
        window.resize(200, 10);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // a (20) + c (40) = 60; the hidden b adds nothing.
        QCOMPARE(list.view.height(), 60);
        // grab() paints the view off screen, which runs the rows' draw().
        list.view.grab();
        QVERIFY(!a->drawnAt.isEmpty());
        QVERIFY(b->drawnAt.isEmpty());
        QVERIFY(!c->drawnAt.isEmpty());
        QCOMPARE(a->drawnAt.last().top(), 0);
        QCOMPARE(a->drawnAt.last().height(), 20);
        // c is drawn right below a, at 20, since b is hidden.
        QCOMPARE(c->drawnAt.last().top(), 20);
        QCOMPARE(c->drawnAt.last().height(), 40);
        // The view lives in the stack-held List, so it is detached from the window's layout and
        // parent before the scope ends.
        window.layout()->removeWidget(&list.view);
        list.view.setParent(nullptr);
    }

    void pointerEntersOnABoundary()
    {
        List list;
        auto* a = new FixedRow(&list.model, 20);
        auto* b = new FixedRow(&list.model, 30);
        list.model.appendItem(a);
        list.model.appendItem(b);

        // y 20 lies on the border of a (0 to 20) and b. It goes to a, and the point is unchanged
        // because a's top is 0.
        list.model.mouseMoveAt(QPoint(5, 20));
        QCOMPARE(a->moves, (QVector<QPoint>{ QPoint(5, 20) }));
        QVERIFY(b->moves.isEmpty());
        QVERIFY(a->isHovered());

        list.model.mouseMoveAt(QPoint(7, 21));
        // b's top is 20, so view y 21 becomes row-local y 1.
        QCOMPARE(b->moves, (QVector<QPoint>{ QPoint(7, 1) }));

        list.model.mouseMoveAt(QPoint(7, 51)); // below every row
        list.model.mouseMoveAt(QPoint(-1, 5)); // left of the view
        QCOMPARE(a->moves.size(), 1);
        QCOMPARE(b->moves.size(), 1);

        // Clears the hover flag on every row.
        list.model.leaveItems();
        QVERIFY(!a->isHovered());
        QVERIFY(!b->isHovered());
    }

    void hoveredRowRemoved()
    {
        List list;
        auto* a = new FixedRow(&list.model, 20);
        auto* b = new FixedRow(&list.model, 30);
        list.model.appendItem(a);
        list.model.appendItem(b);

        // Entering a row by index makes it the hovered row and sets its hover flag.
        list.model.onItemEntered(list.model.index(0, 0));
        QCOMPARE(list.model.hoveredItem, a);
        QVERIFY(a->isHovered());
        list.model.onItemEntered(list.model.index(1, 0));
        QCOMPARE(list.model.hoveredItem, b);
        QVERIFY(!a->isHovered());
        QVERIFY(b->isHovered());

        list.model.removeItem(b);
        // Removing the hovered row clears hoveredItem, so the model does not keep pointing at a
        // row that is deleted later.
        QCOMPARE(list.model.hoveredItem, nullptr);
        list.model.onItemEntered(list.model.index(0, 0));
        QCOMPARE(list.model.hoveredItem, a);
        // An invalid index keeps the current hover.
        list.model.onItemEntered(QModelIndex());
        QCOMPARE(list.model.hoveredItem, a);
    }

    void rowStates()
    {
        List list;
        auto* row = new FixedRow(&list.model, 20);
        list.model.appendItem(row);
        // dataChanged is how rows ask the view to repaint them.
        QSignalSpy repaints(&list.model, &QAbstractItemModel::dataChanged);

        row->onPress();
        // A second press changes no state, so there is still only one repaint.
        row->onPress();
        QVERIFY(row->isPressed());
        QCOMPARE(repaints.count(), 1);
        row->onRelease();
        QVERIFY(!row->isPressed());
        QCOMPARE(repaints.count(), 2);
        // Releasing a row that is not pressed repaints nothing.
        row->onRelease();
        QCOMPARE(repaints.count(), 2);

        // A double click sets both the double-clicked and the pressed flag.
        row->onDoubleClick();
        QVERIFY(row->isDoubleClicked());
        QVERIFY(row->isPressed());
        row->onEnter();
        row->onLeave();
        QVERIFY(!row->isDoubleClicked());
        QVERIFY(!row->isPressed());
        QVERIFY(!row->isHovered());
        // Double click, enter and leave each emit one repaint, on top of the two from press and
        // release.
        QCOMPARE(repaints.count(), 5);
        QCOMPARE(repaints.last().at(0).toModelIndex().row(), 0);
    }

    // A row that does not take buttons still sees the press, and so does the
    // widget below the list.
    void pressReachesTheWidgetBelow_data()
    {
        QTest::addColumn<bool>("accepts");
        // accepts sets acceptsButtons on the single row.
        QTest::newRow("row lets it through") << false;
        QTest::newRow("row keeps it") << true;
    }

    void pressReachesTheWidgetBelow()
    {
        QFETCH(bool, accepts);
        Below below;
        auto* layout = new QVBoxLayout(&below);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* view = new NyViewWidget(&below);
        NyBaseModel model(view);
        NyBaseDelegate delegate;
        view->setModelDelegate(&model, &delegate);
        layout->addWidget(view);
        auto* row = new FixedRow(&model, 40);
        row->acceptsButtons = accepts;
        model.appendItem(row);
        below.resize(200, 60);
        below.show();
        QVERIFY(QTest::qWaitForWindowExposed(&below));
        QSignalSpy repaints(&model, &QAbstractItemModel::dataChanged);

        // (10, 10) is inside the 40 px row.
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(row->isPressed());
        QCOMPARE(repaints.count(), 1);
        // When the row does not take buttons, the press also goes on to Below, the view's parent;
        // when it does, Below sees none.
        QCOMPARE(below.presses, accepts ? 0 : 1);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!row->isPressed());
    }

    // A row may carry a live widget over it: the widget's height is the row's,
    // the row is not painted, and the widget follows the row's place.
    void itemWidget()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
        List list;
        layout->addWidget(&list.view);
        auto* a = new FixedRow(&list.model, 20);
        auto* b = new FixedRow(&list.model, 30);
        auto* c = new FixedRow(&list.model, 40);
        for (NyBaseItem* row : { (NyBaseItem*)a, (NyBaseItem*)b, (NyBaseItem*)c })
            list.model.appendItem(row);
        window.resize(200, 10);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // itemWidget(nullptr) creates the widget the first time it is called.
        NyItemWidget* widget = b->itemWidget(nullptr);
        QVERIFY(widget);
        QCOMPARE(b->itemWidget(nullptr), widget); // made once
        QCOMPARE(widget->parentWidget(), &list.view);
        widget->resize(150, 44);
        // The row's height now follows its widget: 44 instead of 30.
        QCOMPARE(b->height(), 44);
        // Pushing the width lays out item widgets again.
        list.model.setWidth(list.view.width());
        // The widget sits at the view's x and at b's top, 20 (a's height), and spans the view's
        // full width.
        QCOMPARE(widget->pos(), QPoint(list.view.x(), 20));
        QCOMPARE(widget->width(), list.view.width());
        c->drawnAt.clear();
        b->drawnAt.clear();
        list.view.grab();
        QVERIFY(b->drawnAt.isEmpty()); // under its widget
        QVERIFY(!c->drawnAt.isEmpty());

        // Hidden, it still reports the widget's height but is left out of the total.
        b->hide();
        QCOMPARE(b->height(), 44);
        // The total leaves out b's 44: a (20) + c (40) = 60.
        QCOMPARE(list.model.totalHeight, 60);
        b->show();

        // Entering the widget takes the hover from the painted rows.
        list.model.onItemEntered(list.model.index(0, 0));
        QVERIFY(a->isHovered());
        // Emits the widget's entered signal directly, as the pointer entering the widget would.
        Q_EMIT widget->entered(*widget);
        QVERIFY(!a->isHovered());
        QCOMPARE(list.model.hoveredItem, nullptr);

        QPointer<NyItemWidget> gone = widget;
        b->deleteItemWidget();
        QCOMPARE(b->currentItemWidget(), nullptr);
        // Without its widget, b is back to its own itemHeight of 30.
        QCOMPARE(b->height(), 30);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!gone);
        b->setItemWidgetContent(nullptr); // no widget: nothing
        QCOMPARE(b->currentItemWidget(), nullptr);

        // A row that goes takes its widget with it.
        QPointer<NyItemWidget> carried = c->itemWidget(nullptr);
        list.model.removeItem(c);
        // Flushed twice, so a deferred delete posted during the first flush also runs before the
        // check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!carried);
        // Detaches the stack-held view before the window goes, as in painting.
        window.layout()->removeWidget(&list.view);
        list.view.setParent(nullptr);
    }

    // The view may go before its model and rows (a page's list widget
    // deleted with its host while the page keeps the model): the rows'
    // widgets die with it, and the model and rows carry on without both.
    void viewDeletedBeforeItsModel()
    {
        auto* view = new NyViewWidget;
        CountingModel model(view);
        NyBaseDelegate delegate;
        view->setModelDelegate(&model, &delegate);
        auto* a = new FixedRow(&model, 20);
        auto* b = new FixedRow(&model, 30);
        model.appendItem(a);
        model.appendItem(b);
        QPointer<NyItemWidget> widget = b->itemWidget(nullptr);
        QVERIFY(widget);

        delete view;
        // The item widget is a child of the view, so it goes at once with it, and the model's view
        // pointer turns null.
        QVERIFY(!widget);
        QVERIFY(!model.view);
        QCOMPARE(b->currentItemWidget(), nullptr);
        // Without a widget, b falls back to its own height of 30.
        QCOMPARE(b->height(), 30);
        model.setWidth(100);
        model.appendItem(new FixedRow(&model, 10));
        model.onRefreshView();
        // a (20) + b (30) + the new row (10) = 60, computed with no view attached.
        QCOMPARE(model.totalHeight, 60);
        b->deleteItemWidget();
        model.removeItem(b);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // a and the row added after the view was deleted remain.
        QCOMPARE(model.count(), 2);
    }

    // While the width keeps changing the rows get it at most every 100 ms,
    // and once more 100 ms after the last change.
    void debouncedWidth()
    {
        List list;
        auto* row = new FixedRow(&list.model, 20);
        list.model.appendItem(row);
        list.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list.view));
        // Waits for any width timer started by showing the view to finish, then 150 ms more, so no
        // push is pending when the logs are cleared.
        QTRY_VERIFY(!list.view.widthTimer.isActive());
        QTest::qWait(150);
        list.model.pushes.clear();
        row->widths.clear();

        QElapsedTimer clock;
        clock.start();
        list.view.resize(300, list.view.height());
        // The first change reaches the model and the row at once, without waiting for the timer.
        QCOMPARE(list.model.pushes, (QVector<int>{ 300 }));
        QCOMPARE(row->widths, (QVector<int>{ 300 })); // at once, on the first event

        QTest::qWait(50);
        list.view.resize(320, list.view.height());
        const qint64 second = clock.elapsed();
        // Only checked when the second resize came within 100 ms of the first push; after that, an
        // immediate push is allowed.
        if (second < 100)
            QCOMPARE(list.model.pushes.size(), 1); // too soon for another push
        QTRY_COMPARE_WITH_TIMEOUT(list.model.pushes.size(), 2, 1000);
        // The delayed push comes at least 100 ms after the last change.
        QVERIFY(clock.elapsed() >= second + 100);
        QCOMPARE(list.model.pushes.last(), 320);
        QVERIFY(!list.view.widthTimer.isActive());
        // Once the timer has stopped, no further push arrives.
        QTest::qWait(150);
        QCOMPARE(list.model.pushes.size(), 2);
    }
};

NY_TEST_MAIN(tst_NyBaseModel)
#include "tst_NyBaseModel.moc"
