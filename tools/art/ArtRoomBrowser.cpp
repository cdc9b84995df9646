// Pictures of the room browser: the refresh sign of its buttons and menus,
// and the small bubble that marks a room the account has joined. Drawn at
// four times their size and scaled down.
#include "NyArt.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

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

// Two green arcs chasing each other round, each with an arrow head.
void drawRefresh(QPainter& p, const QRectF& r)
{
    const qreal u = r.width() / 16;
    const QRectF ring = r.adjusted(3 * u, 3 * u, -3 * u, -3 * u);
    const QColor dark(30, 120, 40);
    p.setPen(QPen(QColor(70, 175, 70), 2.2 * u, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(ring, 30 * 16, 130 * 16);
    p.drawArc(ring, 210 * 16, 130 * 16);
    p.setPen(QPen(dark, 0.6 * u));
    p.setBrush(QColor(70, 175, 70));
    const QPointF c = ring.center();
    const qreal radius = ring.width() / 2;
    for (int turn = 0; turn < 2; ++turn) {
        // The head sits at the end of each arc, pointing along it.
        const qreal sign = turn == 0 ? 1 : -1;
        const QPointF tip = c + QPointF(-radius * 0.94 * sign, -radius * 0.34 * sign);
        QPainterPath head;
        head.moveTo(tip + QPointF(-2.6 * u * sign, 0));
        head.lineTo(tip + QPointF(2.4 * u * sign, -0.4 * u * sign));
        head.lineTo(tip + QPointF(0.2 * u * sign, 3.2 * u * sign));
        head.closeSubpath();
        p.drawPath(head);
    }
}

// A small blue speech bubble with three white dots.
void drawJoined(QPainter& p, const QRectF& r)
{
    const qreal u = r.width() / 16;
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(1 * u, 2 * u, 14 * u, 9.5 * u), 3.5 * u, 3.5 * u);
    QPainterPath tail;
    tail.moveTo(3.5 * u, 10 * u);
    tail.lineTo(2.5 * u, 14.5 * u);
    tail.lineTo(8 * u, 10.5 * u);
    tail.closeSubpath();
    bubble = bubble.united(tail);
    QLinearGradient fill(0, r.top(), 0, r.bottom());
    fill.setColorAt(0, QColor(120, 190, 245));
    fill.setColorAt(1, QColor(35, 110, 200));
    p.setPen(QPen(QColor(25, 80, 150), 0.8 * u));
    p.setBrush(fill);
    p.drawPath(bubble);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF((4.8 + 3.2 * i) * u, 6.8 * u), 1.1 * u, 1.1 * u);
}

}

NY_ART(drawRoomBrowserPictures)
{
    const QString dir = NyArt::folder(root, QStringLiteral("nyIcon"));
    drawIcon(dir + QStringLiteral("/iconRefresh.png"), 16, drawRefresh);
    drawIcon(dir + QStringLiteral("/iconChat.png"), 16, drawJoined);
}
