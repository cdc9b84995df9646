// The picture the "Web" module shows before anything else is set.
#include "NyArt.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

// A placeholder without words, so that it reads the same in every language:
// a globe of the web beside an hourglass, on a soft sky, 480 x 320.
NY_ART(webPlaceholder)
{
    const QString dir = NyArt::folder(root, QStringLiteral("nyPictures"));
    const int w = 480;
    const int h = 320;
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);

    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(214, 232, 250));
    sky.setColorAt(1, QColor(160, 196, 232));
    p.fillRect(QRect(0, 0, w, h), sky);

    // The globe: a blue ball with its meridians and parallels.
    const QPointF centre(190, 160);
    const qreal r = 96;
    QRadialGradient ball(centre - QPointF(30, 34), r * 1.5);
    ball.setColorAt(0, QColor(120, 190, 245));
    ball.setColorAt(1, QColor(28, 92, 170));
    p.setPen(QPen(QColor(18, 60, 120), 3));
    p.setBrush(ball);
    p.drawEllipse(centre, r, r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 150), 2));
    for (qreal k : { 0.35, 0.7 })
        p.drawEllipse(centre, r * k, r);
    p.drawLine(QPointF(centre.x(), centre.y() - r), QPointF(centre.x(), centre.y() + r));
    for (qreal dy : { -0.5, 0.0, 0.5 }) {
        const qreal y = centre.y() + dy * r;
        const qreal half = std::sqrt(r * r - (dy * r) * (dy * r));
        p.drawLine(QPointF(centre.x() - half, y), QPointF(centre.x() + half, y));
    }

    // The hourglass in front of the globe's lower right: the page is to come.
    p.save();
    p.translate(318, 196);
    QPainterPath glass;
    glass.moveTo(-36, -70);
    glass.lineTo(36, -70);
    glass.cubicTo(36, -30, 8, -14, 8, 0);
    glass.cubicTo(8, 14, 36, 30, 36, 70);
    glass.lineTo(-36, 70);
    glass.cubicTo(-36, 30, -8, 14, -8, 0);
    glass.cubicTo(-8, -14, -36, -30, -36, -70);
    p.setPen(QPen(QColor(90, 70, 40), 3));
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawPath(glass);
    // Sand: a little left above, a heap below and a thin fall between.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(226, 176, 84));
    QPainterPath upper;
    upper.moveTo(-22, -34);
    upper.lineTo(22, -34);
    upper.cubicTo(14, -18, 4, -10, 0, -4);
    upper.cubicTo(-4, -10, -14, -18, -22, -34);
    p.drawPath(upper);
    QPainterPath lower;
    lower.moveTo(-32, 66);
    lower.cubicTo(-24, 40, -6, 34, 0, 30);
    lower.cubicTo(6, 34, 24, 40, 32, 66);
    lower.closeSubpath();
    p.drawPath(lower);
    p.fillRect(QRectF(-1.5, -4, 3, 34), QColor(226, 176, 84));
    // Wooden ends.
    p.setBrush(QColor(150, 100, 50));
    p.setPen(QPen(QColor(90, 60, 30), 2));
    p.drawRoundedRect(QRectF(-46, -82, 92, 14), 4, 4);
    p.drawRoundedRect(QRectF(-46, 68, 92, 14), 4, 4);
    p.restore();
    p.end();
    NyArt::save(image, dir + QStringLiteral("/webPlaceholder.png"));
}
