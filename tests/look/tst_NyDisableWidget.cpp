/*
 * Tests NyDisableWidget on a shown parent window, either stepping its timer by hand or letting it
 * run. The rows pin down the step rule: one step per 10 ms elapsed, rounded down, capped at 50,
 * after which the timer stops. Hiding during the fade jumps straight to the end. Painting is
 * checked off-screen on two pixels of a rendered image.
 */
#include "NyTestSupport.h"

#include "look/NyDisableWidget.h"
#include "look/NyStyle.h"

#include <QImage>
#include <QTest>

// The fading veil: its alpha steps by the elapsed time of each tick (replayed
// through its own timer), only its first showing fades in, and it paints a
// black gradient of four times its alpha down to its alpha.
class tst_NyDisableWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { NyStyle::instance()->init(); }

    void alphaSteps_data()
    {
        QTest::addColumn<QList<int>>("ticks");
        QTest::addColumn<QList<int>>("alphas");
        QTest::newRow("a tick of 9 ms changes nothing") << QList<int>{ 9 } << QList<int>{ 0 };
        QTest::newRow("a tick of 25 ms raises it by 2") << QList<int>{ 25 } << QList<int>{ 2 };
        QTest::newRow("usual ticks raise it by 1") << QList<int>{ 10, 16, 10 } << QList<int>{ 1, 2, 3 };
        QTest::newRow("it stops at 50") << QList<int>{ 490, 10, 10 } << QList<int>{ 49, 50, 50 };
        QTest::newRow("a long tick ends it at once") << QList<int>{ 5000 } << QList<int>{ 50 };
    }

    void alphaSteps()
    {
        QFETCH(QList<int>, ticks);
        QFETCH(QList<int>, alphas);
        QWidget window;
        window.resize(100, 100);
        window.show();
        auto* veil = new NyDisableWidget(&window);
        // A new veil starts at 0 and does not run its timer until shown.
        QCOMPARE(veil->alpha, 0u);
        QVERIFY(!veil->timer.isActive());
        veil->show();
        QVERIFY(veil->timer.isActive());
        // The rows are built on this 10 ms: 9 ms is below one step, and 25 ms is two.
        QCOMPARE(veil->timer.interval, 10);
        for (int i = 0; i < ticks.size(); ++i) {
            veil->timer.advance(ticks.at(i));
            QCOMPARE(int(veil->alpha), alphas.at(i));
        }
        // The timer keeps running only while alpha is below 50.
        QCOMPARE(veil->timer.isActive(), alphas.last() < 50);
    }

    void fadesInOnItsOwn()
    {
        QWidget window;
        window.resize(100, 100);
        window.show();
        auto* veil = new NyDisableWidget(&window);
        veil->show();
        // Real time here: QTRY_COMPARE polls until the timer has carried alpha to 50.
        QTRY_COMPARE(veil->alpha, 50u);
        QVERIFY(!veil->timer.isActive());
    }

    void onlyTheFirstShowingFadesIn()
    {
        QWidget window;
        window.resize(100, 100);
        window.show();
        auto* veil = new NyDisableWidget(&window);
        veil->show();
        // 100 ms is ten steps.
        veil->timer.advance(100);
        QCOMPARE(veil->alpha, 10u);
        veil->hide();
        // Hiding mid-fade ends the fade at 50 and stops the timer, so the next show starts at full
        // alpha without fading.
        QCOMPARE(veil->alpha, 50u);
        QVERIFY(!veil->timer.isActive());
        veil->show();
        QCOMPARE(veil->alpha, 50u);
        QVERIFY(!veil->timer.isActive());
    }

    void paintsABlackGradient_data()
    {
        QTest::addColumn<int>("alpha");
        QTest::newRow("full") << 50;
        QTest::newRow("faint") << 10;
        QTest::newRow("nothing yet") << 0;
    }

    void paintsABlackGradient()
    {
        QFETCH(int, alpha);
        // No parent and never shown: render paints it straight into the image.
        NyDisableWidget veil(nullptr);
        veil.resize(60, 100);
        veil.alpha = unsigned(alpha);
        QImage image(60, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        veil.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        const QColor top = image.pixelColor(30, 0);
        const QColor bottom = image.pixelColor(30, 99);
        // The top is four times alpha and the bottom alpha itself, within 4 for rounding: 50 gives
        // 200 and 50, 10 gives 40 and 10.
        QVERIFY2(qAbs(top.alpha() - 4 * alpha) <= 4, qPrintable(QString::number(top.alpha())));
        QVERIFY2(qAbs(bottom.alpha() - alpha) <= 4, qPrintable(QString::number(bottom.alpha())));
        // At 0 the pixel is transparent, so its colour tells nothing.
        if (alpha > 0)
            QCOMPARE(top.red(), 0);
    }
};

NY_TEST_MAIN(tst_NyDisableWidget)
#include "tst_NyDisableWidget.moc"
