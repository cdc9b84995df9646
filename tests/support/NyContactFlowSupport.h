#pragma once

#include "contacts/coverflow/NyCoverFlow.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QString>
#include <QWidget>

// Shared pieces of the contact flow tests: pictures drawn in the test's
// folder, a click as the mouse gives it, and the flow's motion run to its end.
namespace NyContactFlowTest {

// A plain picture file of that size.
inline QString pictureOfSize(const QSize& size, const QColor& colour = QColor(60, 120, 200))
{
    QDir().mkpath(QStringLiteral("nyData/nyTest"));
    const QString path = QStringLiteral("nyData/nyTest/size-%1x%2-%3.png")
                             .arg(size.width())
                             .arg(size.height())
                             .arg(colour.name().mid(1));
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    image.save(path, "PNG");
    return path;
}

// A face-like picture: a coloured head and shoulders on a tinted field.
inline QString portrait(int i)
{
    QDir().mkpath(QStringLiteral("nyData/nyTest"));
    QImage image(96, 96, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((i * 67) % 360, 80, 235));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromHsv((i * 67 + 180) % 360, 190, 150));
    painter.drawEllipse(QRect(28, 14, 40, 40));
    painter.drawRoundedRect(QRect(16, 58, 64, 50), 20, 20);
    painter.end();
    const QString path = QStringLiteral("nyData/nyTest/portrait%1.png").arg(i);
    image.save(path, "PNG");
    return path;
}

// A press and a release in the middle of the widget.
inline void click(QWidget* widget)
{
    const QPointF at(widget->width() / 2, widget->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

// Runs the flow's motion step by step to its end, as its 30 ms timer would,
// and lets its settle timer report the final slide.
inline void runToRest(NyCoverFlow& flow)
{
    for (int steps = 0; flow.isMoving() && steps < 2000; ++steps)
        QMetaObject::invokeMethod(&flow, "updateAnimation", Qt::DirectConnection);
}

}
