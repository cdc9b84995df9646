/*
 * Tests NyCoverFlow, a widget that shows a row of picture slides around a centre slide and moves
 * between them on a timer. preparePixmap turns a picture file into a square that is kept per file.
 * Slides are added, inserted, removed and replaced by index, and an optional overlay widget sits
 * over the row. Navigation by key, mouse or showSlide starts a motion that emits
 * centerIndexChanged once and finalIndexChanged when it stops. The helper step calls the motion's
 * timer slot directly, so the tests count ticks and never wait the timer's 30 ms; only the show
 * timer and the picture reload are awaited in real time.
 */
#include "NyTestSupport.h"

#include "contacts/coverflow/NyCoverFlow.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>

#include <memory>

namespace {

QString writePicture(const QString& name, const QSize& size, const QColor& colour)
{
    // Pictures go to a "pictures" folder under the working folder, made when missing.
    QDir().mkpath(QStringLiteral("pictures"));
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = QStringLiteral("pictures/") + name + QStringLiteral(".png");
    // The path, or an empty string if the PNG could not be written.
    return image.save(path, "PNG") ? path : QString();
}

// A face-like picture: a coloured disc on a tinted field, with a number.
QString writePortrait(int i)
{
    QDir().mkpath(QStringLiteral("pictures"));
    QImage image(96, 96, QImage::Format_RGB32);
    // Hues step by 47 degrees, so neighbouring portraits differ; the figure below uses the
    // opposite hue (+180).
    const QColor field = QColor::fromHsv((i * 47) % 360, 90, 230);
    image.fill(field);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromHsv((i * 47 + 180) % 360, 200, 160));
    painter.drawEllipse(QRect(28, 14, 40, 40));
    painter.drawRoundedRect(QRect(16, 58, 64, 50), 20, 20);
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("Arial"), 14, QFont::Bold));
    painter.drawText(QRect(0, 0, 92, 24), Qt::AlignRight | Qt::AlignTop, QString::number(i));
    painter.end();
    const QString path = QStringLiteral("pictures/portrait%1.png").arg(i);
    return image.save(path, "PNG") ? path : QString();
}

// One tick of the motion's 30-ms timer, run at once so that steps can be
// counted.
void step(NyCoverFlow& flow)
{
    // Invoked by name with a direct connection, so exactly one tick runs now and the 30-ms timer
    // is never awaited.
    QMetaObject::invokeMethod(&flow, "updateAnimation", Qt::DirectConnection);
}

// Steps until the motion stops; returns the number of steps.
int stepToRest(NyCoverFlow& flow)
{
    int steps = 0;
    // Capped at 1000 steps, so a motion that never stops ends the loop.
    while (flow.isMoving() && steps < 1000) {
        step(flow);
        ++steps;
    }
    return steps;
}

std::unique_ptr<NyCoverFlow> flowWith(int slides, const QSize& size = QSize(400, 300))
{
    auto flow = std::make_unique<NyCoverFlow>();
    flow->resize(size);
    // Every slide shows the same grey file, so the flow prepares one shared square for them.
    const QString path = writePicture(QStringLiteral("grey"), QSize(20, 20), Qt::gray);
    for (int i = 0; i < slides; ++i)
        flow->addSlide(path);
    return flow;
}

QRgb centrePixel(NyCoverFlow& flow)
{
    // Samples the middle column a third of the way down.
    return flow.grab().toImage().pixel(flow.width() / 2, flow.height() / 3);
}

QWidget* overlayOf(QWidget& content)
{
    // The flow places the content in an overlay widget, which is the content's parent.
    return content.parentWidget();
}

}

class tst_NyCoverFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void squarePicture_data();
    void squarePicture();
    void oversizedPicture_data();
    void oversizedPicture();
    void unreadablePicture();
    void preparedOncePerFile();
    void properties();
    void insertKeepsTheCentre();
    void insertDuringAMotion();
    void insertIntoAnEmptyFlow();
    void removeSlide_data();
    void removeSlide();
    void setCenterIndexLimits();
    void showNextSignals();
    void showSlideAnnouncesOnce();
    void showSlideOfTheCentre();
    void showTimerSettlesTheJump();
    void pressingRightTwice();
    void keys_data();
    void keys();
    void mousePress();
    void resizePlacesSlidesAndOverlay_data();
    void resizePlacesSlidesAndOverlay();
    void resizeDuringANavigation();
    void emptiedDuringAMotion();
    void newPictureShownAfterTheCacheDrop();
    void edgeBands();
    void pictures();
};

// Rows give the picture's size and where it must sit in the square: centred across, e.g. x from 20
// in a 100 square, and at the bottom, e.g. y from 40.
void tst_NyCoverFlow::squarePicture_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("offset");
    QTest::newRow("wide") << QSize(100, 60) << QPoint(0, 40);
    QTest::newRow("tall") << QSize(60, 100) << QPoint(20, 0);
    QTest::newRow("one narrower") << QSize(61, 62) << QPoint(1, 0);
    // A gap of 1 pixel, (62 − 61), puts the picture at x = 1; a gap of 2 also gives x = 1.
    QTest::newRow("two narrower") << QSize(60, 62) << QPoint(1, 0);
    QTest::newRow("square") << QSize(50, 50) << QPoint(0, 0);
}

void tst_NyCoverFlow::squarePicture()
{
    QFETCH(QSize, size);
    QFETCH(QPoint, offset);
    NyCoverFlow flow;
    const QString path =
        writePicture(QStringLiteral("red%1x%2").arg(size.width()).arg(size.height()), size, Qt::red);
    const QImage square = flow.preparePixmap(path).toImage();
    const int side = qMax(size.width(), size.height());
    QCOMPARE(square.size(), QSize(side, side));
    const QRect picture(offset, size);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const QRgb expected = picture.contains(x, y) ? qRgb(255, 0, 0) : qRgb(255, 255, 255);
            // The alpha bits are forced on, so only the colour is compared: red inside the
            // picture, white around it.
            if ((square.pixel(x, y) | 0xff000000u) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2: %3").arg(x).arg(y).arg(square.pixel(x, y), 0, 16)));
        }
    }
}

// Another person's picture of an extreme shape gives a square of at most
// 1024 pixels a side, not one as long as its longest side.
void tst_NyCoverFlow::oversizedPicture_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("picture");
    // 1 × 20000 is scaled to at most 1024 pixels a side, keeping its shape: 1 × 1024 in a 1024
    // square.
    QTest::newRow("a thread") << QSize(1, 20000) << QSize(1, 1024);
    // 6000 × 3 scaled to a width of 1024 gives 1 pixel of height.
    QTest::newRow("a band") << QSize(6000, 3) << QSize(1024, 1);
    QTest::newRow("large") << QSize(2048, 1536) << QSize(1024, 768);
    QTest::newRow("just fits") << QSize(1024, 10) << QSize(1024, 10);
}

void tst_NyCoverFlow::oversizedPicture()
{
    QFETCH(QSize, size);
    QFETCH(QSize, picture);
    NyCoverFlow flow;
    const QString path =
        writePicture(QStringLiteral("long%1x%2").arg(size.width()).arg(size.height()), size, Qt::red);
    const QImage square = flow.preparePixmap(path).toImage();
    const int side = qMax(picture.width(), picture.height());
    QCOMPARE(square.size(), QSize(side, side));
    int red = 0;
    for (int x = 0; x < square.width(); ++x)
        red += (square.pixel(x, square.height() - 1) | 0xff000000u) == qRgb(255, 0, 0);
    QCOMPARE(red, picture.width());
}

// A picture that cannot be loaded gives a slide drawn with the placeholder.
void tst_NyCoverFlow::unreadablePicture()
{
    NyCoverFlow flow;
    // A missing file gives a null pixmap from preparePixmap.
    QVERIFY(flow.preparePixmap(QStringLiteral("pictures/none.png")).isNull());
    flow.resize(400, 300);
    // Reflection 0, so only the slide itself is drawn.
    flow.setReflectionEffect(0);
    flow.addSlide(QStringLiteral("pictures/none.png"));
    QCOMPARE(flow.slideCount(), 1);
    const QImage shot = flow.grab().toImage();
    // The placeholder's frame, on the slide's left edge, and its gradient.
    QCOMPARE(shot.pixel(127, 150), qRgb(64, 64, 64));
    QVERIFY(qRed(shot.pixel(135, 60)) < 40);
    QVERIFY(qRed(shot.pixel(265, 190)) > 215);
}

// Slides of one file share one prepared square; a file written anew is
// prepared anew.
void tst_NyCoverFlow::preparedOncePerFile()
{
    NyCoverFlow flow;
    const QString path = writePicture(QStringLiteral("rewritten"), QSize(30, 20), Qt::red);
    const QPixmap first = flow.preparePixmap(path);
    // The same file gives back the pixmap with the same cache key, not a second copy.
    QCOMPARE(flow.preparePixmap(path).cacheKey(), first.cacheKey());

    QVERIFY(!writePicture(QStringLiteral("rewritten"), QSize(30, 20), Qt::blue).isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // The file's time is set 5 seconds ahead, so the rewrite is seen as newer than the prepared
    // square.
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    file.close();
    const QImage again = flow.preparePixmap(path).toImage();
    // The 30 × 20 picture lies in rows 10 to 29 of its 30 square, so (15, 25) is inside it and now
    // blue.
    QCOMPARE(again.pixelColor(15, 25), QColor(Qt::blue));
}

void tst_NyCoverFlow::properties()
{
    NyCoverFlow flow;
    QCOMPARE(flow.slideCount(), 0);
    // The defaults: 150 × 200 slides, reflection 2 and a transparent background.
    QCOMPARE(flow.slideSize(), QSize(150, 200));
    QCOMPARE(flow.reflectionEffect(), 2);
    QCOMPARE(flow.backgroundColor(), QColor(0, 0, 0, 0));
    QCOMPARE(flow.centerIndex(), 0);
    QVERIFY(!flow.isMoving());
    // The widget is marked to paint every pixel itself, although its default background is
    // transparent.
    QVERIFY(flow.testAttribute(Qt::WA_OpaquePaintEvent));
    QVERIFY(flow.testAttribute(Qt::WA_NoSystemBackground));
    QVERIFY(flow.testAttribute(Qt::WA_StaticContents));

    flow.setProperty("backgroundColor", QColor(10, 20, 30));
    QCOMPARE(flow.backgroundColor(), QColor(10, 20, 30));
    flow.setProperty("slideSize", QSize(80, 90));
    QCOMPARE(flow.property("slideSize").toSize(), QSize(80, 90));
    flow.setReflectionEffect(1);
    QCOMPARE(flow.reflectionEffect(), 1);

    flow.resize(200, 100);
    // Empty paths give placeholder slides.
    flow.addSlide(QString());
    flow.addSlide(QString());
    QCOMPARE(flow.property("slideCount").toInt(), 2);
    QVERIFY(flow.setProperty("centerIndex", 1));
    QCOMPARE(flow.centerIndex(), 1);
    const QImage shot = flow.grab().toImage();
    // The top row, above the slides, shows the background colour.
    QCOMPARE(shot.pixel(100, 5), qRgb(10, 20, 30));
}

void tst_NyCoverFlow::insertKeepsTheCentre()
{
    auto flow = flowWith(5);
    const QString path = writePicture(QStringLiteral("blue"), QSize(20, 20), Qt::blue);
    // Centre 2 of 5 slides.
    flow->setCenterIndex(2);
    QSignalSpy centre(flow.get(), &NyCoverFlow::centerIndexChanged);
    QSignalSpy final(flow.get(), &NyCoverFlow::finalIndexChanged);

    // An insert at or before the centre moves the centre index with its slide: 2 becomes 3, then 4
    // after the insert at 0.
    flow->insertSlide(2, path);
    QCOMPARE(flow->centerIndex(), 3);
    flow->insertSlide(0, path);
    QCOMPARE(flow->centerIndex(), 4);
    // An insert after the centre, or an add, leaves it at 4.
    flow->insertSlide(5, path);
    QCOMPARE(flow->centerIndex(), 4);
    flow->addSlide(path);
    QCOMPARE(flow->centerIndex(), 4);
    QCOMPARE(flow->slideCount(), 9);
    // Past the end: appended.
    flow->insertSlide(50, path);
    QCOMPARE(flow->slideCount(), 10);
    QCOMPARE(flow->centerIndex(), 4);
    QVERIFY(!flow->isMoving());
    // Inserts start no motion and emit no signal.
    QCOMPARE(centre.count(), 0);
    QCOMPARE(final.count(), 0);
}

void tst_NyCoverFlow::insertDuringAMotion()
{
    auto flow = flowWith(5);
    flow->setCenterIndex(2);
    flow->showNext();
    QVERIFY(flow->isMoving());
    // During a motion the centre index is not moved by an insert before it; it stays 2.
    flow->insertSlide(0, QString());
    QCOMPARE(flow->centerIndex(), 2);
    QCOMPARE(flow->slideCount(), 6);
}

void tst_NyCoverFlow::insertIntoAnEmptyFlow()
{
    NyCoverFlow flow;
    flow.resize(400, 300);
    QLabel bar(QStringLiteral("Title bar"));
    flow.setLayout(bar);
    flow.show();
    // The overlay is shown while the flow has a slide.
    QVERIFY(overlayOf(bar)->isVisible());
    flow.addSlide(QString());
    flow.removeSlide(0);
    // With the last slide removed the overlay is hidden.
    QVERIFY(!overlayOf(bar)->isVisible());
    QCOMPARE(flow.slideCount(), 0);

    flow.insertSlide(0, QString());
    QCOMPARE(flow.centerIndex(), 0);
    QVERIFY(overlayOf(bar)->isVisible());
    // The content is placed in an overlay whose parent is the flow.
    QCOMPARE(bar.parentWidget()->parentWidget(), &flow);

    // Clearing the overlay leaves its former content alone.
    flow.clearLayout();
    // clearLayout leaves the content widget itself in place.
    QCOMPARE(bar.text(), QStringLiteral("Title bar"));
}

void tst_NyCoverFlow::removeSlide_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("centre");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("centreAfter");
    QTest::addColumn<int>("countAfter");
    // Removing a slide left of the centre moves the centre index down by one, 3 to 2.
    QTest::newRow("left of the centre") << 5 << 3 << 1 << 2 << 4;
    // Removing the centre slide keeps index 3, now the next slide.
    QTest::newRow("the centre") << 5 << 3 << 3 << 3 << 4;
    QTest::newRow("right of the centre") << 5 << 3 << 4 << 3 << 4;
    // Removing the centred last slide sends the centre to 0.
    QTest::newRow("the centred last slide") << 5 << 4 << 4 << 0 << 4;
    QTest::newRow("the only slide") << 1 << 0 << 0 << 0 << 0;
    // Index 5 of 5 slides is out of range: nothing is removed.
    QTest::newRow("no such slide") << 5 << 3 << 5 << 3 << 5;
}

void tst_NyCoverFlow::removeSlide()
{
    QFETCH(int, count);
    QFETCH(int, centre);
    QFETCH(int, removed);
    QFETCH(int, centreAfter);
    QFETCH(int, countAfter);
    auto flow = flowWith(count);
    flow->setCenterIndex(centre);
    QCOMPARE(flow->centerIndex(), centre);
    // removeSlide takes an unsigned index.
    flow->removeSlide(uint(removed));
    QCOMPARE(flow->slideCount(), countAfter);
    QCOMPARE(flow->centerIndex(), centreAfter);
    QVERIFY(!flow->isMoving());
}

void tst_NyCoverFlow::setCenterIndexLimits()
{
    auto flow = flowWith(4);
    QSignalSpy centre(flow.get(), &NyCoverFlow::centerIndexChanged);
    flow->setCenterIndex(9);
    // Out-of-range centres are clamped: 9 of 4 slides gives 3, and −5 gives 0.
    QCOMPARE(flow->centerIndex(), 3);
    flow->setCenterIndex(-5);
    QCOMPARE(flow->centerIndex(), 0);
    flow->clear();
    QCOMPARE(flow->slideCount(), 0);
    flow->setCenterIndex(2);
    // With no slides the centre stays 0.
    QCOMPARE(flow->centerIndex(), 0);
    // setCenterIndex emits no centerIndexChanged.
    QCOMPARE(centre.count(), 0);
}

// One slide right: the new centre is announced on the first step, the
// motion stops on the 27th with the final index.
void tst_NyCoverFlow::showNextSignals()
{
    auto flow = flowWith(6);
    flow->setCenterIndex(2);
    QSignalSpy centre(flow.get(), &NyCoverFlow::centerIndexChanged);
    QSignalSpy final(flow.get(), &NyCoverFlow::finalIndexChanged);

    flow->showNext();
    QVERIFY(flow->isMoving());
    step(*flow);
    QCOMPARE(centre.count(), 1);
    // The new centre 3 is announced on the first step while centerIndex still reads 2.
    QCOMPARE(centre.at(0).at(0).toInt(), 3);
    QCOMPARE(flow->centerIndex(), 2);
    // Steps 2 to 26; the motion is still running after the 26th.
    for (int i = 2; i < 27; ++i)
        step(*flow);
    QVERIFY(flow->isMoving());
    QCOMPARE(final.count(), 0);
    // The 27th step ends the motion and emits finalIndexChanged.
    step(*flow);
    QVERIFY(!flow->isMoving());
    QCOMPARE(flow->centerIndex(), 3);
    QCOMPARE(final.count(), 1);
    QCOMPARE(final.at(0).at(0).toInt(), 3);
    QCOMPARE(centre.count(), 1);

    // One slide left, the mirror.
    flow->showPrevious();
    QCOMPARE(stepToRest(*flow), 27);
    QCOMPARE(centre.count(), 2);
    QCOMPARE(centre.at(1).at(0).toInt(), 2);
    QCOMPARE(final.count(), 2);
    QCOMPARE(final.at(1).at(0).toInt(), 2);
}

void tst_NyCoverFlow::showSlideAnnouncesOnce()
{
    auto flow = flowWith(20);
    flow->setCenterIndex(2);
    QSignalSpy centre(flow.get(), &NyCoverFlow::centerIndexChanged);
    QSignalSpy final(flow.get(), &NyCoverFlow::finalIndexChanged);

    flow->showSlide(12);
    int steps = 0;
    int announcedAtCentre = -1;
    while (flow->isMoving() && steps < 1000) {
        step(*flow);
        ++steps;
        if (centre.count() == 1 && announcedAtCentre < 0)
            announcedAtCentre = flow->centerIndex();
    }
    // From 2 to 12 takes 46 steps.
    QCOMPARE(steps, 46);
    // The new centre is announced once, with 12, while the flow's centre is 11, one slide short of
    // it.
    QCOMPARE(announcedAtCentre, 11);
    QCOMPARE(centre.count(), 1);
    QCOMPARE(centre.at(0).at(0).toInt(), 12);
    QCOMPARE(final.count(), 1);
    QCOMPARE(final.at(0).at(0).toInt(), 12);
}

void tst_NyCoverFlow::showSlideOfTheCentre()
{
    auto flow = flowWith(5);
    flow->setCenterIndex(2);
    QSignalSpy centre(flow.get(), &NyCoverFlow::centerIndexChanged);
    QSignalSpy final(flow.get(), &NyCoverFlow::finalIndexChanged);
    // showSlide on the centre itself or out of range (5 of 5, −1) starts nothing.
    flow->showSlide(2);
    flow->showSlide(5);
    flow->showSlide(-1);
    QVERIFY(!flow->isMoving());
    // Waits so that any timer that had started would have fired.
    QTest::qWait(100);
    QCOMPARE(centre.count(), 0);
    QCOMPARE(final.count(), 0);
    QCOMPARE(flow->centerIndex(), 2);
}

// A jump that the animation does not finish in 3 seconds is settled by the
// show timer.
void tst_NyCoverFlow::showTimerSettlesTheJump()
{
    auto flow = flowWith(30);
    flow->setCenterIndex(1);
    QSignalSpy final(flow.get(), &NyCoverFlow::finalIndexChanged);
    flow->showSlide(25);
    // The motion is cut short before it gets anywhere.
    flow->setCenterIndex(5);
    QVERIFY(!flow->isMoving());
    // The show timer settles the jump in under 4 seconds, at the asked index 25.
    QVERIFY(final.wait(4000));
    QCOMPARE(final.count(), 1);
    QCOMPARE(final.at(0).at(0).toInt(), 25);
    QCOMPARE(flow->centerIndex(), 25);
}

void tst_NyCoverFlow::pressingRightTwice()
{
    auto flow = flowWith(10);
    flow->setCenterIndex(3);
    QSignalSpy final(flow.get(), &NyCoverFlow::finalIndexChanged);
    flow->showNext();
    step(*flow);
    // A second press during a motion moves the target one more slide: 3 becomes 5, with one final
    // signal.
    flow->showNext();
    stepToRest(*flow);
    QCOMPARE(flow->centerIndex(), 5);
    QCOMPARE(final.count(), 1);
    QCOMPARE(final.at(0).at(0).toInt(), 5);

    // Near the end the second press stops at the last slide.
    flow->setCenterIndex(8);
    flow->showNext();
    step(*flow);
    flow->showNext();
    stepToRest(*flow);
    // From 8 of 10 the second press is clamped at the last slide, 9.
    QCOMPARE(flow->centerIndex(), 9);
    QCOMPARE(final.last().at(0).toInt(), 9);
}

void tst_NyCoverFlow::keys_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("centre");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("end");
    const int ctrl = int(Qt::ControlModifier);
    const int none = int(Qt::NoModifier);
    // Ctrl+Left jumps to slide 0 only from index 10 or more; from 9 nothing moves.
    QTest::newRow("ctrl left below 10") << 30 << 9 << int(Qt::Key_Left) << ctrl << 9;
    QTest::newRow("ctrl left from 10") << 30 << 10 << int(Qt::Key_Left) << ctrl << 0;
    QTest::newRow("ctrl left, fewer than 10 slides") << 8 << 7 << int(Qt::Key_Left) << ctrl << 7;
    // Ctrl+Right jumps to the last slide only with 10 or more slides to its right: from 19 of 30
    // it goes to 29, from 20 nothing moves.
    QTest::newRow("ctrl right, 9 to the right") << 30 << 20 << int(Qt::Key_Right) << ctrl << 20;
    QTest::newRow("ctrl right, 10 to the right") << 30 << 19 << int(Qt::Key_Right) << ctrl << 29;
    QTest::newRow("left on the first") << 5 << 0 << int(Qt::Key_Left) << none << 0;
    QTest::newRow("right on the last") << 5 << 4 << int(Qt::Key_Right) << none << 4;
    QTest::newRow("left") << 5 << 2 << int(Qt::Key_Left) << none << 1;
    QTest::newRow("right") << 5 << 2 << int(Qt::Key_Right) << none << 3;
    // Shift is ignored; with Ctrl it still moves one slide.
    QTest::newRow("shift right moves one") << 5 << 2 << int(Qt::Key_Right) << int(Qt::ShiftModifier) << 3;
    QTest::newRow("ctrl shift right moves one") << 30 << 2 << int(Qt::Key_Right)
                                                << int(Qt::ControlModifier | Qt::ShiftModifier) << 3;
}

void tst_NyCoverFlow::keys()
{
    QFETCH(int, count);
    QFETCH(int, centre);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, end);
    auto flow = flowWith(count);
    flow->setCenterIndex(centre);
    QSignalSpy final(flow.get(), &NyCoverFlow::finalIndexChanged);
    QTest::keyClick(flow.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The flow moves only when the key changes the end slide.
    QCOMPARE(flow->isMoving(), end != centre);
    stepToRest(*flow);
    QCOMPARE(flow->centerIndex(), end);
    QCOMPARE(final.count(), end != centre ? 1 : 0);

    // Other keys are left to the parent.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(flow.get(), &other);
    // Up is not accepted, so it goes on to the parent.
    QVERIFY(!other.isAccepted());
}

void tst_NyCoverFlow::mousePress()
{
    auto flow = flowWith(5, QSize(400, 300));
    flow->setCenterIndex(2);
    // 400 wide, so x = 201 is right of the middle and moves to the next slide.
    QTest::mousePress(flow.get(), Qt::LeftButton, Qt::NoModifier, QPoint(201, 100));
    stepToRest(*flow);
    QCOMPARE(flow->centerIndex(), 3);
    // x = 200 is not right of the middle and moves back one.
    QTest::mousePress(flow.get(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 100));
    stepToRest(*flow);
    QCOMPARE(flow->centerIndex(), 2);
}

void tst_NyCoverFlow::resizePlacesSlidesAndOverlay_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("slide");
    QTest::addColumn<int>("overlayY");
    // The slide side is half the height, rounded down: 300 gives 150 and 301 gives 150.
    QTest::newRow("300 high") << QSize(400, 300) << QSize(150, 150) << 249;
    QTest::newRow("600 high") << QSize(800, 600) << QSize(300, 300) << 499;
    QTest::newRow("100 high") << QSize(300, 100) << QSize(50, 50) << 83;
    QTest::newRow("301 high") << QSize(400, 301) << QSize(150, 150) << 250;
}

void tst_NyCoverFlow::resizePlacesSlidesAndOverlay()
{
    QFETCH(QSize, size);
    QFETCH(QSize, slide);
    QFETCH(int, overlayY);
    NyCoverFlow flow;
    QLabel bar(QStringLiteral("A title bar for the flow"));
    flow.setLayout(bar);
    flow.addSlide(QString());
    flow.resize(size);
    flow.show();
    QCOMPARE(flow.slideSize(), slide);
    QWidget* overlay = overlayOf(bar);
    const QSize hint = overlay->sizeHint();
    // The overlay takes its size hint, at most the flow's size less 10 each way.
    QCOMPARE(overlay->size(), QSize(qMin(hint.width(), size.width() - 10), qMin(hint.height(), size.height() - 10)));
    // Centred across: half the width less half the overlay's width.
    QCOMPARE(overlay->pos(), QPoint(size.width() / 2 - overlay->width() / 2, overlayY));
    QVERIFY(bar.isVisible());

    // Narrower than the content: the overlay shrinks to the width less 10.
    flow.resize(60, size.height());
    // 60 wide: overlay width 60 − 10 = 50 and x = 60 / 2 − 50 / 2 = 5.
    QCOMPARE(overlay->width(), 50);
    QCOMPARE(overlay->x(), 30 - 25);
}

// A resize during a navigation ends the motion on the slide then in the
// centre; a navigation by showNext then ends without a final index.
void tst_NyCoverFlow::resizeDuringANavigation()
{
    auto flow = flowWith(10);
    flow->setCenterIndex(2);
    QSignalSpy centre(flow.get(), &NyCoverFlow::centerIndexChanged);
    QSignalSpy final(flow.get(), &NyCoverFlow::finalIndexChanged);
    flow->show();
    // The first show's resize settles the row in one step.
    QCOMPARE(stepToRest(*flow), 1);
    QCOMPARE(centre.count(), 0);
    flow->showNext();
    step(*flow);
    step(*flow);
    // After two steps the next centre has been announced.
    QCOMPARE(centre.count(), 1);
    flow->resize(500, 200);
    // 200 high gives a 100 square slide.
    QCOMPARE(flow->slideSize(), QSize(100, 100));
    stepToRest(*flow);
    // The motion ends on the slide then in the centre, 2, with no second announcement and no final
    // index.
    QCOMPARE(flow->centerIndex(), 2);
    QCOMPARE(centre.count(), 1);
    QCOMPARE(final.count(), 0);
}

// With every slide gone in the middle of a motion no index is signalled and
// navigation moves nothing.
void tst_NyCoverFlow::emptiedDuringAMotion()
{
    auto flow = flowWith(3);
    flow->setCenterIndex(1);
    QSignalSpy centre(flow.get(), &NyCoverFlow::centerIndexChanged);
    QSignalSpy final(flow.get(), &NyCoverFlow::finalIndexChanged);
    flow->showSlide(2);
    step(*flow);
    flow->removeSlide(2);
    flow->removeSlide(0);
    flow->removeSlide(0);
    QCOMPARE(flow->slideCount(), 0);
    flow->showNext();
    flow->showPrevious();
    stepToRest(*flow);
    QVERIFY(!flow->isMoving());
    // Waits past the show timer, so a final index, if one came, would be seen.
    QTest::qWait(3200);
    for (const auto& signal : centre)
        QVERIFY(signal.at(0).toInt() >= 0);
    QCOMPARE(final.count(), 0);

    // Shrinking under a running motion keeps its end inside the list.
    auto longer = flowWith(8);
    QSignalSpy longerFinal(longer.get(), &NyCoverFlow::finalIndexChanged);
    longer->setCenterIndex(1);
    longer->showSlide(7);
    step(*longer);
    longer->removeSlide(7);
    longer->removeSlide(6);
    stepToRest(*longer);
    // With 7 and 6 gone the end moves to the last slide, 5, and finalIndexChanged reports 5.
    QCOMPARE(longer->centerIndex(), 5);
    QCOMPARE(longerFinal.count(), 1);
    QCOMPARE(longerFinal.at(0).at(0).toInt(), 5);
}

void tst_NyCoverFlow::newPictureShownAfterTheCacheDrop()
{
    NyCoverFlow flow;
    flow.resize(400, 300);
    flow.addSlide(writePicture(QStringLiteral("red"), QSize(40, 40), Qt::red));
    flow.show();
    QTRY_COMPARE(centrePixel(flow), qRgb(255, 0, 0));

    flow.setSlide(0, writePicture(QStringLiteral("blue"), QSize(40, 40), Qt::blue));
    // Indexes 3 and −1 are out of range for one slide and change nothing.
    flow.setSlide(3, writePicture(QStringLiteral("green"), QSize(40, 40), Qt::green));
    flow.setSlide(-1, writePicture(QStringLiteral("green"), QSize(40, 40), Qt::green));
    flow.render();
    // Right after setSlide the old picture is still drawn.
    QCOMPARE(centrePixel(flow), qRgb(255, 0, 0));
    // The new picture appears within 3 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(centrePixel(flow), qRgb(0, 0, 255), 3000);

    // An unreadable picture leaves the old one.
    flow.setSlide(0, QStringLiteral("pictures/none.png"));
    // After 1.3 seconds the unreadable file still leaves the blue picture.
    QTest::qWait(1300);
    QCOMPARE(centrePixel(flow), qRgb(0, 0, 255));
}

void tst_NyCoverFlow::edgeBands()
{
    auto flow = flowWith(1, QSize(800, 400));
    const QColor background(200, 40, 40);
    flow->setBackgroundColor(background);
    flow->setReflectionEffect(0);
    QTest::qWait(10);
    const QImage shot = flow->grab().toImage();
    // The first and last columns are drawn in the background colour.
    QCOMPARE(shot.pixel(0, 200), background.rgb());
    QCOMPARE(shot.pixel(799, 200), background.rgb());
    // The centre slide's grey is untouched away from the bands.
    QCOMPARE(shot.pixel(400, 150), QColor(Qt::gray).rgb());
}

// Pictures of the flow for a person to look at: at rest and in the middle
// of a move to the right.
void tst_NyCoverFlow::pictures()
{
    NyCoverFlow flow;
    flow.resize(800, 400);
    flow.setBackgroundColor(QColor(24, 28, 36));
    for (int i = 0; i < 30; ++i)
        flow.addSlide(writePortrait(i));
    flow.setCenterIndex(12);
    flow.show();
    QTest::qWait(50);
    const QImage rest = flow.grab().toImage();
    QVERIFY(rest.save(NyTest::outputFolder() + QStringLiteral("/coverflow-rest.png")));

    flow.showSlide(15);
    for (int i = 0; i < 5; ++i)
        step(flow);
    flow.render();
    const QImage moving = flow.grab().toImage();
    QVERIFY(moving.save(NyTest::outputFolder() + QStringLiteral("/coverflow-moving.png")));
    // After five steps of the move the image differs from the one at rest.
    QVERIFY(moving != rest);

    flow.setReflectionEffect(1);
    // The moving flow is brought to rest, with reflection 1, for the third picture.
    stepToRest(flow);
    flow.render();
    QVERIFY(flow.grab().toImage().save(NyTest::outputFolder() + QStringLiteral("/coverflow-plain.png")));
}

// Builds the test's main function, which runs the slots in order.
NY_TEST_MAIN(tst_NyCoverFlow)
#include "tst_NyCoverFlow.moc"
