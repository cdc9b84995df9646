#include "widgets/hosts/NyScrollerWidget.h"

#include "core/NyLog.h"
#include "look/NyKitServices.h"
#include "look/NyStyle.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

NyScrollerWidget::NyScrollerWidget(int topStep, bool down, QWidget* parent)
    : QWidget(parent)
    , direction(down)
    , step(float(topStep))
{
    setAttribute(Qt::WA_MouseTracking);
    setMinimumWidth(50);
    setMinimumHeight(50);
}

NyScrollerWidget::~NyScrollerWidget()
{
    NyKitServices::unregisterTimer(this);
}

void NyScrollerWidget::enterEvent(QEnterEvent*)
{
    waiting = true;
    accumulated = 0;
    NyKitServices::registerTimer(this, QStringLiteral("1updateScroller(int)"));
}

void NyScrollerWidget::leaveEvent(QEvent*)
{
    NyLog::instance()->trace("NyScrollerWidget - leaveEvent\n");
    NyKitServices::unregisterTimer(this);
}

void NyScrollerWidget::mouseMoveEvent(QMouseEvent* event)
{
    const int h = height();
    if (h <= 0)
        return;
    const int y = int(event->position().y());
    percent = direction ? y * 100 / h : (h - y) * 100 / h;
}

void NyScrollerWidget::updateScroller(int elapsedMs)
{
    int acc = accumulated + elapsedMs;
    if (waiting) {
        if (acc <= 199) {
            accumulated = acc;
            return;
        }
        waiting = false;
        speed = 0;
        accumulated = acc - 200;
        return;
    }
    if (acc < interval) {
        accumulated = acc;
        return;
    }
    accumulated = acc - interval;
    float v = float(percent) * speed / 100.0f;
    if (elapsedMs != 0)
        v = v * float(elapsedMs) / float(interval);
    if (speed < step)
        speed += step / 100.0f;
    else
        speed = step;
    Q_EMIT scroll(int(v));
}

void NyScrollerWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const int h = height();
    QColor clear = NyStyle::instance()->backgroundColor;
    clear.setAlpha(0);
    const QColor shade(0, 0, 0, 100);
    QLinearGradient gradient;
    if (!direction) {
        gradient = QLinearGradient(0, 0, 0, h / 2);
        gradient.setColorAt(0, shade);
        gradient.setColorAt(1, clear);
    } else {
        gradient = QLinearGradient(0, h / 2, 0, h);
        gradient.setColorAt(0, clear);
        gradient.setColorAt(1, shade);
    }
    painter.setBrush(gradient);
    painter.drawRect(rect());
}
