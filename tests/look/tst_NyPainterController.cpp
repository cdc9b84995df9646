/*
 * Checks the shared painting routines of NyPainterController by painting into transparent ARGB
 * images and reading the pixels back. blank gives a fully transparent canvas, so any alpha above
 * zero marks ink; areaOf finds the bounding box of opaque pixels close to a colour; near compares
 * RGB within a tolerance. init applies "Default apple" before every test, so themes switched
 * inside one test never reach the next. cleanup kills the client controller, so the identity set
 * in one test does not stay current. The cases cover exact placement, what each theme changes, and
 * degenerate or negative sizes. sheetForPeople saves a PNG of three themes side by side to the
 * test output folder.
 */
#include "NyTestSupport.h"

#include "app/NyClientController.h"
#include "look/NyPainterController.h"
#include "look/NyStyle.h"
#include "look/NyTheme.h"
#include "model/NyMasterUser.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTest>

// The shared painting routines, checked on pixels of a QImage: where each
// shape lands, what the theme changes, and that degenerate sizes are safe.
class tst_NyPainterController : public QObject
{
    Q_OBJECT

private:
    NyStyle* style = nullptr;
    NyPainterController* painter = nullptr;
    // Transparent black, which paintGlossBar takes as "use the theme's colours"; transparent white
    // is passed through as a real colour (see glossBarTakesTheThemeColoursForTransparentBlack).
    const QColor noColour = QColor(0, 0, 0, 0);

    // Premultiplied ARGB filled with transparent, so alpha 0 everywhere means nothing was painted.
    static QImage blank(int w, int h)
    {
        QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    }

    static int alphaAt(const QImage& image, int x, int y) { return image.pixelColor(x, y).alpha(); }

    // True only when every pixel still has alpha 0; an image with no pixels counts as untouched.
    static bool isUntouched(const QImage& image)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).alpha() != 0)
                    return false;
        return true;
    }

    // Only the colour channels are compared and alpha is ignored, so callers that care about
    // coverage test alpha separately.
    static bool near(const QColor& a, const QColor& b, int tolerance = 3)
    {
        return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
            && qAbs(a.blue() - b.blue()) <= tolerance;
    }

    static QString describe(const QColor& c)
    {
        return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
    }

    // The bounding box of the pixels close to a colour.
    static QRect areaOf(const QImage& image, const QColor& colour, int tolerance)
    {
        // Starts as a null QRect; uniting a null rect with a pixel gives that pixel, so the first
        // match seeds the box. With no match it stays empty, as the red check of the
        // cropped-pixmap test expects.
        QRect area;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Only fully opaque pixels count, so antialiased edges never widen the box.
                if (c.alpha() == 255 && near(c, colour, tolerance))
                    area |= QRect(x, y, 1, 1);
            }
        return area;
    }

    // The canvas defaults to 110 wide so that a tail reaching past a 100-px bubble on the right
    // still lands on it.
    QImage bubble(const QRectF& r, const QColor& fill, bool tailRight, int imageWidth = 110)
    {
        QImage image = blank(imageWidth, 50);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        painter->paintBubble(p, r, fill, tailRight);
        return image;
    }

private Q_SLOTS:
    void initTestCase()
    {
        style = NyStyle::instance();
        style->init();
        painter = NyPainterController::instance();
    }

    void init()
    {
        style->applyTheme(QStringLiteral("Default apple"), false);
    }

    void cleanup()
    {
        // No controller: no current identity.
        NyClientController::kill();
    }

    void rectWithBorderStaysInside()
    {
        QImage image = blank(14, 14);
        QPainter p(&image);
        painter->paintRect(p, QRect(0, 0, 10, 10), QColor(255, 0, 0), true);
        p.end();
        // QRect(0, 0, 10, 10) ends at column and row 9, so ink must stop exactly there; the border
        // must not spill one pixel to the right or below.
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 14; ++x)
                QCOMPARE(alphaAt(image, x, y), x < 10 && y < 10 ? 255 : 0);
        QCOMPARE(image.pixelColor(0, 0), style->borderColor);
        QCOMPARE(image.pixelColor(9, 9), style->borderColor);
        QCOMPARE(image.pixelColor(5, 5), QColor(255, 0, 0));
    }

    void rectWithoutBorderAndEdges()
    {
        QImage image = blank(14, 14);
        QPainter p(&image);
        painter->paintRect(p, QRect(2, 2, 10, 10), QColor(0, 0, 255), false);
        p.end();
        // Without a border, the fill covers exactly the given rectangle and nothing more.
        QCOMPARE(areaOf(image, QColor(0, 0, 255), 0), QRect(2, 2, 10, 10));

        // L 1, T 1, R 8, B 6.
        const QRect r(1, 1, 8, 6);
        QImage top = blank(12, 12);
        QPainter pt(&top);
        painter->paintTopEdge(pt, r, QColor(0, 255, 0));
        pt.end();
        // The top edge is a single row at top() = 1, as wide as the rectangle.
        QCOMPARE(areaOf(top, QColor(0, 255, 0), 0), QRect(1, 1, 8, 1));
        QImage bottom = blank(12, 12);
        QPainter pb(&bottom);
        painter->paintBottomEdge(pb, r, QColor(0, 255, 0));
        pb.end();
        // The bottom edge sits at bottom() = 1 + 6 - 1 = 6.
        QCOMPARE(areaOf(bottom, QColor(0, 255, 0), 0), QRect(1, 6, 8, 1));
    }

    void dropShadowLiesBelowWithAGap()
    {
        // L 2, T 2, R 11, B 11: the band is columns 3 to 10, rows 13 to 16.
        QImage image = blank(16, 22);
        QPainter p(&image);
        painter->paintDropShadow(p, QRect(2, 2, 10, 10), 4);
        p.end();
        for (int y = 0; y < 22; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool inBand = x >= 3 && x <= 10 && y >= 13 && y <= 16;
                if (!inBand)
                    QCOMPARE(alphaAt(image, x, y), 0);
            }
        // The shadow is strongest next to the gap and fades towards its far row.
        QVERIFY(alphaAt(image, 3, 13) > 0);
        QVERIFY(alphaAt(image, 3, 13) > alphaAt(image, 3, 16));

        QImage none = blank(16, 22);
        QPainter pn(&none);
        // A depth of 0 draws no shadow at all.
        painter->paintDropShadow(pn, QRect(2, 2, 10, 10), 0);
        pn.end();
        QVERIFY(isUntouched(none));
    }

    void gradientRectRunsBothWays()
    {
        QImage image = blank(40, 40);
        QPainter p(&image);
        // Both flags false: a top-to-bottom gradient with square corners, red at row 0 and blue at
        // row 39.
        painter->paintGradientRect(p, QRectF(0, 0, 40, 40), QColor(255, 0, 0), QColor(0, 0, 255), false, false);
        p.end();
        QVERIFY(image.pixelColor(20, 0).red() > 240);
        QVERIFY(image.pixelColor(20, 39).blue() > 240);
        // Both ends of one row match, so the colour changes only downwards.
        QCOMPARE(image.pixelColor(0, 20), image.pixelColor(39, 20));

        QImage across = blank(40, 40);
        QPainter pa(&across);
        // Both flags true: the gradient runs left to right, and the shape is rounded.
        painter->paintGradientRect(pa, QRectF(0, 0, 40, 40), QColor(255, 0, 0), QColor(0, 0, 255), true, true);
        pa.end();
        QVERIFY(across.pixelColor(1, 20).red() > 240);
        QVERIFY(across.pixelColor(38, 20).blue() > 240);
        // Rounded: the corners stay empty.
        QCOMPARE(alphaAt(across, 0, 0), 0);
        QCOMPARE(alphaAt(across, 39, 39), 0);
    }

    void narrowRoundedGradientHasFullRoundEnds()
    {
        // 1000 / 7 is over the maximum roundness: the ends are half ellipses.
        QImage image = blank(7, 40);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        painter->paintGradientRect(p, QRectF(0, 0, 7, 40), Qt::black, Qt::black, false, true);
        p.end();
        // Corners of 3.5 by 5 px: 100 % of half the width, 25 % of half the height.
        QCOMPARE(alphaAt(image, 0, 0), 0);
        // Column 0 lies outside the 3.5-px corner curve near the top, while the top middle at x =
        // 3 is mostly covered, and the straight side at row 20 is fully opaque.
        QVERIFY(alphaAt(image, 0, 1) < 128);
        QVERIFY(alphaAt(image, 3, 0) > 128);
        QCOMPARE(alphaAt(image, 0, 20), 255);
    }

    void glossBarTakesTheThemeColoursForTransparentBlack()
    {
        // "Default apple" is shaded: the bar is a plain gradient of its bar colours.
        QImage image = blank(20, 40);
        QPainter p(&image);
        painter->paintGlossBar(p, QRectF(0, 0, 20, 40), 0, false, noColour, noColour);
        p.end();
        QVERIFY2(near(image.pixelColor(10, 0), QColor(200, 210, 220)), qPrintable(describe(image.pixelColor(10, 0))));
        QVERIFY2(near(image.pixelColor(10, 39), QColor(100, 130, 160)), qPrintable(describe(image.pixelColor(10, 39))));

        // Transparent white is a colour like any other.
        QImage passed = blank(20, 40);
        QPainter pp(&passed);
        // The given top colour is used as it stands, so the top row stays almost fully
        // transparent.
        painter->paintGlossBar(pp, QRectF(0, 0, 20, 40), 0, false, QColor(255, 255, 255, 0), noColour);
        pp.end();
        QVERIFY(alphaAt(passed, 10, 0) < 10);
    }

    void glossBarStatesAndGlossLayers()
    {
        auto bar = [this](int state) {
            QImage image = blank(20, 40);
            QPainter p(&image);
            painter->paintGlossBar(p, QRectF(0, 0, 20, 40), state, false, noColour, noColour);
            return image;
        };
        // State 7 is not a known state and paints exactly like state 0.
        const QImage normal = bar(0), pressed = bar(1), hovered = bar(2), unknown = bar(7);
        QCOMPARE(unknown, normal);
        // Pressed darkens the bottom of the bar, and hovered lightens its middle.
        QVERIFY(pressed.pixelColor(10, 38).lightness() < normal.pixelColor(10, 38).lightness());
        QVERIFY(hovered.pixelColor(10, 20).lightness() > normal.pixelColor(10, 20).lightness());

        // "Live gloss" adds a gloss layer, so rows near the top come out lighter than rows lower
        // down.
        style->applyTheme(QStringLiteral("Live gloss"), false);
        const QImage gloss = bar(0);
        // Gloss: the bar is no longer one flat colour, though both bar colours are equal.
        QVERIFY(gloss.pixelColor(10, 2) != gloss.pixelColor(10, 25));
        QVERIFY(gloss.pixelColor(10, 2).lightness() > gloss.pixelColor(10, 25).lightness());
    }

    void itemBackgroundTypes()
    {
        // Types 0, 5 and -1 paint nothing, and they leave the caller's pen and brush as they were.
        for (int type : { 0, 5, -1 }) {
            QImage image = blank(20, 20);
            QPainter p(&image);
            const QPen pen(Qt::red);
            const QBrush brush(Qt::green);
            p.setPen(pen);
            p.setBrush(brush);
            painter->paintItemBackground(p, QRectF(0, 0, 20, 20), type);
            QCOMPARE(p.pen(), pen);
            QCOMPARE(p.brush(), brush);
            p.end();
            QVERIFY(isUntouched(image));
        }
        style->applyTheme(QStringLiteral("Grey safari"), false);
        QImage image = blank(20, 40);
        QPainter p(&image);
        painter->paintItemBackground(p, QRectF(0, 0, 20, 40), 1);
        // Type 1 under "Grey safari" paints with the item colours and leaves a solid pen set on
        // the painter.
        QCOMPARE(p.pen().style(), Qt::SolidLine);
        p.end();
        // The item colours, not the bar colours.
        QVERIFY2(near(image.pixelColor(10, 0), QColor(160, 180, 200)), qPrintable(describe(image.pixelColor(10, 0))));
    }

    void buttonBackgroundFaces()
    {
        auto button = [this](int type) {
            QImage image = blank(60, 24);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            painter->paintButtonBackground(p, QRect(0, 0, 60, 24), type);
            return image;
        };
        const QImage blue = button(2);
        const QColor middle = blue.pixelColor(30, 12);
        // Type 2 has a blue face, a border in the theme's border colour and a transparent corner
        // pixel at (0, 0).
        QVERIFY2(middle.blue() > 180 && middle.red() < 20, qPrintable(describe(middle)));
        QVERIFY2(near(blue.pixelColor(30, 0), style->borderColor, 6), qPrintable(describe(blue.pixelColor(30, 0))));
        QCOMPARE(alphaAt(blue, 0, 0), 0);

        const QImage plain = button(0);
        // Type 0 follows the theme's gradient colours from top to bottom, and type 1 paints
        // something different.
        QVERIFY(near(plain.pixelColor(30, 1), style->gradientTopColor, 6));
        QVERIFY(near(plain.pixelColor(30, 22), style->gradientBottomColor, 6));
        QVERIFY(button(1) != plain);
    }

    void tabPathCutsTheTopLeftCorner()
    {
        const QPainterPath path = painter->tabPath(QRect(0, 0, 20, 20));
        // The path fills exactly the 20 by 20 box; only its top-left corner is cut away on the
        // diagonal.
        QCOMPARE(path.boundingRect(), QRectF(0, 0, 20, 20));
        QImage image = blank(22, 22);
        QPainter p(&image);
        p.fillPath(path, Qt::black);
        p.end();
        QCOMPARE(alphaAt(image, 0, 0), 0);
        QCOMPARE(alphaAt(image, 1, 1), 0);
        QCOMPARE(alphaAt(image, 2, 2), 0);
        for (const QPoint covered : { QPoint(19, 0), QPoint(19, 19), QPoint(0, 19), QPoint(5, 5), QPoint(0, 8) })
            QCOMPARE(alphaAt(image, covered.x(), covered.y()), 255);
        QCOMPARE(alphaAt(image, 20, 10), 0);
        QCOMPARE(alphaAt(image, 10, 20), 0);
    }

    void steppedRectCutsEveryCorner()
    {
        QImage image = blank(22, 22);
        QPainter p(&image);
        // The shape takes whatever pen and brush the caller set; here it is a black fill with no
        // outline.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        painter->paintSteppedRect(p, QRectF(0, 0, 20, 20));
        p.end();
        for (const QPoint corner : { QPoint(1, 1), QPoint(18, 1), QPoint(1, 18), QPoint(18, 18) })
            QCOMPARE(alphaAt(image, corner.x(), corner.y()), 0);
        QCOMPARE(alphaAt(image, 10, 10), 255);
    }

    void pillPaths()
    {
        // The right half circle starts at the truncated width difference.
        QCOMPARE(painter->pillPath(QRectF(0, 0, 30.7, 10)).boundingRect(), QRectF(0, 0, 30, 10));
        // The outer pill reaches half the height (5 px) beyond each side: a rect from 10 to 30
        // gives a box from 5 to 35.
        QCOMPARE(painter->outerPillPath(QRectF(10, 0, 20, 10)).boundingRect(), QRectF(5, 0, 30, 10));

        QImage image = blank(40, 10);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(painter->pillPath(QRectF(0, 0, 40, 10)), Qt::black);
        p.end();
        // Corner pixels stay empty, the middle is solid, and the rounded left end is at least
        // partly covered.
        QCOMPARE(alphaAt(image, 0, 0), 0);
        QCOMPARE(alphaAt(image, 39, 0), 0);
        QCOMPARE(alphaAt(image, 20, 0), 255);
        QCOMPARE(alphaAt(image, 20, 5), 255);
        QVERIFY(alphaAt(image, 0, 5) > 0);

        // Narrower than high: the outline crosses itself, and nothing breaks.
        const QPainterPath crossed = painter->pillPath(QRectF(0, 0, 4, 10));
        // For a width of 4 and a height of 10 the end arcs overlap, so the box reaches left of 0.
        QVERIFY(crossed.boundingRect().left() < 0);
    }

    void textPathsAndElision()
    {
        const QFont font(QStringLiteral("Arial"), 10);
        const QString text = QStringLiteral("A rather long text for a narrow place");
        // The elided text ends with "..." and fits into 80 px; a wide rectangle returns the text
        // unchanged.
        const QString shortened = painter->elideToWidth(QRectF(0, 0, 80, 20), text, font);
        QVERIFY(shortened.endsWith(QStringLiteral("...")));
        QVERIFY(QFontMetrics(font).horizontalAdvance(shortened) <= 80);
        QCOMPARE(painter->elideToWidth(QRectF(0, 0, 800, 20), text, font), text);
        // Nothing left to remove: the three dots stay, whatever the width.
        QCOMPARE(painter->elideToWidth(QRectF(0, 0, 1, 20), text, font), QStringLiteral("..."));

        const QPainterPath full = painter->textPath(QPoint(0, 20), text, font);
        const QPainterPath cut = painter->elidedTextPath(QPoint(0, 20), 80, text, font);
        // The elided path fits into 80 px while the full path does not, so eliding really
        // shortened the text.
        QVERIFY(cut.boundingRect().width() <= 80);
        QVERIFY(full.boundingRect().width() > 80);

        // textRect starts at the given point and is as wide as the text's advance and as high as
        // the font.
        const QRectF box = painter->textRect(QPointF(3, 4), QStringLiteral("abc"), font);
        QCOMPARE(box.topLeft(), QPointF(3, 4));
        QCOMPARE(box.width(), qreal(QFontMetrics(font).horizontalAdvance(QStringLiteral("abc"))));
        QCOMPARE(box.height(), qreal(QFontMetrics(font).height()));
    }

    void bubbleTails_data()
    {
        QTest::addColumn<bool>("tailRight");
        QTest::addColumn<QPoint>("nearTip");
        QTest::addColumn<QPoint>("besideBody");
        QTest::addColumn<QPoint>("insideBody");
        // (0, 0, 100, 40): the bubble rectangle starts at (1, 1); a left tail's
        // tip is at (1, 34) and the body begins at x = 11; mirrored on the right.
        QTest::newRow("left") << false << QPoint(2, 34) << QPoint(5, 15) << QPoint(13, 20);
        QTest::newRow("right") << true << QPoint(97, 34) << QPoint(95, 15) << QPoint(87, 20);
    }

    void bubbleTails()
    {
        QFETCH(bool, tailRight);
        QFETCH(QPoint, nearTip);
        QFETCH(QPoint, besideBody);
        QFETCH(QPoint, insideBody);
        // "Blue book" paints the bubble as a flat fill under a light veil, so red stays at 255 and
        // green stays low.
        style->applyTheme(QStringLiteral("Blue book"), false);
        const QImage image = bubble(QRectF(0, 0, 100, 40), QColor(255, 0, 0), tailRight);
        QVERIFY2(alphaAt(image, nearTip.x(), nearTip.y()) > 100, "the tail is missing");
        QCOMPARE(alphaAt(image, besideBody.x(), besideBody.y()), 0);
        const QColor fill = image.pixelColor(insideBody);
        // The fill under the light veil.
        QVERIFY2(fill.alpha() == 255 && fill.red() == 255 && fill.green() < 80, qPrintable(describe(fill)));
        // Nothing beyond the tip; the top edge runs along y = 1.
        QCOMPARE(alphaAt(image, tailRight ? 101 : 0, 34), 0);
        // The top edge runs along y = 1: row 4 is fully opaque, while row 0 is at most partly
        // covered.
        QCOMPARE(alphaAt(image, 50, 4), 255);
        QVERIFY(alphaAt(image, 50, 0) < 255);
    }

    void bubblePathsMeetTheirTips()
    {
        // The rectangle ends at y = 39, so a tip at y = 34 sits 5 px above its bottom; the left
        // path starts at x = 1 and the right one ends at x = 99.
        const QPainterPath left = painter->bubblePathLeft(QRectF(1, 1, 98, 38));
        const QPainterPath right = painter->bubblePathRight(QRectF(1, 1, 98, 38));
        QCOMPARE(left.boundingRect().left(), 1.0);
        QCOMPARE(right.boundingRect().right(), 99.0);
        bool leftTip = false, rightTip = false;
        for (int i = 0; i < left.elementCount(); ++i)
            leftTip |= QPointF(left.elementAt(i)) == QPointF(1, 34);
        for (int i = 0; i < right.elementCount(); ++i)
            rightTip |= QPointF(right.elementAt(i)) == QPointF(99, 34);
        QVERIFY(leftTip);
        QVERIFY(rightTip);
    }

    void narrowBubbleKeepsItsMinimumWidth()
    {
        style->applyTheme(QStringLiteral("Blue book"), false);
        const QImage image = bubble(QRectF(0, 0, 20, 40), QColor(0, 0, 255), true, 40);
        // Drawn 28 wide from x = 1: the tail reaches x = 29, past the 20 px it was given.
        QVERIFY(alphaAt(image, 26, 34) > 0);
        QCOMPARE(alphaAt(image, 31, 34), 0);
        QVERIFY(alphaAt(image, 17, 20) > 0);
    }

    void bubbleFollowsTheThemeType()
    {
        QVector<QImage> looks;
        for (const char* theme : { "Blue book", "Default apple", "Red gloss" }) {
            style->applyTheme(QString::fromLatin1(theme), false);
            looks.append(bubble(QRectF(0, 0, 100, 40), QColor(58, 177, 222), false));
        }
        // The three themes each give a different bubble for the same colour.
        QVERIFY(looks[0] != looks[1]);
        QVERIFY(looks[1] != looks[2]);
        QVERIFY(looks[0] != looks[2]);
        // Shaded: a white highlight along the top, a shadow along the bottom.
        QVERIFY(looks[1].pixelColor(50, 4).lightness() > looks[0].pixelColor(50, 4).lightness());
        QVERIFY(looks[1].pixelColor(50, 35).lightness() < looks[0].pixelColor(50, 35).lightness());
    }

    void statusBallHasTransparentCorners()
    {
        // The pixmap is exactly the requested size, with the ball inside a transparent 1-px
        // margin.
        const QPixmap ball = painter->statusBallPixmap(QRectF(0, 0, 16, 16), QColor(255, 0, 0));
        QCOMPARE(ball.size(), QSize(16, 16));
        const QImage image = ball.toImage();
        // A 1-px transparent margin all round.
        for (int i = 0; i < 16; ++i) {
            QCOMPARE(alphaAt(image, i, 0), 0);
            QCOMPARE(alphaAt(image, 0, i), 0);
            QCOMPARE(alphaAt(image, i, 15), 0);
            QCOMPARE(alphaAt(image, 15, i), 0);
        }
        QCOMPARE(alphaAt(image, 2, 2), 0);
        const QColor middle = image.pixelColor(8, 8);
        QCOMPARE(middle.alpha(), 255);
        QVERIFY(middle.red() > 150 && middle.green() < 60 && middle.blue() < 60);
        // Darker towards the rim than just above the centre.
        QVERIFY(image.pixelColor(8, 14).lightness() < image.pixelColor(8, 5).lightness());
        QVERIFY(alphaAt(image, 1, 8) > 0);

        // statusPixmap for a status is the same ball painted in that status's theme colour.
        const QPixmap online = painter->statusPixmap(QRectF(0, 0, 16, 16), Online);
        QCOMPARE(online.toImage(),
                 painter->statusBallPixmap(QRectF(0, 0, 16, 16), style->getStatusColor(Online)).toImage());
        const QIcon icon = painter->statusBallIcon(QRectF(0, 0, 16, 16), Busy);
        QCOMPARE(icon.pixmap(16, 16).toImage().pixelColor(8, 8).alpha(), 255);
    }

    void namePlateText_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("textOffset");
        QTest::addColumn<int>("textLeft");
        // 60 px: 6 + 5 from the left; 130 px: 13 + 8.
        QTest::newRow("60 px") << 60 << 0 << 11;
        QTest::newRow("130 px") << 130 << 0 << 21;
        // An offset moves the text by its own amount: 11 + 20 = 31.
        QTest::newRow("60 px, offset 20") << 60 << 20 << 31;
    }

    void namePlateText()
    {
        QFETCH(int, height);
        QFETCH(int, textOffset);
        QFETCH(int, textLeft);
        const QColor magenta(255, 0, 255);
        QImage image = blank(400, height);
        QPainter p(&image);
        const QPen pen(Qt::darkCyan);
        p.setPen(pen);
        painter->paintNamePlate(p, QRect(0, 0, 400, height), QStringLiteral("HHHH"), textOffset, magenta, 0);
        // The plate restores the caller's pen after drawing.
        QCOMPARE(p.pen(), pen);
        p.end();
        const QRect text = areaOf(image, magenta, 10);
        QVERIFY(!text.isEmpty());
        // The glyph's own side bearing puts its first ink a pixel or two further.
        QVERIFY2(text.left() >= textLeft && text.left() <= textLeft + 3, qPrintable(QString::number(text.left())));
        QVERIFY(text.top() >= 3);
        // The shadow strip: the lowest 5 rows fade from dark to nothing.
        QVERIFY(image.pixelColor(200, height - 5).alpha() > image.pixelColor(200, height - 1).alpha());
    }

    void namePlateElidesLongNames()
    {
        const QColor magenta(255, 0, 255);
        QImage image = blank(140, 60);
        QPainter p(&image);
        // The plate is 100 wide on a 140-px canvas, so text running past its end would still show
        // up as ink.
        painter->paintNamePlate(p, QRect(0, 0, 100, 60), QStringLiteral("A name far too long for the plate"), 0,
                                magenta, 0);
        p.end();
        const QRect text = areaOf(image, magenta, 10);
        QVERIFY(!text.isEmpty());
        // The text area ends at 11 + (100 - 6 - 7).
        QVERIFY2(text.right() < 98, qPrintable(QString::number(text.right())));
    }

    void pixmaps()
    {
        QPixmap red(10, 10);
        red.fill(Qt::red);

        QImage image = blank(30, 20);
        QPainter p(&image);
        // A 10 by 10 pixmap centred in 30 by 20 lands at (10, 5), and the centring call leaves the
        // opacity at 1.
        painter->paintPixmapCentered(p, red, QRect(0, 0, 30, 20), 1.0f);
        QCOMPARE(p.opacity(), 1.0);
        painter->paintPixmap(p, red, QRect(0, 0, 3, 3), 0.5f);
        // The opacity stays set for whatever the caller draws next.
        QCOMPARE(p.opacity(), 0.5);
        p.end();
        QCOMPARE(areaOf(image, QColor(255, 0, 0), 0), QRect(10, 5, 10, 10));
        // Drawn at half opacity, the red ink at (1, 1) ends up near half alpha.
        QVERIFY(alphaAt(image, 1, 1) > 100 && alphaAt(image, 1, 1) < 160);

        // Larger than the place: drawn at its top-left at full size.
        QPixmap big(40, 40);
        big.fill(Qt::blue);
        QImage over = blank(50, 50);
        QPainter po(&over);
        // Larger than its place, the pixmap is neither scaled nor clipped, so it spreads 40 by 40
        // from (5, 5).
        painter->paintPixmapCentered(po, big, QRect(5, 5, 10, 10), 1.0f);
        po.end();
        QCOMPARE(areaOf(over, QColor(0, 0, 255), 0), QRect(5, 5, 40, 40));
    }

    void croppedPixmapShowsThePartUnderTheRectangle()
    {
        QImage halves(30, 20, QImage::Format_ARGB32_Premultiplied);
        halves.fill(Qt::red);
        QPainter fill(&halves);
        fill.fillRect(15, 0, 15, 20, Qt::blue);
        fill.end();
        const QPixmap wallpaper = QPixmap::fromImage(halves);

        QImage image = blank(40, 40);
        QPainter p(&image);
        // The part of the wallpaper under the rectangle (columns 15 to 24, which are blue) is
        // drawn at that same place; the red half is left out.
        painter->paintPixmapCropped(p, wallpaper, QRect(15, 0, 10, 10));
        p.end();
        QCOMPARE(areaOf(image, QColor(0, 0, 255), 0), QRect(15, 0, 10, 10));
        QVERIFY(areaOf(image, QColor(255, 0, 0), 0).isEmpty());

        // A rectangle past the picture's end shows nothing.
        QImage outside = blank(80, 40);
        QPainter po(&outside);
        painter->paintPixmapCropped(po, wallpaper, QRect(50, 0, 10, 10));
        po.end();
        QVERIFY(isUntouched(outside));
    }

    void identityRoutinesFollowTheCurrentIdentity()
    {
        // Without an identity: the default bubble colour, white.
        QImage image = blank(60, 80);
        QPainter p(&image);
        painter->paintHeaderBand(p, QRectF(0, 0, 60, 80), noColour);
        p.end();
        // With no identity, the band ends in white at the bottom and stays dark at the top.
        QCOMPARE(image.pixelColor(30, 75), QColor(Qt::white));
        QVERIFY(image.pixelColor(30, 1).lightness() < 60);

        NyMasterUser identity;
        identity.setColor(QColor(255, 0, 0));
        // Setting a red identity makes the glow start red at about alpha 200 and fade to almost
        // nothing at the bottom. With the last flag false, nothing is drawn.
        NyClientController::instance()->setDefaultMasterUser(&identity);
        QImage glow = blank(60, 40);
        QPainter pg(&glow);
        // The glow leaves the pen to its caller.
        pg.setPen(Qt::NoPen);
        painter->paintIdentityGlow(pg, QRectF(0, 0, 60, 40), 0, 0, true);
        pg.end();
        const QColor top = glow.pixelColor(30, 0);
        QVERIFY2(top.red() == 255 && top.green() == 0 && qAbs(top.alpha() - 200) <= 5, qPrintable(describe(top)));
        QVERIFY(glow.pixelColor(30, 39).alpha() < 10);

        QImage hidden = blank(60, 40);
        QPainter ph(&hidden);
        ph.setPen(Qt::NoPen);
        painter->paintIdentityGlow(ph, QRectF(0, 0, 60, 40), 0, 0, false);
        ph.end();
        QVERIFY(isUntouched(hidden));
    }

    void degenerateSizesNeverBreak_data()
    {
        QTest::addColumn<QSize>("size");
        // Zero, one and two pixels, a single flat side, and a negative width, each drawn at (3,
        // 3).
        QTest::newRow("0 x 0") << QSize(0, 0);
        QTest::newRow("1 x 1") << QSize(1, 1);
        QTest::newRow("2 x 2") << QSize(2, 2);
        QTest::newRow("0 x 30") << QSize(0, 30);
        QTest::newRow("30 x 0") << QSize(30, 0);
        QTest::newRow("1 x 30") << QSize(1, 30);
        QTest::newRow("2 x 30") << QSize(2, 30);
        QTest::newRow("30 x 1") << QSize(30, 1);
        QTest::newRow("-3 x 5") << QSize(-3, 5);
    }

    void degenerateSizesNeverBreak()
    {
        QFETCH(QSize, size);
        const QRect r(3, 3, size.width(), size.height());
        const QRectF rf(r);
        QPixmap picture(8, 8);
        picture.fill(Qt::green);
        for (const char* theme : { "Blue book", "Default apple", "Red gloss" }) {
            style->applyTheme(QString::fromLatin1(theme), false);
            QImage image = blank(40, 40);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            painter->paintRect(p, r, Qt::red, true);
            painter->paintRect(p, r, Qt::red, false);
            painter->paintTopEdge(p, r, Qt::red);
            painter->paintBottomEdge(p, r, Qt::red);
            painter->paintGradientRect(p, rf, Qt::red, Qt::blue, false, true);
            painter->paintGradientRect(p, rf, Qt::red, Qt::blue, true, false);
            // The shadow depth follows the height, so each row also tries a depth of 0, 1, 2, 5 or
            // 30.
            painter->paintDropShadow(p, r, size.height());
            painter->paintColorFade(p, rf, Qt::red);
            painter->paintHeaderBand(p, rf, Qt::red);
            // Offsets of 1000 lie far outside every rectangle here.
            painter->paintIdentityGlow(p, rf, 1000, 1000, true);
            painter->paintSteppedRect(p, rf);
            for (int state = 0; state < 3; ++state) {
                painter->paintGlossBar(p, rf, state, true, noColour, noColour);
                painter->paintGlossBar(p, rf, state, false, Qt::red, Qt::blue);
            }
            for (int type = 0; type < 5; ++type) {
                painter->paintButtonBackground(p, r, type);
                painter->paintItemBackground(p, rf, type);
            }
            painter->paintBubble(p, rf, Qt::yellow, false);
            painter->paintBubble(p, rf, Qt::yellow, true);
            painter->paintBall(p, rf, Qt::red);
            painter->paintStatusBall(p, rf, Away);
            painter->paintPlateBar(p, rf, 1);
            painter->paintNamePlate(p, r, QStringLiteral("Name"), 0, Qt::black, 2);
            painter->paintPixmap(p, picture, r, 1.0f);
            painter->paintPixmapCentered(p, picture, r, 1.0f);
            painter->paintPixmapCropped(p, picture, r);
            painter->paintText(p, rf, QStringLiteral("Some text"), Qt::AlignLeft, Qt::black, nullptr, true);
            p.end();

            const QPixmap ball = painter->statusBallPixmap(QRectF(0, 0, size.width(), size.height()), Qt::red);
            // The ball pixmap is null exactly when a side is zero or negative.
            QCOMPARE(ball.isNull(), size.width() <= 0 || size.height() <= 0);
            painter->statusPixmap(QRectF(0, 0, size.width(), size.height()), Busy);
            painter->statusBallIcon(QRectF(0, 0, size.width(), size.height()), Offline);
            painter->pillPath(rf);
            painter->tabPath(r);
            painter->bubblePathLeft(rf);
            painter->bubblePathRight(rf);
        }
    }

    void emptyRoundedShapesPaintNothing()
    {
        // A rounded or shadowed shape with zero width or height draws nothing.
        for (const QSize size : { QSize(0, 0), QSize(0, 30), QSize(30, 0) }) {
            QImage image = blank(40, 40);
            QPainter p(&image);
            painter->paintGradientRect(p, QRectF(QPointF(3, 3), QSizeF(size)), Qt::red, Qt::blue, false, true);
            painter->paintColorFade(p, QRectF(QPointF(3, 3), QSizeF(size)), Qt::red);
            painter->paintButtonBackground(p, QRect(QPoint(3, 3), size), 2);
            painter->paintDropShadow(p, QRect(QPoint(3, 3), size), 0);
            p.end();
            QVERIFY(isUntouched(image));
        }
        // Two pixels wide: a border and no face, but a border all the same.
        QImage image = blank(10, 30);
        QPainter p(&image);
        // A button of type 2 that is 2 px wide has room for its border but not its face, and it
        // still paints.
        painter->paintButtonBackground(p, QRect(3, 3, 2, 20), 2);
        p.end();
        QVERIFY(!isUntouched(image));
    }

    void sheetForPeople()
    {
        const char* const themes[] = { "Default apple", "Blue book", "Dark steam" };
        const int columnWidth = 300;
        // Three 300-px columns on one white sheet; save and restore keep each column's translation
        // from reaching the next.
        QImage sheet(columnWidth * 3, 560, QImage::Format_ARGB32_Premultiplied);
        sheet.fill(Qt::white);
        QPainter p(&sheet);
        for (int t = 0; t < 3; ++t) {
            style->applyTheme(QString::fromLatin1(themes[t]), false);
            p.save();
            p.translate(t * columnWidth, 0);
            painter->paintRect(p, QRect(0, 0, columnWidth, 560), style->getBackgroundColor(), true);
            painter->paintGlossBar(p, QRectF(0, 0, columnWidth, 24), 0, false, noColour, noColour);
            painter->paintText(p, QRectF(8, 0, columnWidth - 16, 24), QString::fromLatin1(themes[t]),
                               Qt::AlignLeft | Qt::AlignVCenter, style->lightColor);

            p.setRenderHint(QPainter::Antialiasing);
            // Palette entries 0, 1, 5 and 8 are drawn in turn, alternating left and right tails.
            const int colours[] = { 0, 1, 5, 8 };
            for (int i = 0; i < 4; ++i) {
                const bool right = i % 2;
                painter->paintBubble(p, QRectF(right ? 110 : 10, 34 + i * 48, 180, 40), style->palette.at(colours[i]),
                                     right);
                painter->paintText(p, QRectF(right ? 120 : 30, 42 + i * 48, 150, 20), style->paletteNames.at(colours[i]),
                                   Qt::AlignLeft | Qt::AlignVCenter, Qt::black);
            }
            p.setRenderHint(QPainter::Antialiasing, false);

            for (int s = 0; s <= 5; ++s) {
                // Statuses 0 to 5, each as a painted ball beside the theme's small icon.
                p.drawPixmap(12 + s * 44, 232, painter->statusPixmap(QRectF(0, 0, 16, 16), Status(s)));
                p.drawPixmap(40 + s * 44, 235, style->getSmallStatusIcon(s));
            }

            for (int type = 0; type < 3; ++type)
                painter->paintButtonBackground(p, QRect(10 + type * 95, 262, 85, 26), type);

            for (int state = 0; state < 3; ++state)
                painter->paintGlossBar(p, QRectF(10, 300 + state * 32, columnWidth - 20, 26), state, state == 2,
                                       noColour, noColour);

            const int items[] = { 1, 3, 4 };
            for (int i = 0; i < 3; ++i)
                painter->paintItemBackground(p, QRectF(10, 404 + i * 30, columnWidth - 20, 26), items[i]);

            painter->paintNamePlate(p, QRect(10, 496, columnWidth - 20, 56), QStringLiteral("Alice Example"), 0,
                                    Qt::white, 0);
            p.restore();
        }
        p.end();
        const QString file = NyTest::outputFolder() + QStringLiteral("/look-sheet.png");
        QVERIFY(sheet.save(file));
        QVERIFY(QFileInfo(file).size() > 0);
        // The three columns really differ: each theme left its mark.
        QVERIFY(sheet.pixelColor(150, 12) != sheet.pixelColor(450, 12));
        QVERIFY(sheet.pixelColor(450, 12) != sheet.pixelColor(750, 12));
    }
};

NY_TEST_MAIN(tst_NyPainterController)
#include "tst_NyPainterController.moc"
