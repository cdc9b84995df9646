// The refresh sign of the room browser's buttons and menus, drawn at four
// times its size and scaled down.
#include "NyArt.h"

#include <QImage>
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

}

NY_ART(drawRoomBrowserPictures)
{
    const QString dir = NyArt::folder(root, QStringLiteral("nyIcon"));
    drawIcon(dir + QStringLiteral("/iconRefresh.png"), 16, drawRefresh);
}
