/*
 * Paints the frame as a rectangle in its resolved colour behind a single content widget. The
 * one-pixel contents margin leaves a ring of that paint showing around the content.
 */
#include "widgets/boxes/NyFrameWidget.h"

#include "look/NyPainterController.h"
#include "look/NyStyle.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

const QColor backgroundMarker(4, 4, 4, 0);

}

NyFrameWidget::NyFrameWidget(QWidget* parent)
    : NySettableLayout(parent)
    , frameColor(backgroundMarker)
{
    box->setContentsMargins(1, 1, 1, 1);
}

QColor NyFrameWidget::paintedColor() const
{
    // QColor's equality also compares alpha: only the transparent marker counts.
    return frameColor == backgroundMarker ? NyStyle::instance()->getBackgroundColor() : frameColor;
}

void NyFrameWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    NyPainterController::instance()->paintRect(painter, rect(), paintedColor(), true);
}

void NyFrameWidget::resizeEvent(QResizeEvent*)
{
}
