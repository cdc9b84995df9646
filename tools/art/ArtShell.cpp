// Pictures of the windows and notifications.
#include "NyArt.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

// The program's mark in the title band of its windows and toasts: a speech
// bubble in two blues with a white dot, 16 x 16.
NY_ART(windowIcon)
{
    const QString dir = NyArt::folder(root, QStringLiteral("nyIcon"));
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(1, 1.5, 14, 10), 4, 4);
    QPainterPath tail;
    tail.moveTo(4, 10.5);
    tail.lineTo(3, 15);
    tail.lineTo(8.5, 11);
    bubble = bubble.united(tail);
    QLinearGradient fill(0, 1, 0, 15);
    fill.setColorAt(0, QColor(90, 160, 225));
    fill.setColorAt(1, QColor(30, 90, 170));
    p.setPen(QPen(QColor(20, 60, 120), 1));
    p.setBrush(fill);
    p.drawPath(bubble);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 6.5), 2.2, 2.2);
    p.end();
    image.save(dir + QStringLiteral("/iconNyvora.png"));
}
