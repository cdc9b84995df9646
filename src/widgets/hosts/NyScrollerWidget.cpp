#include "widgets/hosts/NyScrollerWidget.h"

#include "core/NyLog.h"
#include "look/NyKitServices.h"
#include "look/NyStyle.h"

#include <QApplication>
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
    if (pressTarget) {
        passOn(pressTarget, event);
        return;
    }
    const int h = height();
    if (h <= 0)
        return;
    const int y = int(event->position().y());
    percent = direction ? y * 100 / h : (h - y) * 100 / h;
}

void NyScrollerWidget::mousePressEvent(QMouseEvent* event)
{
    // The user aims at what shows under the pointer now: the list holds
    // still until the pointer leaves the zone and comes back.
    NyKitServices::unregisterTimer(this);
    QWidget* target = widgetBeneath(event->position());
    if (!target) {
        event->ignore();
        return;
    }
    pressTarget = target;
    // Focus as a click gives it: to the first widget from the one under the
    // pointer outwards that takes focus on a click.
    for (QWidget* w = target; w && w != parentWidget(); w = w->parentWidget()) {
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) {
            w->setFocus(Qt::MouseFocusReason);
            break;
        }
    }
    passOn(target, event);
}

void NyScrollerWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QPointer<QWidget> target = pressTarget;
    if (event->buttons() == Qt::NoButton)
        pressTarget = nullptr;
    if (target)
        passOn(target, event);
    else
        event->ignore();
}

void NyScrollerWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget* target = widgetBeneath(event->position());
    if (!target) {
        event->ignore();
        return;
    }
    pressTarget = target;
    passOn(target, event);
}

QWidget* NyScrollerWidget::widgetBeneath(const QPointF& at)
{
    QWidget* list = parentWidget();
    if (!list)
        return nullptr;
    // The zone lies above the list's rows: looked through for a moment, it
    // shows what the pointer is on.
    const bool transparent = testAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    QWidget* beneath = list->childAt(mapToParent(at.toPoint()));
    setAttribute(Qt::WA_TransparentForMouseEvents, transparent);
    return beneath;
}

void NyScrollerWidget::passOn(QWidget* target, QMouseEvent* event)
{
    // Sent on, the event climbs from the target to its parents until one
    // takes it, as the user's click would; it is not offered twice.
    QMouseEvent passed(event->type(), target->mapFromGlobal(event->globalPosition()), event->scenePosition(),
                       event->globalPosition(), event->button(), event->buttons(), event->modifiers(),
                       event->pointingDevice());
    passed.setTimestamp(event->timestamp());
    QApplication::sendEvent(target, &passed);
    event->accept();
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
