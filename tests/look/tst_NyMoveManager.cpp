#include "NyTestSupport.h"

#include "look/NyMoveItem.h"
#include "look/NyMoveManager.h"

#include <QPointer>
#include <QWidget>
#include <QTest>

// Widget slides: steps follow the elapsed time of each tick (replayed through
// the move's own timer), the end timer puts the widget exactly at its target,
// and cancelled moves stop where they are.
class tst_NyMoveManager : public QObject
{
    Q_OBJECT

private:
    NyMoveManager* manager = nullptr;

    NyMoveItem* lastMove() const { return manager->getMoves().isEmpty() ? nullptr : manager->getMoves().last(); }

private Q_SLOTS:
    void initTestCase() { manager = NyMoveManager::instance(); }

    void cleanup()
    {
        manager->cancelAllMoves();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void movesEndExactlyAtTheirTarget_data()
    {
        QTest::addColumn<QPoint>("distance");
        QTest::addColumn<int>("duration");
        QTest::addColumn<int>("tick");
        QTest::addColumn<QList<int>>("ticks");
        QTest::addColumn<QList<QPoint>>("offsets");
        // 300 px in 400 ms: 7 px for a tick of 10 ms, 11 px for one of 15 ms.
        QTest::newRow("toast slides in") << QPoint(300, 0) << 400 << 10 << QList<int>{ 10, 10, 15 }
                                         << QList<QPoint>{ { 7, 0 }, { 14, 0 }, { 25, 0 } };
        QTest::newRow("backwards and up") << QPoint(-300, -40) << 400 << 10 << QList<int>{ 10, 15 }
                                          << QList<QPoint>{ { -7, -1 }, { -18, -2 } };
        QTest::newRow("vertical shift in 1 ms steps") << QPoint(0, 57) << 20 << 1 << QList<int>{ 1, 1 }
                                                      << QList<QPoint>{ { 0, 2 }, { 0, 4 } };
    }

    void movesEndExactlyAtTheirTarget()
    {
        QFETCH(QPoint, distance);
        QFETCH(int, duration);
        QFETCH(int, tick);
        QFETCH(QList<int>, ticks);
        QFETCH(QList<QPoint>, offsets);
        QWidget parent;
        auto* widget = new QWidget(&parent);
        widget->move(40, 60);

        manager->moveWidget(widget, distance.x(), distance.y(), duration, tick);
        QPointer<NyMoveItem> move = lastMove();
        QVERIFY(move);
        for (int i = 0; i < ticks.size(); ++i) {
            move->getTickTimer().advance(ticks.at(i));
            QCOMPARE(widget->pos(), QPoint(40, 60) + offsets.at(i));
        }

        // The replayed ticks add time the clock never saw, so the real ticks
        // can bring the widget to its target before the end timer: wait for
        // the move's end, which must leave it exactly there.
        QTRY_VERIFY(move.isNull() || move->isFinished());
        QCOMPARE(widget->pos(), QPoint(40, 60) + distance);
        // Finished moves leave the list at once and are deleted a little later.
        QVERIFY(manager->getMoves().isEmpty());
        QTRY_VERIFY(move.isNull());
        // Late ticks of a finished move change nothing.
        QCOMPARE(widget->pos(), QPoint(40, 60) + distance);
    }

    void movesOfOneWidgetAddUp()
    {
        QWidget parent;
        auto* widget = new QWidget(&parent);
        manager->moveWidget(widget, 100, 0, 60, 10);
        manager->moveWidget(widget, 0, 50, 80, 10);
        manager->moveWidget(widget, 100, 0, 40, 5);
        QCOMPARE(manager->getMoves().size(), 3);
        QTRY_COMPARE(widget->pos(), QPoint(200, 50));
        QTRY_VERIFY(manager->getMoves().isEmpty());
    }

    void cancelledMovesStopWhereTheyAre()
    {
        QWidget parent;
        auto* widget = new QWidget(&parent);
        auto* other = new QWidget(&parent);
        manager->moveWidget(widget, 300, 0, 200, 10);
        QPointer<NyMoveItem> first = lastMove();
        manager->moveWidget(other, 0, 100, 200, 10);
        QPointer<NyMoveItem> untouched = lastMove();
        manager->moveWidget(widget, 0, 300, 200, 10);
        QPointer<NyMoveItem> second = lastMove();

        first->getTickTimer().advance(20);
        second->getTickTimer().advance(20);
        QCOMPARE(widget->pos(), QPoint(30, 30));

        manager->cancelMoves(widget);
        QCOMPARE(manager->getMoves().size(), 1);
        QCOMPARE(manager->getMoves().first(), untouched.data());
        // Until the deferred delete comes, a stray tick must not move it.
        if (first)
            first->getTickTimer().advance(50);
        if (second)
            second->getTickTimer().advance(50);
        QCOMPARE(widget->pos(), QPoint(30, 30));

        QTRY_VERIFY(first.isNull() && second.isNull());
        QTRY_COMPARE(other->pos(), QPoint(0, 100));
        QTest::qWait(250);
        QCOMPARE(widget->pos(), QPoint(30, 30));
        QTRY_VERIFY(manager->getMoves().isEmpty());
    }

    void aCancelledWidgetMayGoAtOnce()
    {
        auto* widget = new QWidget;
        manager->moveWidget(widget, 300, 0, 100, 10);
        QPointer<NyMoveItem> move = lastMove();
        manager->cancelMoves(widget);
        delete widget;
        if (move)
            move->getTickTimer().advance(10);
        QTest::qWait(150);
        QVERIFY(move.isNull());
    }

    // A widget may die while it moves without anyone cancelling its move
    // (a toast closed by its parent): the move goes on and ends without it.
    void aWidgetDeletedWhileItMovesIsLeftAlone()
    {
        auto* widget = new QWidget;
        manager->moveWidget(widget, 300, 0, 100, 10);
        QPointer<NyMoveItem> move = lastMove();
        QVERIFY(move);
        delete widget;
        move->getTickTimer().advance(10);
        QVERIFY(!move->getWidget());
        QTRY_VERIFY(move.isNull());
    }

    void cancellingAWidgetWithoutMovesDoesNothing()
    {
        QWidget parent;
        auto* widget = new QWidget(&parent);
        auto* other = new QWidget(&parent);
        manager->moveWidget(other, 10, 0, 100, 10);
        manager->cancelMoves(widget);
        QCOMPARE(manager->getMoves().size(), 1);
        QTRY_COMPARE(other->pos(), QPoint(10, 0));
    }
};

NY_TEST_MAIN(tst_NyMoveManager)
#include "tst_NyMoveManager.moc"
