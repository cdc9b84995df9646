/*
 * Checks the software renderer that draws a NyCoverFlowScene into a frame the size of its widget.
 * Each slide picture is turned into a surface stored a quarter turn round, with one row per slide
 * column and twice the slide height in positions. Each surface holds background, then picture,
 * then reflection. Surfaces are cached by index for the item they were made from, at most 100 at a
 * time. A new background or reflection setting drops them at the next frame. The Stage helper
 * builds scene, widget and renderer in the order the renderer needs, and the tests move from
 * slopes and colour mixing through surface layout and caching to drawn frames and fixed digests.
 */
#include "NyTestSupport.h"

#include "contacts/coverflow/NyCoverFlowMotion.h"
#include "contacts/coverflow/NyCoverFlowScene.h"
#include "contacts/coverflow/NyCoverFlowSoftwareRenderer.h"
#include "look/NyPictureItem.h"

#include <QCryptographicHash>
#include <QImage>
#include <QPixmap>

namespace {

// A picture whose every pixel tells its place and the seed apart.
QImage patternPicture(int w, int h, int seed)
{
    // Each channel mixes x, y or x·y with the seed and wraps to 0–255.
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 7 + seed * 40) & 255, (y * 5 + seed * 13) & 255, (x * y + seed * 29) & 255));
    return image;
}

QImage plainPicture(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

NyPictureItem* itemOf(const QImage& picture)
{
    return new NyPictureItem(QPixmap::fromImage(picture), QSize(0, 0), Qt::KeepAspectRatio, true, false);
}

NyPictureItem* emptyItem()
{
    // A null pixmap gives an item with no picture, which the renderer draws as a placeholder.
    return new NyPictureItem(QPixmap(), QSize(0, 0), Qt::KeepAspectRatio, true, false);
}

QRgb at(const QImage& surface, int slideColumn, int position)
{
    // Surfaces are stored turned: the image row is the slide column, and the image x is the
    // position along it.
    return surface.pixel(position, slideColumn);
}

// A renderer drawing a scene for a widget of the given size (never shown).
struct Stage {
    explicit Stage(const QSize& size)
    {
        // Geometry and rest places are set before the renderer sees the scene, and init runs only
        // after both scene and widget are attached.
        widget.resize(size);
        scene.recomputeGeometry();
        scene.placeAtRest();
        renderer.setScene(&scene);
        renderer.setWidget(&widget);
        renderer.init();
    }
    QWidget widget;
    NyCoverFlowScene scene;
    NyCoverFlowSoftwareRenderer renderer;
};

// Counts the columns that hold the colour at least once; the break stops each column at its first
// hit.
int columnsHolding(const QImage& frame, QRgb colour)
{
    int count = 0;
    for (int x = 0; x < frame.width(); ++x) {
        for (int y = 0; y < frame.height(); ++y) {
            if (frame.pixel(x, y) == colour) {
                ++count;
                break;
            }
        }
    }
    return count;
}

}

class tst_NyCoverFlowSoftwareRenderer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void columnSlopes_data();
    void columnSlopes();
    void mixColor_data();
    void mixColor();
    void surfaceLayout_data();
    void surfaceLayout();
    void blurredReflectionKeepsThePicture();
    void placeholder();
    void coloursDropTheCache();
    void cacheKeepsAHundred();
    void surfaceFollowsItsItem();
    void indexOutsideTheList();
    void centreSlideAtRest();
    void blends();
    void goldenFrames_data();
    void goldenFrames();
};

void tst_NyCoverFlowSoftwareRenderer::columnSlopes_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("columns");
    QTest::addColumn<QList<int>>("slopes");
    // There is one slope per column, plus one extra for an odd width (301 gives 302). The slopes
    // run from -510 to 510 for a width of 300, and skip 0 at the middle.
    QTest::newRow("300 square") << QSize(300, 300) << 300 << QList<int>{ 0, 149, 150, 299 }
                                << QList<int>{ -510, -1, 1, 510 };
    QTest::newRow("301 wide") << QSize(301, 300) << 302 << QList<int>{ 0, 150, 151, 301 }
                              << QList<int>{ -513, -1, 1, 513 };
    QTest::newRow("800 by 400") << QSize(800, 400) << 800 << QList<int>{ 0, 399, 400, 799 }
                                << QList<int>{ -1022, -1, 1, 1022 };
}

void tst_NyCoverFlowSoftwareRenderer::columnSlopes()
{
    QFETCH(QSize, size);
    QFETCH(int, count);
    QFETCH(QList<int>, columns);
    QFETCH(QList<int>, slopes);
    Stage stage(size);
    const QVector<int>& s = stage.renderer.slopes();
    QCOMPARE(int(s.size()), count);
    for (int i = 0; i < columns.size(); ++i)
        QCOMPARE(s.at(columns.at(i)), slopes.at(i));
    // Slopes that rise strictly mean no two columns share one.
    for (int i = 1; i < s.size(); ++i)
        QVERIFY(s.at(i) > s.at(i - 1));
}

void tst_NyCoverFlowSoftwareRenderer::mixColor_data()
{
    QTest::addColumn<QRgb>("c1");
    QTest::addColumn<QRgb>("c2");
    QTest::addColumn<int>("blend");
    QTest::addColumn<QRgb>("mixed");
    QTest::newRow("full") << qRgb(200, 100, 50) << qRgb(0, 0, 0) << 256 << qRgb(200, 100, 50);
    QTest::newRow("none") << qRgb(200, 100, 50) << qRgb(10, 20, 30) << 0 << qRgb(10, 20, 30);
    // Each channel is (c1·blend)>>8 plus (c2·(256 - blend))>>8. For red that is 255·128>>8 = 127
    // plus 1·128>>8 = 0, where mixing before the shift would give 128.
    QTest::newRow("half truncates each part") << qRgb(255, 255, 1) << qRgb(1, 0, 255) << 128 << qRgb(127, 127, 127);
    // The alpha of both inputs is ignored and the result is opaque: 100·64>>8 = 25 per channel.
    QTest::newRow("alpha dropped") << qRgba(100, 100, 100, 0) << qRgba(0, 0, 0, 10) << 64 << qRgb(25, 25, 25);
}

void tst_NyCoverFlowSoftwareRenderer::mixColor()
{
    QFETCH(QRgb, c1);
    QFETCH(QRgb, c2);
    QFETCH(int, blend);
    QFETCH(QRgb, mixed);
    QCOMPARE(NyCoverFlowSoftwareRenderer::mixColor(c1, c2, blend), mixed);
}

void tst_NyCoverFlowSoftwareRenderer::surfaceLayout_data()
{
    QTest::addColumn<int>("reflection");
    QTest::newRow("no reflection") << 0;
    QTest::newRow("plain reflection") << 1;
}

// A 150 x 200 slide is stored turned a quarter: 400 positions per slide
// column, background first, the picture from 66 to 265, its reflection from
// 266 to 399.
void tst_NyCoverFlowSoftwareRenderer::surfaceLayout()
{
    QFETCH(int, reflection);
    Stage stage(QSize(400, 300));
    const QRgb background = qRgb(10, 20, 30);
    stage.scene.background = background;
    stage.scene.reflection = reflection;
    // Calling frame() before the slide is added lets the renderer take over the background and
    // reflection set above.
    stage.renderer.frame();
    const QImage picture = patternPicture(150, 200, 1);
    stage.scene.slides.append(itemOf(picture));

    const QImage* surface = stage.renderer.slideSurface(0);
    QVERIFY(surface);
    // The surface is 400 positions by 150 slide columns.
    QCOMPARE(surface->size(), QSize(400, 150));
    QVERIFY(stage.renderer.hasPreparedSurface(0));
    for (int x : { 0, 1, 74, 149 }) {
        QCOMPARE(at(*surface, x, 0), background);
        QCOMPARE(at(*surface, x, 65), background);
        for (int y : { 0, 1, 100, 199 })
            QCOMPARE(at(*surface, x, 66 + y), picture.pixel(x, y) | 0xff000000u);
        for (int y : { 0, 1, 67, 133 }) {
            // Reflection row y mirrors picture row 199 - y, mixed with the background at 128·(134
            // - y)/134. That is 128 beside the picture, 64 at y = 67 and 0 at y = 133.
            const QRgb expected = reflection == 0
                ? background
                : NyCoverFlowSoftwareRenderer::mixColor(picture.pixel(x, 199 - y), background, 128 * (134 - y) / 134);
            QCOMPARE(at(*surface, x, 266 + y), expected);
        }
    }
}

void tst_NyCoverFlowSoftwareRenderer::blurredReflectionKeepsThePicture()
{
    const QImage picture = patternPicture(150, 200, 2);
    const QRgb background = qRgb(0, 0, 0);
    // Reflection 1 is plain and 2 is blurred. makeSlideSurface builds a surface straight from a
    // picture, with no scene or cache.
    const QImage plain = NyCoverFlowSoftwareRenderer::makeSlideSurface(picture, 150, 200, background, 1);
    const QImage blurred = NyCoverFlowSoftwareRenderer::makeSlideSurface(picture, 150, 200, background, 2);
    QCOMPARE(blurred.size(), plain.size());
    int differing = 0;
    for (int x = 0; x < 150; ++x) {
        for (int p = 0; p < 400; ++p) {
            // Positions before 266 hold background and picture, and must match exactly.
            if (p < 266)
                QCOMPARE(at(blurred, x, p), at(plain, x, p));
            else if (at(blurred, x, p) != at(plain, x, p))
                ++differing;
        }
    }
    // The sharp pattern's reflection is smoothed nearly everywhere.
    QVERIFY2(differing > 150 * 134 / 2, qPrintable(QString::number(differing)));
    // Smoothing mixes the half-strength reflection only with its
    // neighbours: away from the picture's edge it stays at most half bright.
    for (int x = 0; x < 150; x += 7)
        for (int p = 290; p < 400; p += 5)
            QVERIFY(qRed(at(blurred, x, p)) <= 128 && qGreen(at(blurred, x, p)) <= 128);
}

// A slide without picture shows a black-to-white gradient in a dark grey
// frame, kept with the colours it was made with until the next init.
void tst_NyCoverFlowSoftwareRenderer::placeholder()
{
    Stage stage(QSize(400, 300));
    stage.scene.reflection = 1;
    stage.scene.background = qRgb(0, 0, 90);
    stage.renderer.frame();
    stage.scene.slides.append(emptyItem());
    stage.scene.slides.append(itemOf(plainPicture(150, 200, qRgb(255, 0, 0))));

    const QImage* surface = stage.renderer.slideSurface(0);
    QVERIFY(surface);
    // An empty item gets a surface, but that surface is not counted as prepared.
    QVERIFY(!stage.renderer.hasPreparedSurface(0));
    QCOMPARE(surface->size(), QSize(400, 150));
    const int off = 66;
    // Column 2 at off + 100 and column 75 at off + 2 both lie on the frame.
    QCOMPARE(at(*surface, 2, off + 100), qRgb(64, 64, 64));
    QCOMPARE(at(*surface, 75, off + 2), qRgb(64, 64, 64));
    // The gradient runs from near black at the top left to near white at the bottom right.
    QVERIFY(qRed(at(*surface, 10, off + 10)) < 20);
    QVERIFY(qRed(at(*surface, 140, off + 190)) > 235);
    QCOMPARE(at(*surface, 75, 0), qRgb(0, 0, 90));
    // Its reflection fades into the background it was made with.
    QCOMPARE(at(*surface, 75, 399), qRgb(0, 0, 90));
    QCOMPARE(at(*surface, 75, 266),
             NyCoverFlowSoftwareRenderer::mixColor(at(*surface, 75, off + 199), qRgb(0, 0, 90), 128));
    // Asking again returns the same surface object.
    QCOMPARE(stage.renderer.slideSurface(0), surface);

    // A new background drops the cached surfaces but not the placeholder.
    stage.scene.background = qRgb(0, 90, 0);
    stage.renderer.frame();
    const QImage* again = stage.renderer.slideSurface(0);
    // The placeholder still carries the old background, while the picture slide takes the new one.
    QCOMPARE(at(*again, 75, 0), qRgb(0, 0, 90));
    QCOMPARE(at(*stage.renderer.slideSurface(1), 75, 0), qRgb(0, 90, 0));
    // A widget resize followed by a frame remakes the placeholder with the current background.
    stage.widget.resize(401, 300);
    stage.renderer.frame();
    QCOMPARE(at(*stage.renderer.slideSurface(0), 75, 0), qRgb(0, 90, 0));
}

// A new reflection setting or background is taken over at the next frame,
// with every slide made again; the buffer itself changes at the next render.
void tst_NyCoverFlowSoftwareRenderer::coloursDropTheCache()
{
    Stage stage(QSize(400, 300));
    stage.scene.slides.append(itemOf(plainPicture(150, 200, qRgb(255, 255, 255))));
    stage.renderer.frame();
    QVERIFY(stage.renderer.hasPreparedSurface(0));

    for (int setting : { 0, 1, 2 }) {
        stage.scene.reflection = setting;
        stage.renderer.frame();
        QVERIFY(!stage.renderer.hasPreparedSurface(0));
        // Position 300 lies inside the reflection; with reflection 0 it shows the background, here
        // black.
        const QRgb reflected = at(*stage.renderer.slideSurface(0), 75, 300);
        if (setting == 0)
            QCOMPARE(reflected, qRgb(0, 0, 0));
        else
            QVERIFY(qRed(reflected) > 40);
    }

    stage.scene.background = qRgb(0, 0, 200);
    // Without setDirty the frame keeps its old pixels, although the surface cache is already
    // dropped.
    QCOMPARE(stage.renderer.frame().pixel(0, 0), qRgb(0, 0, 0));
    QVERIFY(!stage.renderer.hasPreparedSurface(0));
    stage.renderer.setDirty();
    QCOMPARE(stage.renderer.frame().pixel(0, 0), qRgb(0, 0, 200));
    QCOMPARE(at(*stage.renderer.slideSurface(0), 75, 0), qRgb(0, 0, 200));
}

void tst_NyCoverFlowSoftwareRenderer::cacheKeepsAHundred()
{
    // 20 by 20 slides give surfaces of 40 positions by 20 columns, which is 3200 bytes each and
    // 320000 for a hundred.
    Stage stage(QSize(200, 100));
    stage.scene.slideWidth = 20;
    stage.scene.slideHeight = 20;
    stage.renderer.frame();
    for (int i = 0; i < 101; ++i)
        stage.scene.slides.append(itemOf(patternPicture(20, 20, i)));
    for (int i = 0; i < 101; ++i)
        QVERIFY(stage.renderer.slideSurface(i));
    QCOMPARE(stage.renderer.preparedSurfaceCount(), 100);
    // Fetching the 101st surface evicts the earliest one, index 0.
    QVERIFY(!stage.renderer.hasPreparedSurface(0));
    QVERIFY(stage.renderer.hasPreparedSurface(100));
    QCOMPARE(stage.renderer.preparedSurfaceBytes(), qint64(100) * 40 * 20 * 4);

    // Fetching index 0 again brings it back and evicts index 1, which is now the oldest.
    QVERIFY(stage.renderer.slideSurface(0));
    QVERIFY(stage.renderer.hasPreparedSurface(0));
    QVERIFY(!stage.renderer.hasPreparedSurface(1));

    stage.renderer.clearCache();
    QCOMPARE(stage.renderer.preparedSurfaceCount(), 0);
}

// Surfaces are cached by index but belong to an item: after an insertion
// the index shows the new item's picture.
void tst_NyCoverFlowSoftwareRenderer::surfaceFollowsItsItem()
{
    Stage stage(QSize(400, 300));
    stage.scene.reflection = 0;
    stage.renderer.frame();
    stage.scene.slides.append(itemOf(plainPicture(150, 200, qRgb(255, 0, 0))));
    // Position 150 lies inside the picture part of the surface.
    QCOMPARE(at(*stage.renderer.slideSurface(0), 75, 150), qRgb(255, 0, 0));

    // The insertion moves the red item to index 1, and each index shows its own item's colour.
    stage.scene.slides.insert(0, itemOf(plainPicture(150, 200, qRgb(0, 255, 0))));
    QCOMPARE(at(*stage.renderer.slideSurface(0), 75, 150), qRgb(0, 255, 0));
    QCOMPARE(at(*stage.renderer.slideSurface(1), 75, 150), qRgb(255, 0, 0));

    // The same item with a new picture keeps its surface until it is dropped.
    stage.scene.slides.at(0)->setPixmap(QPixmap::fromImage(plainPicture(150, 200, qRgb(0, 0, 255))), QString(), false);
    QCOMPARE(at(*stage.renderer.slideSurface(0), 75, 150), qRgb(0, 255, 0));
    stage.renderer.clearCache();
    // Only after clearCache is the item's new blue picture drawn.
    QCOMPARE(at(*stage.renderer.slideSurface(0), 75, 150), qRgb(0, 0, 255));
}

void tst_NyCoverFlowSoftwareRenderer::indexOutsideTheList()
{
    Stage stage(QSize(400, 300));
    // An empty list has no surface even at index 0.
    QVERIFY(!stage.renderer.slideSurface(0));
    stage.scene.slides.append(itemOf(plainPicture(150, 200, qRgb(255, 0, 0))));
    QVERIFY(!stage.renderer.slideSurface(-1));
    QVERIFY(!stage.renderer.slideSurface(1));
    QVERIFY(stage.renderer.slideSurface(0));

    // With no scene or widget the renderer gives no surface and a null frame, and paint still
    // returns.
    NyCoverFlowSoftwareRenderer unattached;
    QVERIFY(!unattached.slideSurface(0));
    QVERIFY(unattached.frame().isNull());
    unattached.paint();
}

// With square slides of half the frame height, the centre slide at rest is
// drawn one surface pixel per frame pixel: its columns sit in the middle and
// the row just above the middle shows the surface position just above the
// surface's middle, so the picture spans rows h/3 + 1 to 4h/3.
void tst_NyCoverFlowSoftwareRenderer::centreSlideAtRest()
{
    Stage stage(QSize(400, 300));
    stage.scene.slideWidth = 150;
    stage.scene.slideHeight = 150;
    stage.scene.recomputeGeometry();
    stage.scene.reflection = 0;
    const QImage picture = patternPicture(150, 150, 3);
    stage.scene.slides.append(itemOf(picture));
    stage.scene.placeAtRest();
    // setDirty forces the frame to be drawn for the scene as just set up.
    stage.renderer.setDirty();
    const QImage& frame = stage.renderer.frame();
    QCOMPARE(frame.size(), QSize(400, 300));

    int matching = 0;
    for (int x = 130; x < 270; x += 5)
        for (int y = 55; y < 195; y += 5)
            matching += frame.pixel(x, y) == (picture.pixel(x - 125, y - 51) | 0xff000000u);
    QCOMPARE(matching, 28 * 28);
    // Above, below and beside the slide the black background shows.
    QCOMPARE(frame.pixel(200, 20), qRgb(0, 0, 0));
    QCOMPARE(frame.pixel(200, 250), qRgb(0, 0, 0));
    QCOMPARE(frame.pixel(20, 150), qRgb(0, 0, 0));
}

void tst_NyCoverFlowSoftwareRenderer::blends()
{
    Stage stage(QSize(600, 300));
    stage.scene.slideWidth = 150;
    stage.scene.slideHeight = 150;
    stage.scene.recomputeGeometry();
    stage.scene.reflection = 0;
    const QRgb white = qRgb(255, 255, 255), red = qRgb(255, 0, 0), green = qRgb(0, 255, 0);
    stage.scene.slides.append(itemOf(plainPicture(150, 150, green)));
    stage.scene.slides.append(itemOf(plainPicture(150, 150, red)));
    stage.scene.slides.append(itemOf(plainPicture(150, 150, white)));
    // With the centre at 2, the red slide at index 1 takes the first left place and the green
    // slide at index 0 the second.
    stage.scene.centreIndex = 2;
    stage.scene.placeAtRest();
    stage.renderer.setDirty();
    QImage frame = stage.renderer.frame();
    // Pixel (300, 100) lies in the centre slide of the 600-wide frame.
    QCOMPARE(frame.pixel(300, 100), white);
    const int redColumns = columnsHolding(frame, red);
    const int greenColumns = columnsHolding(frame, green);
    QVERIFY(redColumns > 10);
    QVERIFY(greenColumns > 10);

    // Half strength mixes the slide with the background.
    stage.scene.centrePlacement.blend = 128;
    stage.renderer.setDirty();
    frame = stage.renderer.frame();
    // White at blend 128 over black gives 255·128>>8 = 127 per channel.
    QCOMPARE(frame.pixel(300, 100), qRgb(127, 127, 127));

    // Blend 0 draws nothing and hides nothing behind it.
    stage.scene.leftPlacements[0].blend = 0;
    stage.renderer.setDirty();
    frame = stage.renderer.frame();
    QCOMPARE(columnsHolding(frame, red), 0);
    // With the red slide no longer covering it, more green columns show.
    QVERIFY(columnsHolding(frame, green) > greenColumns);
}

void tst_NyCoverFlowSoftwareRenderer::goldenFrames_data()
{
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("reflection");
    QTest::addColumn<QByteArray>("digest");
    QTest::newRow("at rest, blurred") << 0 << 2 << QByteArray("5d1a8dcc8f07b12c958ddfc90a8bc6c5bfa0b529");
    // Each row gives the number of motion steps toward slide 3 and a reflection setting.
    QTest::newRow("moving, plain") << 5 << 1 << QByteArray("e40b24eb8d69d09d68379468d3af39dcfb9fada9");
}

// A fixed scene of pattern pictures renders to the same bytes on every
// machine: everything but the picture's scaling is integer arithmetic, and
// the pictures already have the slide size.
void tst_NyCoverFlowSoftwareRenderer::goldenFrames()
{
    QFETCH(int, steps);
    QFETCH(int, reflection);
    QFETCH(QByteArray, digest);
    Stage stage(QSize(400, 200));
    stage.scene.slideWidth = 100;
    stage.scene.slideHeight = 100;
    stage.scene.background = qRgb(20, 30, 40);
    stage.scene.reflection = reflection;
    stage.scene.recomputeGeometry();
    for (int i = 0; i < 12; ++i)
        stage.scene.slides.append(itemOf(patternPicture(100, 100, i)));
    stage.scene.centreIndex = 6;
    stage.scene.placeAtRest();
    NyCoverFlowMotion motion(&stage.scene);
    motion.halt(6);
    // With 0 steps no move starts, and the row is drawn at rest.
    if (steps > 0) {
        motion.moveTo(3);
        for (int i = 0; i < steps; ++i)
            motion.advance();
    }
    stage.renderer.setDirty();
    const QImage& frame = stage.renderer.frame();
    const QByteArray actual =
        QCryptographicHash::hash(QByteArrayView(frame.constBits(), frame.sizeInBytes()), QCryptographicHash::Sha1).toHex();
    // Saving before the comparison keeps the PNG even when the digest differs.
    frame.save(NyTest::outputFolder() + QStringLiteral("/coverflow-golden-%1.png").arg(steps));
    QCOMPARE(actual, digest);
}

NY_TEST_MAIN(tst_NyCoverFlowSoftwareRenderer)
#include "tst_NyCoverFlowSoftwareRenderer.moc"
