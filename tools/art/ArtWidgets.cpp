#include "NyArt.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

// Two short arrows pointing away from each other along the diagonal: "show
// bigger". Drawn at four times the size and scaled down for soft edges.
void drawExpandArrows(QPainter& p, const QRectF& r, const QColor& colour, qreal pen)
{
    p.setPen(QPen(colour, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const qreal a = r.width() * 0.22;
    const QPointF topRight(r.right(), r.top());
    const QPointF bottomLeft(r.left(), r.bottom());
    p.drawLine(r.center() + QPointF(a * 0.3, -a * 0.3), topRight);
    p.drawLine(topRight, topRight + QPointF(-a * 1.4, 0));
    p.drawLine(topRight, topRight + QPointF(0, a * 1.4));
    p.drawLine(r.center() + QPointF(-a * 0.3, a * 0.3), bottomLeft);
    p.drawLine(bottomLeft, bottomLeft + QPointF(a * 1.4, 0));
    p.drawLine(bottomLeft, bottomLeft + QPointF(0, -a * 1.4));
}

void saveScaled(const QImage& big, int side, const QString& file)
{
    NyArt::save(big.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation), file);
}

}

// The corner icon of an expandable photo and the icon of an expandable name
// plate.
NY_ART(expandIcons)
{
    const QString dir = NyArt::folder(root, QStringLiteral("nyIcon"));
    const int scale = 4;

    {
        // A dark round badge with white arrows, readable on any photo.
        const int side = 18;
        QImage big(side * scale, side * scale, QImage::Format_ARGB32_Premultiplied);
        big.fill(Qt::transparent);
        QPainter p(&big);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF disc(2, 2, side * scale - 4, side * scale - 4);
        p.setPen(QPen(QColor(255, 255, 255, 200), scale));
        p.setBrush(QColor(20, 20, 20, 190));
        p.drawEllipse(disc.adjusted(scale / 2.0, scale / 2.0, -scale / 2.0, -scale / 2.0));
        drawExpandArrows(p, disc.adjusted(disc.width() * 0.3, disc.height() * 0.3, -disc.width() * 0.3,
                                          -disc.height() * 0.3),
                         Qt::white, 1.6 * scale);
        p.end();
        saveScaled(big, side, dir + QStringLiteral("/iconPhotoExpand.png"));
    }
    {
        // Plain white arrows: they sit on the label's dark pill.
        const int side = 12;
        QImage big(side * scale, side * scale, QImage::Format_ARGB32_Premultiplied);
        big.fill(Qt::transparent);
        QPainter p(&big);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF area(side * scale * 0.2, side * scale * 0.2, side * scale * 0.6, side * scale * 0.6);
        drawExpandArrows(p, area, Qt::white, 1.3 * scale);
        p.end();
        saveScaled(big, side, dir + QStringLiteral("/iconLabelExpand.png"));
    }
}
