// Pictures of the contact lists and the contact menu: the speech bubble a
// row shows while its contact is in a conversation, and the block and
// unblock signs. Drawn at four times their size and scaled down.
#include "NyArt.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <functional>

namespace {

const int scale = 4;

using Drawing = std::function<void(QPainter&, const QRectF&)>;

void drawIcon(const QString& file, int side, const Drawing& drawing)
{
    QImage big(side * scale, side * scale, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing);
    drawing(p, QRectF(0, 0, side * scale, side * scale));
    p.end();
    NyArt::save(big.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation), file);
}

// One rounded bubble with a tail at the lower left and three dots in it.
void drawChatBubble(QPainter& p, const QRectF& r)
{
    const QRectF body(r.left() + r.width() * 0.06, r.top() + r.height() * 0.1, r.width() * 0.88, r.height() * 0.62);
    QPainterPath bubble;
    bubble.addRoundedRect(body, r.width() * 0.2, r.width() * 0.2);
    QPainterPath tail;
    tail.moveTo(body.left() + body.width() * 0.18, body.bottom() - r.height() * 0.04);
    tail.lineTo(body.left() + body.width() * 0.08, r.bottom() - r.height() * 0.06);
    tail.lineTo(body.left() + body.width() * 0.48, body.bottom() - r.height() * 0.02);
    tail.closeSubpath();
    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0, QColor(130, 200, 250));
    fill.setColorAt(1, QColor(40, 120, 200));
    p.setPen(QPen(QColor(25, 80, 150), r.width() * 0.06));
    p.setBrush(fill);
    p.drawPath(bubble.united(tail));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const qreal dot = r.width() * 0.12;
    for (int i = 0; i < 3; ++i) {
        const QPointF centre(body.left() + body.width() * (0.28 + 0.22 * i), body.center().y());
        p.drawEllipse(centre, dot / 2, dot / 2);
    }
}

// A disc; struck through for "block", with a tick for "unblock".
void drawBlockSign(QPainter& p, const QRectF& r, bool blocking)
{
    const QRectF disc = r.adjusted(r.width() * 0.08, r.height() * 0.08, -r.width() * 0.08, -r.height() * 0.08);
    const QColor light = blocking ? QColor(250, 120, 110) : QColor(140, 225, 120);
    const QColor dark = blocking ? QColor(190, 30, 25) : QColor(40, 150, 40);
    QRadialGradient fill(disc.center() - QPointF(disc.width() * 0.2, disc.height() * 0.25), disc.width() * 0.75);
    fill.setColorAt(0, light);
    fill.setColorAt(1, dark);
    p.setPen(QPen(dark.darker(130), r.width() * 0.06));
    p.setBrush(fill);
    p.drawEllipse(disc);
    p.setPen(QPen(Qt::white, r.width() * 0.14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QPointF c = disc.center();
    const qreal arm = disc.width() * 0.27;
    if (blocking) {
        p.drawLine(c + QPointF(-arm, arm), c + QPointF(arm, -arm));
    } else {
        QPainterPath tick;
        tick.moveTo(c + QPointF(-arm, 0));
        tick.lineTo(c + QPointF(-arm * 0.25, arm * 0.7));
        tick.lineTo(c + QPointF(arm, -arm * 0.6));
        p.drawPath(tick);
    }
}

// A chevron on a soft disc, pointing up or down: the contacts page's button
// that shows (up) and hides (down) the account index under the list.
void drawArrow(QPainter& p, const QRectF& r, bool up)
{
    QRadialGradient disc(r.center(), r.width() * 0.5);
    disc.setColorAt(0, QColor(235, 240, 248));
    disc.setColorAt(1, QColor(190, 200, 215));
    p.setPen(QPen(QColor(120, 130, 145), r.width() * 0.05));
    p.setBrush(disc);
    p.drawEllipse(r.adjusted(r.width() * 0.06, r.height() * 0.06, -r.width() * 0.06, -r.height() * 0.06));
    const qreal x = r.center().x();
    const qreal y = r.center().y();
    const qreal w = r.width() * 0.24;
    const qreal h = r.height() * 0.13 * (up ? 1 : -1);
    QPainterPath chevron;
    chevron.moveTo(x - w, y + h);
    chevron.lineTo(x, y - h);
    chevron.lineTo(x + w, y + h);
    p.setPen(QPen(QColor(45, 60, 85), r.width() * 0.12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(chevron);
}

}

NY_ART(contactIcons)
{
    const QString dir = NyArt::folder(root, QStringLiteral("nyIcon"));
    drawIcon(dir + QStringLiteral("/iconChat.png"), 16, drawChatBubble);
    drawIcon(dir + QStringLiteral("/iconBlock.png"), 16,
             [](QPainter& p, const QRectF& r) { drawBlockSign(p, r, true); });
    drawIcon(dir + QStringLiteral("/iconUnblock.png"), 16,
             [](QPainter& p, const QRectF& r) { drawBlockSign(p, r, false); });
    drawIcon(dir + QStringLiteral("/iconUp.png"), 16, [](QPainter& p, const QRectF& r) { drawArrow(p, r, true); });
    drawIcon(dir + QStringLiteral("/iconDown.png"), 16,
             [](QPainter& p, const QRectF& r) { drawArrow(p, r, false); });
}
