/*
 * Draws the program's chrome and message bubbles with QPainter. Helpers build outline paths
 * (pills, tabs, stepped rectangles, bubbles with a tail), and painting methods fill them, or plain
 * rectangles, with layered gradients whose colours come from the NyStyle singleton and the
 * identity colour. Gloss and shaded themes add more layers of the same shapes, so the order of the
 * draws decides the look. Bubble texts are laid out by the rows' text component, by a document the
 * caller hands in, or by the one NyMessageDocument this controller owns and refills on each
 * paintBubbleHtml call.
 */
#include "look/NyPainterController.h"

#include "core/NyLog.h"
#include "look/NyMessageDocument.h"
#include "core/NyRemoteText.h"
#include "look/NyKitServices.h"
#include "look/NySmileyController.h"
#include "look/NyStyle.h"
// The bubble texts are drawn through the list rows' text component: the one
// place where the look reaches into the widget kit.
#include "widgets/listmodel/NyTextComponent.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QTextDocument>

#include <algorithm>
#include <initializer_list>

namespace {

// Transparent black stands for "no colour given": paintGlossBar and paintHeaderBand replace it
// with a style colour, so those methods cannot be asked for transparent black itself.
const QColor noColour(0, 0, 0, 0);

// Corner roundness as a percentage of half a side: k / size, truncated.
// Anything at 100 or above is already the roundest corner, so the quotient is
// capped there; a side of no length has no corner at all.
int roundness(qreal k, qreal size)
{
    // The negated test also turns away a NaN size. Qt::RelativeSize takes a percentage of half the
    // side, so k / size is a corner radius of k / 200 px on each axis until the cap: 1000 gives 5
    // px and 2000 gives 10 px.
    if (!(size > 0))
        return 0;
    return int(std::min<qreal>(k / size, 100));
}

// Qt 4's drawRoundRect: a roundness of 0 or less gives a plain rectangle, and
// an empty rectangle gives nothing.
void drawRoundRect(QPainter& painter, const QRectF& r, int xRoundness, int yRoundness)
{
    if (!(r.width() > 0) || !(r.height() > 0))
        return;
    if (xRoundness <= 0 || yRoundness <= 0) {
        painter.drawRects(&r, 1);
        return;
    }
    painter.drawRoundedRect(r, std::min(xRoundness, 100), std::min(yRoundness, 100), Qt::RelativeSize);
}

QColor withAlpha(const QColor& c, int alpha)
{
    QColor result = c;
    result.setAlpha(alpha);
    return result;
}

// The bubble colour of the identity in use, for the routines that follow it.
QColor identityColour()
{
    return NyKitServices::identityColour(NyStyle::instance()->defaultBubbleColor);
}

// The first point starts the subpath and each later one adds a line. The path is left open, and
// filling it joins the last point back to the first.
QPainterPath polyline(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF& point : points) {
        if (first)
            path.moveTo(point);
        else
            path.lineTo(point);
        first = false;
    }
    return path;
}

// Shortens the text with "..." until it fits, as long as something is left.
QString elide(const QString& text, int maxWidth, const QFontMetrics& metrics)
{
    QString result = text;
    if (metrics.horizontalAdvance(result) <= maxWidth)
        return result;
    result += QStringLiteral("...");
    // Each pass drops the character just before the dots, and the size test stops at the dots
    // alone, returned even if still too wide: "Hi" goes "Hi...", "H...", "...".
    while (metrics.horizontalAdvance(result) > maxWidth && result.size() >= 4)
        result.remove(result.size() - 4, 1);
    return result;
}

}

NyPainterController::NyPainterController()
    : document(new NyMessageDocument)
{
    // Keeps a text cursor from being drawn when paintBubbleHtml lays out the owned document with
    // this context.
    paintContext.cursorPosition = -1;
}

NyPainterController::~NyPainterController()
{
    disconnect();
    delete document;
}

void NyPainterController::Creating()
{
    NyLog::instance()->trace("--- Creating NyPainterController ---\n");
    NyLog::instance()->trace("--- Creating NyPainterController over ---\n");
}

// --- Paths --------------------------------------------------------------------

QPainterPath NyPainterController::pillPath(const QRectF& r) const
{
    // d is truncated to whole pixels. For r = (0, 0, 60, 20): d = 40, the path starts at (10, 0)
    // and runs clockwise round the square (40, 0, 20, 20) to (50, 20). The second arc's start
    // point then draws the bottom edge back to (10, 20).
    const qreal x = r.x(), y = r.y(), h = r.height();
    const int d = int(r.width() - h);
    QPainterPath path;
    path.moveTo(x + h / 2, y);
    path.arcTo(QRectF(x + d, y, h, h), 90, -180);
    // A negative height turns the square over: the left half circle runs from
    // its bottom through its leftmost point back to the top.
    path.arcTo(QRectF(x, y + h, h, -h), 90, 180);
    return path;
}

QPainterPath NyPainterController::outerPillPath(const QRectF& r) const
{
    // Widens r by half its height on each side, so the half circles stand outside r: r = (10, 0,
    // 40, 20) becomes the pill (0, 0, 60, 20).
    return pillPath(QRectF(r.x() - r.height() / 2, r.y(), r.width() + r.height(), r.height()));
}

QPainterPath NyPainterController::tabPath(const QRect& r) const
{
    // right() and bottom() are the last pixel inside, hence the +1. Only the top-left corner is
    // cut, in one-pixel steps; the last point stops one pixel short of the first, and the fill
    // closes the gap.
    const qreal L = r.left(), T = r.top(), R = r.right(), B = r.bottom();
    return polyline({ { L + 8, T }, { R + 1, T }, { R + 1, B + 1 }, { L, B + 1 }, { L, T + 7 }, { L + 1, T + 6 },
                      { L + 1, T + 5 }, { L + 5, T + 1 }, { L + 6, T + 1 }, { L + 7, T } });
}

QPainterPath NyPainterController::steppedRectPath(const QRectF& r) const
{
    // All four corners are cut in the same one-pixel steps over 7 px each way, so the steps on
    // opposite sides meet only on sides shorter than about 14 px.
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    return polyline({ { x + 8, y },
                      { x + w - 7, y }, { x + w - 6, y + 1 }, { x + w - 5, y + 1 }, { x + w - 1, y + 5 },
                      { x + w - 1, y + 6 }, { x + w, y + 7 },
                      { x + w, y + h - 7 }, { x + w - 1, y + h - 6 }, { x + w - 1, y + h - 5 },
                      { x + w - 5, y + h - 1 }, { x + w - 6, y + h - 1 }, { x + w - 7, y + h },
                      { x + 7, y + h }, { x + 6, y + h - 1 }, { x + 5, y + h - 1 }, { x + 1, y + h - 5 },
                      { x + 1, y + h - 6 }, { x, y + h - 7 },
                      { x, y + 7 }, { x + 1, y + 6 }, { x + 1, y + 5 }, { x + 5, y + 1 }, { x + 6, y + 1 },
                      { x + 7, y } });
}

void NyPainterController::paintSteppedRect(QPainter& painter, const QRectF& r)
{
    painter.drawPath(steppedRectPath(r));
}

QPainterPath NyPainterController::textPath(const QPoint& origin, const QString& text, const QFont& font) const
{
    QPainterPath path;
    path.addText(QPointF(origin), font, text);
    path.closeSubpath();
    return path;
}

QPainterPath NyPainterController::elidedTextPath(const QPoint& origin, int maxWidth, const QString& text,
                                                 const QFont& font) const
{
    QPainterPath path;
    path.addText(QPointF(origin), font, elide(text, maxWidth, QFontMetrics(font)));
    return path;
}

// --- Rectangles -----------------------------------------------------------------

void NyPainterController::paintRect(QPainter& painter, const QRect& r, const QColor& fill, bool border)
{
    QRect drawn = r;
    if (border) {
        QPen pen;
        // A cosmetic pen stays one device pixel wide whatever the painter's transform.
        pen.setCosmetic(true);
        pen.setBrush(NyStyle::instance()->borderColor);
        painter.setPen(pen);
        // A 1-px outline covers one column and row more than the rectangle
        // handed to it: shrink it so the outline stays inside r.
        drawn = QRect(QPoint(r.left(), r.top()), QPoint(r.right() - 1, r.bottom() - 1));
    } else {
        painter.setPen(Qt::NoPen);
    }
    painter.setBrush(QBrush(fill));
    painter.drawRects(&drawn, 1);
}

void NyPainterController::paintTopEdge(QPainter& painter, const QRect& r, const QColor& c)
{
    // A rectangle from (left, top) to (right, top) is one row high; it is filled with the edge
    // colour and gets no outline.
    paintRect(painter, QRect(QPoint(r.left(), r.top()), QPoint(r.right(), r.top())), c, false);
}

void NyPainterController::paintBottomEdge(QPainter& painter, const QRect& r, const QColor& c)
{
    paintRect(painter, QRect(QPoint(r.left(), r.bottom()), QPoint(r.right(), r.bottom())), c, false);
}

void NyPainterController::paintGradientRect(QPainter& painter, const QRectF& r, const QColor& c0, const QColor& c1,
                                            bool horizontal, bool rounded)
{
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    // Both ends of the horizontal gradient share one y, so its colour changes only from left to
    // right.
    QLinearGradient gradient = horizontal ? QLinearGradient(x, y + h, x + w, y + h) : QLinearGradient(x, y, x, y + h);
    gradient.setColorAt(0, c0);
    gradient.setColorAt(1, c1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    // For w = 100 and h = 20 the roundness values are 10 and 50: both a 5 px radius.
    if (rounded)
        drawRoundRect(painter, r, roundness(1000, w), roundness(1000, h));
    else
        painter.drawRects(&r, 1);
}

void NyPainterController::paintDropShadow(QPainter& painter, const QRect& r, int height)
{
    // The band covers height rows, starting two rows below r's last row and one pixel in from each
    // side: bottom() = 99 with height 4 gives rows 101 to 104. A height of 0 or less leaves the
    // band invalid, and nothing is drawn.
    const QRect band(QPoint(r.left() + 1, r.bottom() + 2), QPoint(r.right() - 1, r.bottom() + 1 + height));
    QLinearGradient gradient(r.left() + 1, r.bottom() + 2, r.left() + 1, r.bottom() + 2 + height);
    gradient.setColorAt(0, QColor(0, 0, 0, 50));
    gradient.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setBrush(gradient);
    painter.setPen(Qt::NoPen);
    if (band.isValid())
        painter.drawRects(&band, 1);
}

void NyPainterController::paintColorFade(QPainter& painter, const QRectF& r, const QColor& c)
{
    QLinearGradient gradient(r.x(), r.y(), r.x(), r.y() + r.height());
    gradient.setColorAt(0, withAlpha(c, 0));
    gradient.setColorAt(1, withAlpha(c, 200));
    QPen pen;
    // The outline takes the identity colour. The fill fades from transparent at the top to c at
    // alpha 200, within 10 px corners.
    pen.setBrush(identityColour());
    painter.setPen(pen);
    painter.setBrush(gradient);
    drawRoundRect(painter, r, roundness(2000, r.width()), roundness(2000, r.height()));
}

void NyPainterController::paintHeaderBand(QPainter& painter, const QRectF& r, const QColor& c)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRects(&r, 1);

    // The bands stay inside r when r is lower than they are.
    const QRectF band = QRectF(r.x(), r.y(), r.width(), 60).intersected(r);
    // Over the 60 px band, one 30 px gradient darkens the top half, and the other lightens the
    // lower half up to opaque white, so the band runs into the white base.
    painter.setBrush(c == noColour ? identityColour() : c);
    painter.drawRects(&band, 1);

    const QRectF upper(r.x(), r.y(), r.width(), 30);
    QLinearGradient dark(upper.topLeft(), upper.bottomLeft());
    dark.setColorAt(0, QColor(0, 0, 0, 255));
    dark.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setBrush(dark);
    const QRectF upperShown = upper.intersected(r);
    painter.drawRects(&upperShown, 1);

    const QRectF lower(r.x(), r.y() + 30, r.width(), 30);
    QLinearGradient light(lower.topLeft(), lower.bottomLeft());
    light.setColorAt(0, QColor(255, 255, 255, 0));
    light.setColorAt(0.15, QColor(255, 255, 255, 100));
    light.setColorAt(1, QColor(255, 255, 255, 255));
    painter.setBrush(light);
    const QRectF lowerShown = lower.intersected(r);
    painter.drawRects(&lowerShown, 1);
}

void NyPainterController::paintIdentityGlow(QPainter& painter, const QRectF& r, int xRoundness, int yRoundness,
                                            bool visible)
{
    // With visible false both stops are transparent; only the painter's current pen shows, since
    // none is set here.
    const QColor colour = identityColour();
    QLinearGradient gradient(r.x(), r.y(), r.x(), r.y() + r.height());
    gradient.setColorAt(0, withAlpha(colour, visible ? 200 : 0));
    gradient.setColorAt(1, withAlpha(colour, 0));
    painter.setBrush(gradient);
    drawRoundRect(painter, r, xRoundness, yRoundness);
}

// --- Bars -----------------------------------------------------------------------

void NyPainterController::paintGlossBar(QPainter& painter, const QRectF& r, int state, bool rounded,
                                        const QColor& top, const QColor& bottom)
{
    NyStyle* style = NyStyle::instance();
    // A noColour end falls back to the style's bar colours.
    const QColor topColour = top == noColour ? style->getBarTopColor() : top;
    const QColor bottomColour = bottom == noColour ? style->getBarBottomColor() : bottom;

    if (!style->isGlossTheme()) {
        paintGradientRect(painter, r, topColour, bottomColour, false, rounded);
    } else {
        // Five fills are stacked, each over the last: the opaque bottom colour; a darkening shade;
        // the top colour fading over the upper half; a white sheen there; and the top colour
        // rising over the lowest quarter.
        const QRectF upper(r.x(), r.y(), r.width(), r.height() / 2);
        const QRectF lowest(r.x(), r.y() + r.height() - r.height() / 4, r.width(), r.height() / 4);
        paintGradientRect(painter, r, bottomColour, bottomColour, false, rounded);
        paintGradientRect(painter, r, QColor(0, 0, 0, 50), QColor(0, 0, 0, 150), false, rounded);
        paintGradientRect(painter, upper, withAlpha(topColour, 125), withAlpha(topColour, 25), false, rounded);
        paintGradientRect(painter, upper, QColor(255, 255, 255, 125), QColor(255, 255, 255, 25), false, rounded);
        paintGradientRect(painter, lowest, withAlpha(topColour, 0), topColour, false, rounded);
    }

    // State 1 darkens toward the bottom and state 2 adds an even white veil; any other state adds
    // nothing.
    if (state == 1)
        paintGradientRect(painter, r, QColor(255, 255, 255, 0), QColor(0, 0, 0, 100), false, rounded);
    else if (state == 2)
        paintGradientRect(painter, r, QColor(255, 255, 255, 50), QColor(255, 255, 255, 50), false, rounded);
}

void NyPainterController::paintButtonBackground(QPainter& painter, const QRect& r, int type)
{
    NyStyle* style = NyStyle::instance();
    const int L = r.left(), T = r.top(), R = r.right(), B = r.bottom();
    const int w = R - L + 1, h = B - T + 1;

    painter.setPen(Qt::NoPen);
    painter.setBrush(style->borderColor);
    // Filled in the border colour: the face drawn one pixel in leaves a one-pixel rim of it.
    drawRoundRect(painter, QRectF(L, T, w, h), roundness(1000, w), roundness(1000, h));

    // Integer divisions, as for the outer edge: the face is one pixel in.
    const int iw = R - L - 1, ih = B - T - 1;
    const QRectF face(L + 1, T + 1, iw, ih);
    // Type 1 takes the rounded gloss bar, type 2 a fixed blue gradient, and any other type the
    // style's gradient colours made opaque.
    if (type == 1) {
        paintGlossBar(painter, face, 0, true, noColour, noColour);
        return;
    }
    QLinearGradient gradient(L + 1, T + 1, L + 1, B);
    if (type == 2) {
        gradient.setColorAt(0, QColor(0, 110, 180));
        gradient.setColorAt(1, QColor(10, 150, 220));
    } else {
        gradient.setColorAt(0, withAlpha(style->gradientTopColor, 255));
        gradient.setColorAt(1, withAlpha(style->gradientBottomColor, 255));
    }
    painter.setBrush(gradient);
    // The same 5 px radius as the outer edge, capped only by drawRoundRect: a 40 px wide button
    // has iw = 38 and a roundness of 26.
    drawRoundRect(painter, face, iw > 0 ? 1000 / iw : 0, ih > 0 ? 1000 / ih : 0);
}

void NyPainterController::paintItemBackground(QPainter& painter, const QRectF& r, int type)
{
    // Types 1 and 2 give the plain bar, 3 the darkened one and 4 the veiled one; other types draw
    // nothing.
    int state;
    switch (type) {
    case 1:
    case 2:
        state = 0;
        break;
    case 3:
        state = 1;
        break;
    case 4:
        state = 2;
        break;
    default:
        return;
    }
    NyStyle* style = NyStyle::instance();
    // paintGlossBar leaves its pen and brush on the painter; save and restore keep them from the
    // caller.
    painter.save();
    paintGlossBar(painter, r, state, false, style->getItemTopColor(), style->getItemBottomColor());
    painter.restore();
}

// --- Bubbles ----------------------------------------------------------------------

QPainterPath NyPainterController::bubblePathLeft(const QRectF& b) const
{
    // The body spans x + 10 to x + w, with 10 px corners, and the tail fills the 10 px left of it.
    // The path runs to the tail's tip at (x, y + h - 5) and curves back to (x + 10, y + h - 10).
    // The last arc's start then draws the left edge.
    const qreal x = b.x(), y = b.y(), w = b.width(), h = b.height();
    QPainterPath path;
    path.moveTo(x + 20, y);
    path.arcTo(QRectF(x + w - 20, y, 20, 20), 90, -90);
    path.arcTo(QRectF(x + w - 20, y + h - 20, 20, 20), 0, -90);
    // The bottom-left corner is only begun; the tail takes over from there.
    path.arcTo(QRectF(x + 10, y + h - 20, 20, 20), -90, -50);
    path.lineTo(x, y + h - 5);
    path.cubicTo(x + 12, y + h - 8, x + 8, y + h - 12, x + 10, y + h - 10);
    path.arcTo(QRectF(x + 10, y, 20, 20), -180, -90);
    return path;
}

QPainterPath NyPainterController::bubblePathRight(const QRectF& b) const
{
    // This mirrors bubblePathLeft: the body spans x to x + w - 10, and the tail's tip is at (x +
    // w, y + h - 5).
    const qreal x = b.x(), y = b.y(), w = b.width(), h = b.height();
    QPainterPath path;
    path.moveTo(x + w - 20, y);
    path.arcTo(QRectF(x, y, 20, 20), 90, 90);
    path.arcTo(QRectF(x, y + h - 20, 20, 20), 180, 90);
    path.arcTo(QRectF(x + w - 30, y + h - 20, 20, 20), 270, 50);
    path.lineTo(x + w, y + h - 5);
    path.cubicTo(x + w - 12, y + h - 8, x + w - 8, y + h - 12, x + w - 10, y + h - 10);
    path.arcTo(QRectF(x + w - 30, y, 20, 20), 0, 90);
    return path;
}

void NyPainterController::paintBubble(QPainter& painter, const QRectF& r, const QColor& fill, bool tailRight)
{
    NyStyle* style = NyStyle::instance();
    // Narrow bubbles keep room for their corners and tail.
    const int W = std::max(int(r.width()), 30);
    const QRectF B(r.x() + 1, r.y() + 1, W - 2, r.height() - 2);
    const qreal bx = B.x(), by = B.y(), bw = B.width(), bh = B.height();
    auto outline = [this, tailRight](const QRectF& b) { return tailRight ? bubblePathRight(b) : bubblePathLeft(b); };
    const QPainterPath P = outline(B);

    // Only this first fill is outlined, in grey. From here on the pen is NoPen.
    painter.setPen(QPen(QColor(180, 180, 180), 1));
    painter.setBrush(fill);
    painter.drawPath(P);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 50));
    painter.drawPath(P);

    if (style->isShadedTheme()) {
        // The shadow is the outline of a 20 px high bubble over B's bottom, so it keeps the same
        // corners and tail.
        const QRectF S(bx, by + bh - 20, bw, 20);
        QLinearGradient shadow(S.x(), S.y(), S.x(), S.y() + 20);
        shadow.setColorAt(0.5, QColor(0, 0, 0, 0));
        shadow.setColorAt(1, QColor(0, 0, 0, 50));
        painter.setBrush(shadow);
        painter.drawPath(outline(S));

        // The highlight keeps off the tail: with the tail on the left the body starts 10 px
        // further right, hence bx + 11 against bx + 1.
        const QRectF G(tailRight ? bx + 1 : bx + 11, by + 1, bw - 12, 15);
        QLinearGradient highlight(int(G.x()), int(G.y()), int(G.x()), int(G.y() + 10));
        highlight.setColorAt(0, QColor(255, 255, 255, 200));
        highlight.setColorAt(1, QColor(255, 255, 255, 0));
        painter.setBrush(highlight);
        drawRoundRect(painter, G, roundness(2000, G.width()), roundness(2000, G.height()));
    } else if (style->isGlossTheme()) {
        const QRectF D(tailRight ? bx : bx + 10, by, bw - 10, 30);
        const QRectF E(tailRight ? bx + 5 : bx + 15, by + 1, bw - 20, 15);
        // The outline of F is filled twice: first fading into the opaque fill colour, then into
        // white at alpha 180.
        const QRectF F(bx, by + bh - 21, bw, 20);
        const QPainterPath bottom = outline(F);

        QLinearGradient band(int(D.x()), int(D.y()), int(D.x()), int(D.y() + 15));
        band.setColorAt(0, QColor(0, 0, 0, 50));
        band.setColorAt(1, QColor(255, 255, 255, 0));
        painter.setBrush(band);
        drawRoundRect(painter, D, roundness(2000, D.width()), roundness(2000, D.height()));

        QLinearGradient pure(F.x(), F.y(), F.x(), F.y() + 20);
        pure.setColorAt(0.5, QColor(0, 0, 0, 0));
        pure.setColorAt(1, withAlpha(fill, 255));
        painter.setBrush(pure);
        painter.drawPath(bottom);

        QLinearGradient glow(F.x(), F.y(), F.x(), F.y() + 20);
        glow.setColorAt(0.5, QColor(0, 0, 0, 0));
        glow.setColorAt(1, QColor(255, 255, 255, 180));
        painter.setBrush(glow);
        painter.drawPath(bottom);

        QLinearGradient highlight(int(E.x()), int(E.y()), int(E.x()), int(E.y() + 10));
        highlight.setColorAt(0, QColor(255, 255, 255, 200));
        highlight.setColorAt(1, QColor(255, 255, 255, 0));
        painter.setBrush(highlight);
        drawRoundRect(painter, E, roundness(2000, E.width()), roundness(2000, E.height()));
    }
}

// --- Status balls -------------------------------------------------------------------

void NyPainterController::paintBall(QPainter& painter, const QRectF& r, const QColor& c)
{
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    // The radius is the full width, and the focal point, where the shade is transparent, lies a
    // quarter of the height down, so the top stays lightest. The ball uses the painter's pen.
    QRadialGradient shading(QPointF(x + w / 2, y + h / 2), w, QPointF(x + w / 2, y + h / 4));
    painter.setBrush(c);
    painter.drawEllipse(r);
    shading.setColorAt(0, QColor(255, 255, 255, 0));
    shading.setColorAt(1, QColor(0, 0, 0, 150));
    painter.setBrush(shading);
    painter.drawEllipse(r);
}

QPixmap NyPainterController::statusBallPixmap(const QRectF& r, const QColor& c)
{
    // A zero width or height gives a null pixmap, handed back unpainted. Otherwise the ball goes
    // on a transparent pixmap, in r shrunk by one pixel a side, read in the pixmap's coordinates.
    QPixmap pixmap(int(r.width()), int(r.height()));
    if (pixmap.isNull())
        return pixmap;
    pixmap.fill(QColor(255, 255, 255, 0));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    paintBall(painter, QRectF(r.x() + 1, r.y() + 1, r.width() - 2, r.height() - 2), c);
    painter.end();
    return pixmap;
}

QPixmap NyPainterController::statusPixmap(const QRectF& r, Status s)
{
    return statusBallPixmap(r, NyStyle::instance()->getStatusColor(s));
}

void NyPainterController::paintStatusBall(QPainter& painter, const QRectF& r, Status s)
{
    paintBall(painter, r, NyStyle::instance()->getStatusColor(s));
}

QIcon NyPainterController::statusBallIcon(const QRectF& r, Status s)
{
    QPixmap pixmap(int(r.width()), int(r.height()));
    if (pixmap.isNull())
        return QIcon();
    pixmap.fill(QColor(255, 255, 255, 0));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    paintStatusBall(painter, QRectF(r.x() + 1, r.y() + 1, r.width() - 2, r.height() - 2), s);
    painter.end();
    return QIcon(pixmap);
}

// --- Plates -------------------------------------------------------------------------

void NyPainterController::paintPlateBar(QPainter& painter, const QRectF& r, int state)
{
    // The bar leaves its bottom 5 px to a shadow strip; both rectangles are truncated to whole
    // pixels.
    const QRect bar(int(r.x()), int(r.y()), int(r.width()), int(r.height() - 5));
    paintGlossBar(painter, bar, state, false, noColour, noColour);
    const QRect strip(int(r.x()), int(r.y() + r.height() - 5), int(r.width()), 5);
    paintGradientRect(painter, strip, QColor(0, 0, 0, 100), QColor(255, 255, 255, 0), false, false);
}

void NyPainterController::paintNamePlate(QPainter& painter, const QRect& r, const QString& name, int textOffset,
                                         const QColor& textColor, int state)
{
    // For H = 60 the text starts textOffset + 6 + 5 px from the left and 3 px down. The size
    // int(60 / 6.5) = 9 is raised to 12, the size for 11 or less.
    const int H = r.bottom() - r.top() + 1;
    const int offset = textOffset + H / 10;

    painter.save();
    painter.setPen(Qt::NoPen);
    paintPlateBar(painter, QRectF(r), state);

    const QRectF textArea(r.left() + offset + std::max(H / 15, 5), r.top() + std::max(H / 25, 3),
                          (r.right() - r.left() + 1) - offset - H / 8, H);
    const int points = int(H / 6.5);
    QFont font(QStringLiteral("Arial"), points <= 11 ? 12 : points);
    font.setWeight(QFont::Bold);
    paintText(painter, textArea, name, Qt::AlignLeft | Qt::TextSingleLine, textColor, &font, true);
    painter.restore();
}

// --- Pictures -----------------------------------------------------------------------

void NyPainterController::paintPixmap(QPainter& painter, const QPixmap& pm, const QRect& r, float opacity)
{
    // The opacity stays set on the painter after the call. The pixmap is scaled to fill r.
    painter.setOpacity(opacity);
    painter.drawPixmap(QRect(r.left(), r.top(), r.right() - r.left() + 1, r.bottom() - r.top() + 1), pm);
}

void NyPainterController::paintPixmapCentered(QPainter& painter, const QPixmap& pm, const QRect& r, float opacity)
{
    painter.save();
    const int w = r.right() - r.left() + 1, h = r.bottom() - r.top() + 1;
    // Only a side smaller than r is centred: w = 100 and a 60 px pixmap give dx = 20, while a
    // wider pixmap starts at r's edge and reaches past it.
    const int dx = pm.width() < w ? (w - pm.width()) / 2 : 0;
    const int dy = pm.height() < h ? (h - pm.height()) / 2 : 0;
    paintPixmap(painter, pm, QRect(r.left() + dx, r.top() + dy, pm.width(), pm.height()), opacity);
    painter.restore();
}

void NyPainterController::paintPixmapCropped(QPainter& painter, const QPixmap& pm, const QRect& r)
{
    // The source is r's area in the pixmap's coordinates, cut to the pixmap and stretched over r.
    // A 50 x 50 pixmap with r = (10, 10, 100, 100) gives a 40 px square scaled to 100.
    QRect source = r;
    if (pm.width() < r.width())
        source.setRight(r.left() + pm.width() - 1);
    if (pm.height() < r.height())
        source.setBottom(r.top() + pm.height() - 1);
    // Clip first: QPixmap::copy hands back the whole picture for an empty area.
    const QRect visible = source.intersected(pm.rect());
    if (visible.isEmpty())
        return;
    const QPixmap part = pm.copy(visible);
    painter.drawPixmap(QRect(r.left(), r.top(), r.right() - r.left() + 1, r.bottom() - r.top() + 1), part);
}

// --- Text -------------------------------------------------------------------------

void NyPainterController::paintText(QPainter& painter, const QRectF& r, const QString& text, int flags,
                                    const QColor& color, const QFont* font, bool elide)
{
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    // With no font given, the text uses Arial at 8 points; save and restore keep the font, pen and
    // hint from the caller.
    painter.setFont(font ? *font : QFont(QStringLiteral("Arial"), 8));
    QPen pen;
    pen.setBrush(QBrush(color));
    painter.setPen(pen);
    // Eliding goes through NyRemoteText::elide at the width truncated to whole pixels, not the
    // local helper.
    const QString shown = elide ? NyRemoteText::elide(text, QFontMetrics(painter.font()), int(r.width())) : text;
    painter.drawText(r, flags, shown);
    painter.restore();
}

QString NyPainterController::elideToWidth(const QRectF& r, const QString& text, const QFont& font) const
{
    return elide(text, int(r.width()), QFontMetrics(font));
}

QRectF NyPainterController::textRect(const QPointF& origin, const QString& text, const QFont& font) const
{
    const QFontMetrics metrics(font);
    return QRectF(origin.x(), origin.y(), metrics.horizontalAdvance(text), metrics.height());
}

// --- Bubble texts and name tags ---------------------------------------------------

QRect NyPainterController::bubbleTextRect(QPainter& painter, const QRect& r, const QColor& fill, Qt::Alignment side,
                                          bool plain)
{
    const int L = r.left(), T = r.top(), R = r.right(), B = r.bottom();
    if (plain)
        return QRect(QPoint(L + 2, T + 2), QPoint(R - 2, B - 2));
    const bool left = side & Qt::AlignLeft;
    paintBubble(painter, QRectF(L, T, R - L + 1, B - T + 1), fill, !left);
    // The tail's side keeps 17 px, the other 7.
    return left ? QRect(QPoint(L + 17, T + 2), QPoint(R - 7, B - 2)) : QRect(QPoint(L + 7, T + 2), QPoint(R - 17, B - 2));
}

void NyPainterController::paintBubbleText(QPainter& painter, NyTextComponent& text, NyMessageDocument* doc,
                                          const QRect& r, const QColor& fill, Qt::Alignment side, bool plain)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRect textArea = bubbleTextRect(painter, r, fill, side, plain);
    // Antialiasing serves the bubble's curves and is off while the text component draws.
    painter.setRenderHint(QPainter::Antialiasing, false);
    text.drawDocument(&painter, textArea.topLeft(), doc);
    painter.restore();
}

void NyPainterController::paintBubbleDocument(QPainter& painter, QTextDocument* doc, const QRect& r, const QColor& fill,
                                              Qt::Alignment side, bool plain)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRect textArea = bubbleTextRect(painter, r, fill, side, plain);
    if (doc) {
        painter.translate(textArea.topLeft());
        QAbstractTextDocumentLayout::PaintContext context;
        // The clip spans the ideal width and page height, both truncated; a null document leaves
        // just the bubble.
        context.clip = QRectF(0, 0, int(doc->idealWidth()), int(doc->pageSize().height()));
        doc->documentLayout()->draw(&painter, context);
    }
    painter.restore();
}

void NyPainterController::paintBubbleHtml(QPainter& painter, const NySafeHtml& html, const QRect& r, const QColor& fill,
                                          Qt::Alignment side, bool plain)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRect textArea = bubbleTextRect(painter, r, fill, side, plain);
    // The owned document is refilled in this order: font, markup, smileys, then width, so the
    // layout matches the final content. It keeps the last bubble's content until the next call.
    documentFont = QFont(QStringLiteral("Arial"), 8);
    document->setDefaultFont(documentFont);
    document->setHtml(html);
    NySmileyController::instance()->insertSmileys(document);
    document->setTextWidth(textArea.width());
    painter.translate(textArea.topLeft());
    document->documentLayout()->draw(&painter, paintContext);
    painter.restore();
}

int NyPainterController::paintNameTag(QPainter& painter, const QString& text, const QRect& r, const QColor& fill,
                                      const QColor& textColor, const QFont* font, Qt::Alignment side)
{
    painter.save();
    const QFont tagFont = font ? *font : NyTextComponent::defaultFont();
    painter.setPen(Qt::NoPen);
    const int L = r.left(), T = r.top(), R = r.right(), B = r.bottom();
    // The pill is the text plus 6 px a side, cut to r's width, and the text is elided only when
    // cut. An 80 px text in a 60 px r gives a 60 px pill and a 48 px text area.
    const int natural = NyTextComponent::textWidth(text, &tagFont) + 12;
    const int width = std::min(natural, R - L + 1);
    const int left = (side & Qt::AlignLeft) ? L : R - width + 1;
    painter.setBrush(QBrush(fill));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.drawPath(pillPath(QRectF(left, T, width, B - T + 1)));
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Whole advances round down: a text that fits its pill is not elided
    // for a fraction of a pixel.
    paintText(painter, QRectF(left + 6, T + 2, width - 12, B - T - 3), text, Qt::AlignCenter, textColor, &tagFont,
              width < natural);
    painter.restore();
    return width;
}
