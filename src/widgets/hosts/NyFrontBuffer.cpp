/*
 * Lets listeners paint over the area it covers: each paint opens a painter and emits paintMe with
 * the widget's whole rectangle.
 */
#include "widgets/hosts/NyFrontBuffer.h"

#include <QPainter>

NyFrontBuffer::NyFrontBuffer(QWidget* parent)
    : QWidget(parent)
{
}

void NyFrontBuffer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Q_EMIT paintMe(painter, QRect(QPoint(0, 0), QPoint(width() - 1, height() - 1)));
}
