#include "look/NyDisableWidget.h"

#include "look/NyPainterController.h"

#include <QPainter>

NyDisableWidget::NyDisableWidget(QWidget* parent)
    : QWidget(parent)
{
    connect(&timer, &NyTimer::timeout, this, &NyDisableWidget::onTimeout);
}

NyDisableWidget::~NyDisableWidget()
{
    timer.stop();
}

void NyDisableWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    NyPainterController::instance()->paintGradientRect(painter, QRectF(0, 0, width(), height()),
                                                       QColor(0, 0, 0, int(4 * alpha)), QColor(0, 0, 0, int(alpha)),
                                                       false, false);
}

void NyDisableWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (alpha <= 48)
        timer.start(10);
}

void NyDisableWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    alpha = 50;
    timer.stop();
}

void NyDisableWidget::onTimeout(int elapsedMs)
{
    const float step = float(elapsedMs) * 0.1f;
    if (step < 1)
        return;
    const unsigned int sum = alpha + unsigned(int(step));
    if (sum > 49) {
        alpha = 50;
        timer.stop();
    } else {
        alpha = sum;
    }
    update();
}
