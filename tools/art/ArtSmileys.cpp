/*
 * Draws seven smiley faces on a 76 px canvas and scales each down to 19 px with smooth filtering
 * before handing it to NyArt::save in the nySmileys folder. drawFace paints the shared yellow
 * disc, then leaves a dark 5 px round-capped pen and no brush set before calling the lambda that
 * adds the features. The eyes and curve helpers are shared by several faces. Lambdas that change
 * the pen or brush wrap the change in save and restore, so strokes drawn afterwards still use
 * drawFace's pen.
 */
#include "NyArt.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <functional>

// The seven smileys that rich text shows in place of their codes: simple
// round faces, drawn large and scaled down so the small copies stay smooth.

namespace {

const int shownSize = 19;
// The drawing is four times the shown size, 76 / 19, so the scaled copy stays smooth.
const int drawnSize = 76;

void drawFace(const QString& file, const std::function<void(QPainter&)>& features)
{
    QImage image(drawnSize, drawnSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // The disc is inset 4 px, which keeps the 4 px outline, half of which lies outside the
    // ellipse, inside the canvas.
    const QRectF face(4, 4, 68, 68);
    // The gradient centre sits up and left of the face, so the highlight falls there.
    QRadialGradient skin(QPointF(28, 24), 52);
    skin.setColorAt(0, QColor(255, 244, 150));
    skin.setColorAt(0.6, QColor(255, 214, 40));
    skin.setColorAt(1, QColor(235, 160, 10));
    p.setPen(QPen(QColor(150, 95, 0), 4));
    p.setBrush(skin);
    p.drawEllipse(face);

    p.setPen(QPen(QColor(70, 40, 0), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    features(p);
    p.end();
    NyArt::save(image.scaled(shownSize, shownSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), file);
}

void eyes(QPainter& p)
{
    // Save and restore bring back drawFace's mouth pen and empty brush once the eyes are filled.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 40, 0));
    p.drawEllipse(QRectF(24, 22, 8, 12));
    p.drawEllipse(QRectF(44, 22, 8, 12));
    p.restore();
}

// The curve is a quadratic from (22, y0) to (54, y0) with its control point at (38, yMid). A yMid
// below y0 on screen (a larger value) bends it into a smile, as curve(46, 62) does; a smaller
// value bends it into a frown, as curve(58, 44) does.
QPainterPath curve(qreal y0, qreal yMid)
{
    QPainterPath mouth;
    mouth.moveTo(22, y0);
    mouth.quadTo(38, yMid, 54, y0);
    return mouth;
}

}

NY_ART(smileys)
{
    const QString dir = NyArt::folder(root, QStringLiteral("nySmileys"));

    drawFace(dir + QStringLiteral("/Smile.png"), [](QPainter& p) {
        eyes(p);
        p.drawPath(curve(46, 62));
    });

    drawFace(dir + QStringLiteral("/Frown.png"), [](QPainter& p) {
        eyes(p);
        p.drawPath(curve(58, 44));
    });

    drawFace(dir + QStringLiteral("/BigSmile.png"), [](QPainter& p) {
        eyes(p);
        QPainterPath mouth;
        mouth.moveTo(18, 42);
        mouth.lineTo(58, 42);
        mouth.quadTo(56, 64, 38, 64);
        mouth.quadTo(20, 64, 18, 42);
        // The mouth is filled dark red and keeps the outline pen; the teeth are then drawn without
        // a pen across its top.
        p.setBrush(QColor(120, 20, 20));
        p.drawPath(mouth);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(22, 44, 32, 6));
    });

    drawFace(dir + QStringLiteral("/StickingOutTongue.png"), [](QPainter& p) {
        eyes(p);
        p.save();
        p.setPen(QPen(QColor(150, 30, 50), 3));
        p.setBrush(QColor(240, 90, 110));
        p.drawRoundedRect(QRectF(32, 48, 16, 18), 8, 8);
        p.restore();
        // The tongue comes first, so the lip line at y 48 crosses over its top.
        p.drawLine(QPointF(22, 48), QPointF(54, 48));
    });

    drawFace(dir + QStringLiteral("/Wink.png"), [](QPainter& p) {
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 40, 0));
        p.drawEllipse(QRectF(24, 22, 8, 12));
        p.restore();
        QPainterPath closed;
        closed.moveTo(42, 30);
        closed.quadTo(48, 24, 54, 30);
        p.drawPath(closed);
        p.drawPath(curve(46, 62));
    });

    drawFace(dir + QStringLiteral("/Blush.png"), [](QPainter& p) {
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(240, 70, 70, 150));
        p.drawEllipse(QRectF(12, 38, 14, 9));
        p.drawEllipse(QRectF(50, 38, 14, 9));
        p.restore();
        QPainterPath lids;
        lids.moveTo(22, 28);
        lids.quadTo(28, 34, 34, 28);
        lids.moveTo(42, 28);
        lids.quadTo(48, 34, 54, 28);
        p.drawPath(lids);
        // curve(52, 58) dips only 6, which gives a faint smile.
        p.drawPath(curve(52, 58));
    });

    drawFace(dir + QStringLiteral("/Crying.png"), [](QPainter& p) {
        eyes(p);
        p.drawPath(curve(60, 46));
        QPainterPath tear;
        // The tear starts under the left eye and is drawn after the frown, in its own saved pen
        // and brush.
        tear.moveTo(26, 36);
        tear.cubicTo(20, 46, 18, 54, 25, 55);
        tear.cubicTo(32, 54, 30, 46, 26, 36);
        p.save();
        p.setPen(QPen(QColor(30, 90, 180), 2));
        p.setBrush(QColor(110, 180, 255));
        p.drawPath(tear);
        p.restore();
    });
}
