/*
 * Paints the veil as a vertical black gradient whose strength, alpha, rises on the timer's ticks
 * while the widget is shown, and works out name colours against the veil at full strength.
 * showEvent starts the fade only while alpha is short of full, and hideEvent sets it to full, so
 * only showings before the first hide fade in.
 */
#include "look/NyDisableWidget.h"

#include "look/NyPainterController.h"
#include "look/NyStyle.h"

#include <QPainter>
#include <QVector>

#include <algorithm>

namespace {

// The top of alpha's range: the top edge then has alpha 200 of 255 and the bottom edge 50.
const unsigned int fullStrength = 50;

// The veil's black at its top edge and at its bottom edge for a strength:
// four times as dark above as below.
QColor topShade(unsigned int strength)
{
    return QColor(0, 0, 0, int(4 * strength));
}

QColor bottomShade(unsigned int strength)
{
    return QColor(0, 0, 0, int(strength));
}

}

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
                                                       topShade(alpha), bottomShade(alpha), false, false);
}

QColor NyDisableWidget::nameColor(bool blocked, int top, int bottom) const
{
    if (!blocked)
        return Qt::white;
    const QColor page = NyStyle::instance()->backgroundColor;
    QVector<QColor> grounds;
    for (const int y : { top, bottom }) {
        // The veil's black at that height, at full strength.
        const double along = height() > 0 ? std::clamp(double(y) / height(), 0.0, 1.0) : 0.0;
        const double top = topShade(fullStrength).alphaF();
        const double black = top + (bottomShade(fullStrength).alphaF() - top) * along;
        const auto shade = [black](int channel) { return int(channel * (1.0 - black) + 0.5); };
        grounds.append(QColor(shade(page.red()), shade(page.green()), shade(page.blue())));
    }
    return NyStyle::instance()->getBlockedColor(grounds);
}

void NyDisableWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A veil already at full strength starts no timer.
    if (alpha < fullStrength - 1)
        timer.start(10);
}

void NyDisableWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    alpha = fullStrength;
    timer.stop();
}

void NyDisableWidget::onTimeout(int elapsedMs)
{
    // Each 10 ms adds one step. Example: a 25 ms tick adds 2 (2.5 cut down); a tick under 10 ms
    // adds nothing, and its time is not carried over.
    const float step = float(elapsedMs) * 0.1f;
    if (step < 1)
        return;
    const unsigned int sum = alpha + unsigned(int(step));
    // Reaching or passing 50 ends the fade at exactly 50 and stops the timer.
    if (sum >= fullStrength) {
        alpha = fullStrength;
        timer.stop();
    } else {
        alpha = sum;
    }
    update();
}
