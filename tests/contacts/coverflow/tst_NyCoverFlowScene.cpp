/*
 * Checks the integer arithmetic behind the cover flow. This covers the sine table, and the
 * interpolated sine and cosine over a turn of 1024 units. It covers the fixed-point multiply and
 * divide, which use 1024 as one. It also covers the side geometry that NyCoverFlowScene derives
 * from the slide width, and the places it gives the centre slide and the slides on each side. Each
 * scene is set up by recomputeGeometry and then placeAtRest. A NyCoverFlowMotion attached to that
 * scene is halted at the centre index before moveTo, and each advance then moves the row and
 * places the slides again.
 */
#include "NyTestSupport.h"

#include "contacts/coverflow/NyCoverFlowFixedPoint.h"
#include "contacts/coverflow/NyCoverFlowMotion.h"
#include "contacts/coverflow/NyCoverFlowScene.h"

#include <cmath>

class tst_NyCoverFlowScene : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sineTable();
    void sineAndCosine_data();
    void sineAndCosine();
    void mulAndDiv_data();
    void mulAndDiv();
    void geometry_data();
    void geometry();
    void restPlacement();
    void stepsOfAMove_data();
    void stepsOfAMove();
    void redirectWhileRunning();
    void moveToCentreEndsAtOnce();
    void advanceNeedsARunningMotion();
    void placesDuringAStep();
};

void tst_NyCoverFlowScene::sineTable()
{
    // The table is written out; it must be the rounded-down sines of the
    // sector middles, which the first entries and the quarter turns show.
    const int expected[] = { 3, 103, 202, 300, 394 };
    for (int i = 0; i < 5; ++i)
        QCOMPARE(flowSinTable(i), expected[i]);
    QCOMPARE(flowSinTable(16), 1023);
    QCOMPARE(flowSinTable(32), -4);
    QCOMPARE(flowSinTable(48), -1024);
    QCOMPARE(flowSinTable(64), 3);
    // Each entry must lie in [exact - 1, exact]. That makes it the floor of 1024·sin at angle 16i
    // + 0.5 of a 1024-unit turn: i = 0 gives floor(3.14) = 3, and i = 32 gives floor(-3.14) = -4.
    for (int i = 0; i <= 64; ++i) {
        const double exact = 1024.0 * std::sin(2.0 * M_PI * (16.0 * i + 0.5) / 1024.0);
        QVERIFY2(std::abs(exact - flowSinTable(i) - 0.5) < 0.5, qPrintable(QString::number(i)));
    }
}

void tst_NyCoverFlowScene::sineAndCosine_data()
{
    QTest::addColumn<int>("angle");
    QTest::addColumn<int>("sine");
    QTest::addColumn<int>("cosine");
    // Cosine is the sine a quarter turn on: flowCos(0) = 1023 = flowSin(256), and flowCos(768) = 3
    // = flowSin(0).
    QTest::newRow("0") << 0 << 3 << 1023;
    QTest::newRow("side angle") << 199 << 961 << 347;
    // The expected values at -199 are not those at 199 mirrored: the sine is -960, not -961, and
    // the cosine is 352, not 347.
    QTest::newRow("right side angle") << -199 << -960 << 352;
    QTest::newRow("quarter turn") << 256 << 1023 << -4;
    QTest::newRow("three quarters") << 768 << -1024 << 3;
    // Angles wrap every 1024 units, so 1223 and -2247 must give the values of 199 and -199.
    QTest::newRow("one turn more") << 1024 + 199 << 961 << 347;
    QTest::newRow("two turns back") << -2048 - 199 << -960 << 352;
    // Angle 8 lies half-way through the first 16-unit sector, and 53 is half-way between the
    // table's 3 and 103.
    QTest::newRow("inside a sector") << 8 << 53 << 1021;
}

void tst_NyCoverFlowScene::sineAndCosine()
{
    QFETCH(int, angle);
    QFETCH(int, sine);
    QFETCH(int, cosine);
    QCOMPARE(flowSin(angle), sine);
    QCOMPARE(flowCos(angle), cosine);
}

void tst_NyCoverFlowScene::mulAndDiv_data()
{
    QTest::addColumn<qint64>("a");
    QTest::addColumn<qint64>("b");
    QTest::addColumn<int>("product");
    QTest::addColumn<int>("quotient");
    // 1024 stands for one: flowMul(a, b) gives a·b/1024 and flowDiv(a, b) gives a·1024/b, so one
    // by one is one both ways.
    QTest::newRow("one by one") << qint64(1024) << qint64(1024) << 1024 << 1024;
    QTest::newRow("halves") << qint64(3 * 1024) << qint64(2 * 1024) << 6 * 1024 << 1536;
    // -1 times 1 is -1/1024, which rounds down to -1 rather than to 0, and -1 divided by one is
    // -1024.
    QTest::newRow("negative rounds down") << qint64(-1) << qint64(1) << -1 << -1024;
    QTest::newRow("quotient truncates") << qint64(-7) << qint64(3 * 1024) << -21 << -3;
    // 400000 squared is 160000000000, well beyond 32 bits, and dividing it by 1024 gives
    // 156250000, so the product needs a wide intermediate; a value divided by itself gives one,
    // 1024.
    QTest::newRow("wide product") << qint64(400000) << qint64(400000) << 156250000 << 1024;
    // A zero divisor must yield 0 for both the product and the quotient rather than fail.
    QTest::newRow("zero divisor") << qint64(5) << qint64(0) << 0 << 0;
}

void tst_NyCoverFlowScene::mulAndDiv()
{
    QFETCH(qint64, a);
    QFETCH(qint64, b);
    QFETCH(int, product);
    QFETCH(int, quotient);
    QCOMPARE(flowMul(a, b), product);
    QCOMPARE(flowDiv(a, b), quotient);
}

void tst_NyCoverFlowScene::geometry_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("depth");
    // 150 / 1.2 is not exact in floating point: the integer form gives 128000.
    QTest::newRow("150") << 150 << 75 * 677 + 128000 << 150 * 256 + 75 * 961;
    // The offset is (width/2)·677 plus width·1024/1.2 rounded down: 100 gives 85333 and 151 gives
    // 128853. The depth is width·256 plus (width/2)·961, where 961 is flowSin of the side angle
    // 199.
    QTest::newRow("100") << 100 << 50 * 677 + 85333 << 100 * 256 + 50 * 961;
    QTest::newRow("odd width halves down") << 151 << 75 * 677 + 128853 << 151 * 256 + 75 * 961;
    QTest::newRow("6") << 6 << 3 * 677 + 5120 << 6 * 256 + 3 * 961;
    // Width 0 gives neither offset nor depth.
    QTest::newRow("0") << 0 << 0 << 0;
}

void tst_NyCoverFlowScene::geometry()
{
    QFETCH(int, width);
    QFETCH(int, offset);
    QFETCH(int, depth);
    NyCoverFlowScene scene;
    scene.slideWidth = width;
    // None of the expected values depend on slideHeight.
    scene.slideHeight = 999;
    scene.recomputeGeometry();
    // Side angle and spacing are the same for every width.
    QCOMPARE(scene.sideAngle, 199);
    QCOMPARE(scene.sideSpacing, 40);
    QCOMPARE(scene.sideOffset, offset);
    QCOMPARE(scene.sideDepth, depth);
}

void tst_NyCoverFlowScene::restPlacement()
{
    NyCoverFlowScene scene;
    scene.recomputeGeometry();
    scene.centreIndex = 5;
    // The default scene has eight places on each side. Left place i holds slide 4 - i at x =
    // -(sideOffset + 40·1024·i), mirrored on the right, and the last two places fade to blend 128
    // and then 0.
    scene.placeAtRest();

    QCOMPARE(scene.centrePlacement.slideIndex, 5);
    QCOMPARE(scene.centrePlacement.angle, 0);
    QCOMPARE(scene.centrePlacement.x, 0);
    QCOMPARE(scene.centrePlacement.depth, 0);
    QCOMPARE(scene.centrePlacement.blend, 256);
    QCOMPARE(scene.leftPlacements.size(), 8);
    QCOMPARE(scene.rightPlacements.size(), 8);
    const int blends[8] = { 256, 256, 256, 256, 256, 256, 128, 0 };
    for (int i = 0; i < 8; ++i) {
        const auto& left = scene.leftPlacements.at(i);
        const auto& right = scene.rightPlacements.at(i);
        QCOMPARE(left.slideIndex, 4 - i);
        QCOMPARE(right.slideIndex, 6 + i);
        QCOMPARE(left.angle, 199);
        QCOMPARE(right.angle, -199);
        QCOMPARE(left.x, -(scene.sideOffset + 40 * 1024 * i));
        QCOMPARE(right.x, scene.sideOffset + 40 * 1024 * i);
        QCOMPARE(left.depth, scene.sideDepth);
        QCOMPARE(right.depth, scene.sideDepth);
        QCOMPARE(left.blend, blends[i]);
        QCOMPARE(right.blend, blends[i]);
    }
}

void tst_NyCoverFlowScene::stepsOfAMove_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<int>>("changes");
    QTest::newRow("one right") << 5 << 6 << QList<int>{ 27 };
    QTest::newRow("two right") << 5 << 7 << QList<int>{ 3, 30 };
    QTest::newRow("ten right") << 5 << 15 << QList<int>{ 2, 4, 6, 8, 10, 12, 14, 16, 19, 46 };
    QTest::newRow("one left") << 5 << 4 << QList<int>{ 27 };
    QTest::newRow("two left") << 5 << 3 << QList<int>{ 3, 30 };
    QTest::newRow("ten left") << 15 << 5 << QList<int>{ 2, 4, 6, 8, 10, 12, 14, 16, 19, 46 };
}

// The step numbers on which the centre index changes: the row runs at about
// half a slide a step and brakes over the last slide.
void tst_NyCoverFlowScene::stepsOfAMove()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<int>, changes);

    NyCoverFlowScene scene;
    scene.recomputeGeometry();
    scene.centreIndex = from;
    scene.placeAtRest();
    NyCoverFlowMotion motion(&scene);
    motion.halt(from);

    motion.moveTo(to);
    QVERIFY(motion.isRunning());
    QCOMPARE(motion.direction(), to > from ? 1 : -1);
    QList<int> seen;
    int step = 0;
    // The 1000-step cap keeps a motion that never stops from hanging the test.
    while (motion.isRunning() && step < 1000) {
        const int before = scene.centreIndex;
        motion.advance();
        ++step;
        // Each change moves the centre by exactly one slide in the travel direction. For ten
        // slides, the first eight changes come two steps apart, then one after three steps, then
        // the last after 27.
        if (scene.centreIndex != before) {
            seen.append(step);
            QCOMPARE(scene.centreIndex, before + (to > from ? 1 : -1));
        }
    }
    QCOMPARE(seen, changes);
    QCOMPARE(scene.centreIndex, to);
    QCOMPARE(motion.direction(), 0);
    // Position counts 65536 per slide, so a move to slide 6 ends at 393216.
    QCOMPARE(motion.position(), to * 65536);
    // Ended at rest: the places are those of a row standing still.
    QCOMPARE(scene.centrePlacement.slideIndex, to);
    QCOMPARE(scene.centrePlacement.x, 0);
    QCOMPARE(scene.centrePlacement.angle, 0);
    QCOMPARE(scene.leftPlacements.at(6).blend, 128);
    QCOMPARE(scene.rightPlacements.at(7).blend, 0);
}

void tst_NyCoverFlowScene::redirectWhileRunning()
{
    NyCoverFlowScene scene;
    scene.recomputeGeometry();
    scene.centreIndex = 5;
    scene.placeAtRest();
    NyCoverFlowMotion motion(&scene);
    motion.halt(5);

    // After three steps toward 9 the first slide has passed, matching the "two right" row, whose
    // first change is at step 3.
    motion.moveTo(9);
    for (int i = 0; i < 3; ++i)
        motion.advance();
    QCOMPARE(scene.centreIndex, 6);
    // A new target only changes the target; the next step turns round.
    motion.moveTo(2);
    QCOMPARE(motion.target(), 2);
    // Direction still shows the old travel until advance turns it round.
    QCOMPARE(motion.direction(), 1);
    motion.advance();
    QCOMPARE(motion.direction(), -1);
    int steps = 0;
    while (motion.isRunning() && steps < 1000) {
        motion.advance();
        ++steps;
    }
    QCOMPARE(scene.centreIndex, 2);
}

void tst_NyCoverFlowScene::moveToCentreEndsAtOnce()
{
    NyCoverFlowScene scene;
    scene.recomputeGeometry();
    scene.centreIndex = 3;
    scene.placeAtRest();
    NyCoverFlowMotion motion(&scene);
    motion.halt(3);

    // A move to the slide already at the centre still starts running, and one advance ends it with
    // that slide at x 0.
    motion.moveTo(3);
    QVERIFY(motion.isRunning());
    motion.advance();
    QVERIFY(!motion.isRunning());
    QCOMPARE(scene.centreIndex, 3);
    QCOMPARE(scene.centrePlacement.x, 0);
}

void tst_NyCoverFlowScene::advanceNeedsARunningMotion()
{
    NyCoverFlowScene scene;
    scene.recomputeGeometry();
    scene.placeAtRest();
    NyCoverFlowMotion motion(&scene);
    // Without moveTo the motion is not running, and advance leaves the position at 0.
    motion.advance();
    QCOMPARE(motion.position(), 0);

    // A motion with no scene records its target but never starts running.
    NyCoverFlowMotion unattached;
    unattached.moveTo(4);
    QVERIFY(!unattached.isRunning());
    QCOMPARE(unattached.target(), 4);
    unattached.advance();
    QCOMPARE(unattached.position(), 0);
}

// Half-way through a move to the right the centre slide turns away to the
// left, the slide coming in turns towards the viewer, and the outermost
// places fade.
void tst_NyCoverFlowScene::placesDuringAStep()
{
    NyCoverFlowScene scene;
    scene.recomputeGeometry();
    scene.centreIndex = 5;
    scene.placeAtRest();
    NyCoverFlowMotion motion(&scene);
    motion.halt(5);
    motion.moveTo(7);
    // Two steps toward 7 leave the centre at 5, because the first change comes at step 3.
    motion.advance();
    motion.advance();
    QCOMPARE(scene.centreIndex, 5);
    // frac is the part of a slide already travelled, out of 65536, and ftick rescales it to 1024
    // so it can feed flowMul.
    const int frac = motion.position() & 65535;
    QVERIFY(frac > 0);
    const int ftick = (frac * 1024) >> 16;
    // The centre slide turns and moves out in proportion to frac: at frac 32768, ftick is 512, so
    // it would be at angle 99 and x -sideOffset/2.
    QCOMPARE(scene.centrePlacement.angle, (frac * 199) >> 16);
    QCOMPARE(scene.centrePlacement.x, -flowMul(scene.sideOffset, ftick));
    QCOMPARE(scene.centrePlacement.depth, flowMul(scene.sideDepth, ftick));
    const int rest = 65536 - frac;
    // The incoming slide right of the centre uses the remaining fraction, so it reaches angle 0
    // and x 0 just as the step completes.
    QCOMPARE(scene.rightPlacements.at(0).angle, (-(rest * 199)) >> 16);
    QCOMPARE(scene.rightPlacements.at(0).x, flowMul(scene.sideOffset, (rest * 1024) >> 16));
    // Side slides keep their angle and shift by 40·ftick, which is one spacing over a full step.
    QCOMPARE(scene.leftPlacements.at(3).x, -(scene.sideOffset + 40 * 3 * 1024 + 40 * ftick));
    // half runs from 0 to 127 over a step, and the outer blends move by it so the left edge fades
    // out while the right edge fades in.
    const int half = (frac >> 8) / 2;
    QCOMPARE(scene.leftPlacements.at(7).blend, 0);
    QCOMPARE(scene.leftPlacements.at(6).blend, 128 - half);
    QCOMPARE(scene.leftPlacements.at(5).blend, 256 - half);
    QCOMPARE(scene.rightPlacements.at(7).blend, half);
    QCOMPARE(scene.rightPlacements.at(6).blend, 128 + half);
    QCOMPARE(scene.rightPlacements.at(5).blend, 256);
    QCOMPARE(scene.rightPlacements.at(4).blend, 256);
}

NY_TEST_MAIN(tst_NyCoverFlowScene)
#include "tst_NyCoverFlowScene.moc"
