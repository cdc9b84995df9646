#include "NyTestSupport.h"

#include "look/NyStyle.h"
#include "shell/NyQuickView.h"
#include "shell/NyQuickViewController.h"

#include <QLabel>
#include <QTest>

#include <memory>

class tst_NyQuickView : public QObject
{
    Q_OBJECT

private:
    // A main window with a page area inside it, the panel's master.
    std::unique_ptr<QWidget> window;
    QWidget* pageArea = nullptr;

    static NyQuickView* panel() { return NyQuickViewController::instance()->quickView; }

    static QLabel* fill(NyQuickView* view)
    {
        auto* detail = new QLabel(QStringLiteral("detail"));
        detail->setFixedHeight(120);
        view->setWidget(detail);
        return detail;
    }

    // Replays fade ticks of 10 ms until the timer stops; returns the opacities seen.
    static QVector<float> fade(NyQuickView* view)
    {
        QVector<float> seen;
        for (int i = 0; i < 1000 && view->getFadeTimer().isActive(); ++i) {
            view->getFadeTimer().advance(10);
            seen.append(view->getOpacity());
        }
        return seen;
    }

private Q_SLOTS:
    void initTestCase() { NyStyle::instance()->init(); }

    void init()
    {
        window = std::make_unique<QWidget>();
        window->setGeometry(500, 200, 400, 500);
        pageArea = new QWidget(window.get());
        pageArea->setGeometry(10, 40, 380, 450);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        NyQuickViewController::instance()->create(pageArea);
    }

    void cleanup()
    {
        NyQuickViewController::kill();
        window.reset();
        NyTest::flushDeletes();
    }

    // The panel's right edge touches the master's left edge, tops aligned,
    // on show and again whenever the main window moves or changes size.
    void sitsBesideItsMaster()
    {
        fill(panel());
        panel()->onSettableLayoutUpdate(DYNAMIC_INTERFACE_WIDGET_SHOW);
        QVERIFY(panel()->isVisible());
        QCOMPARE(panel()->width(), 250);
        QCOMPARE(panel()->height(), 120);
        QCOMPARE(panel()->pos(), pageArea->mapToGlobal(QPoint(0, 0)) - QPoint(250, 0));

        const QPoint before = panel()->pos();
        window->move(700, 260);
        QTRY_COMPARE(panel()->pos(), pageArea->mapToGlobal(QPoint(0, 0)) - QPoint(250, 0));
        QVERIFY(panel()->pos() != before);

        pageArea->move(30, 60);
        NyQuickViewController::instance()->onUpdatePosition();
        QCOMPARE(panel()->pos(), pageArea->mapToGlobal(QPoint(0, 0)) - QPoint(250, 0));
    }

    // Fades in to 1, fades out to 0 and stays shown, hides only when told.
    void fadesInAndOut()
    {
        NyQuickView* view = panel();
        QCOMPARE(view->getOpacity(), 0.0f);
        view->onSettableLayoutUpdate(DYNAMIC_INTERFACE_WIDGET_SHOW);
        QVERIFY(!view->isVisible());

        fill(view);
        view->onSettableLayoutUpdate(DYNAMIC_INTERFACE_WIDGET_SHOW);
        QVERIFY(view->isFadingIn());
        const QVector<float> in = fade(view);
        QVERIFY(std::is_sorted(in.begin(), in.end()));
        QCOMPARE(in.last(), 1.0f);
        // 0.015 per whole 10 ms interval: well under a second of ticks to full.
        QVERIFY(in.size() < 100);

        view->onSettableLayoutUpdate(DYNAMIC_INTERFACE_WIDGET_HIDE);
        QVERIFY(!view->isFadingIn());
        const QVector<float> out = fade(view);
        QVERIFY(std::is_sorted(out.rbegin(), out.rend()));
        QCOMPARE(out.last(), 0.0f);
        QVERIFY(view->isVisible());

        // Coming back fades in from where it is.
        view->onSettableLayoutUpdate(DYNAMIC_INTERFACE_WIDGET_SHOW);
        view->getFadeTimer().advance(10);
        QVERIFY(view->getOpacity() > 0 && view->getOpacity() < 0.1f);

        view->onSettableLayoutUpdate(DYNAMIC_INTERFACE_WIDGET_INSTANT_HIDE);
        QVERIFY(!view->isVisible());
        QCOMPARE(view->getOpacity(), 0.0f);
        QVERIFY(!view->getFadeTimer().isActive());
    }

    // One panel shows at a time.
    void showingOnePanelHidesTheOthers()
    {
        NyQuickView other(pageArea);
        QVERIFY(NyQuickViewController::instance()->getQuickViews().contains(&other));
        fill(&other);
        other.onSettableLayoutUpdate(DYNAMIC_INTERFACE_WIDGET_SHOW);
        QVERIFY(other.isVisible());

        fill(panel());
        panel()->onSettableLayoutUpdate(DYNAMIC_INTERFACE_WIDGET_SHOW);
        QVERIFY(panel()->isVisible());
        QVERIFY(!other.isVisible());
    }

    void aPanelLeavesTheListWhenDeleted()
    {
        auto other = std::make_unique<NyQuickView>(pageArea);
        NyQuickView* address = other.get();
        other.reset();
        QVERIFY(!NyQuickViewController::instance()->getQuickViews().contains(address));
    }
};

NY_TEST_MAIN(tst_NyQuickView)
#include "tst_NyQuickView.moc"
