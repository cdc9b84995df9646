/*
 * Follows the end of growing content while followsEnd is set. onRangeChanged, wired to the bar
 * given to setScrollBar, sees each new maximum. If the view sat at the previous maximum, it jumps
 * to the new end during a resize or starts a glide. The glide runs as onUpdateRange on a timer
 * registered with NyKitServices and speeds up on each tick, and endTimer ends it with a jump to
 * the end after 3 seconds. resizeTimer marks a 500 ms resizing window after each resize.
 */
#include "widgets/hosts/NyScrollAreaWidget.h"

#include "look/NyKitServices.h"

#include <QPalette>
#include <QScrollBar>
#include <QTimer>

// Both timers have no parent and are deleted in the destructor.
NyScrollAreaWidget::NyScrollAreaWidget(QWidget* parent)
    : QScrollArea(parent)
    , resizeTimer(new QTimer)
    , endTimer(new QTimer)
{
    connect(resizeTimer, &QTimer::timeout, this, &NyScrollAreaWidget::onUpdateResize);
    connect(endTimer, &QTimer::timeout, this, &NyScrollAreaWidget::onInstantUpdateRange);
    setFrameStyle(0);
}

NyScrollAreaWidget::~NyScrollAreaWidget()
{
    NyKitServices::unregisterTimer(this);
    disconnect();
    delete resizeTimer;
    delete endTimer;
}

void NyScrollAreaWidget::setScrollBar(QScrollBar* bar)
{
    // The old bar's connections to this area are dropped, so only the new bar's rangeChanged
    // reaches onRangeChanged.
    if (QScrollBar* current = verticalScrollBar())
        disconnect(current, nullptr, this, nullptr);
    setVerticalScrollBar(bar);
    connect(bar, &QScrollBar::rangeChanged, this, &NyScrollAreaWidget::onRangeChanged);
}

void NyScrollAreaWidget::setBackgroundColor(const QColor& colour)
{
    QPalette palette = viewport()->palette();
    if (colour.alpha() == 255) {
        palette.setBrush(QPalette::Window, QBrush(colour));
        viewport()->setPalette(palette);
        viewport()->setAutoFillBackground(true);
        return;
    }
    // A translucent colour is painted by the list body behind the viewport;
    // the viewport must let it show through.
    QColor opaque = colour;
    opaque.setAlpha(255);
    palette.setBrush(QPalette::Window, QBrush(opaque));
    viewport()->setPalette(palette);
    viewport()->setAutoFillBackground(false);
}

void NyScrollAreaWidget::stopAnimation()
{
    NyKitServices::unregisterTimer(this);
    speed = 0;
    endTimer->stop();
}

void NyScrollAreaWidget::onRangeChanged(int, int max)
{
    if (followsEnd) {
        QScrollBar* bar = verticalScrollBar();
        // Only a view that showed the end follows it: a reader who scrolled
        // up is left where they are.
        if (bar->sliderPosition() == lastMaximum || lastMaximum == -1) {
            if (resizing) {
                stopAnimation();
                bar->setSliderPosition(max);
            } else if (speed == 0) {
                NyKitServices::registerTimer(this, QStringLiteral("1onUpdateRange()"));
                // After 3000 ms, onInstantUpdateRange jumps to the end. A non-zero speed marks a
                // running glide, so a range change during it starts nothing new.
                endTimer->start(3000);
                speed = 1.0f;
            }
        }
    }
    // Recorded on every change, followed or not, for the next comparison.
    lastMaximum = max;
}

void NyScrollAreaWidget::onUpdateRange()
{
    // Speed grows by 0.2 per tick up to 50, and the step is scaled by the tick factor. Speed 3
    // with factor 2 moves 6 units; the result is truncated to int.
    if (speed < 50)
        speed += 0.2f;
    QScrollBar* bar = verticalScrollBar();
    const float factor = NyKitServices::tickFactor();
    bar->setSliderPosition(bar->value() + int(speed * factor));
    if (bar->sliderPosition() >= bar->maximum())
        stopAnimation();
}

void NyScrollAreaWidget::onInstantUpdateRange()
{
    // Does nothing when no glide runs, for example once it has already reached the end.
    if (speed > 0) {
        QScrollBar* bar = verticalScrollBar();
        bar->setSliderPosition(bar->maximum());
        stopAnimation();
    }
}

void NyScrollAreaWidget::onUpdateResize()
{
    resizeTimer->stop();
    resizing = false;
}

void NyScrollAreaWidget::resizeEvent(QResizeEvent* event)
{
    if (followsEnd) {
        // Each resize restarts the 500 ms window; until it ends, onRangeChanged jumps instead of
        // gliding.
        resizing = true;
        resizeTimer->start(500);
    }
    QScrollArea::resizeEvent(event);
}

void NyScrollAreaWidget::showEvent(QShowEvent* event)
{
    if (firstShow) {
        resizing = false;
        firstShow = false;
    }
    QScrollArea::showEvent(event);
}

void NyScrollAreaWidget::hideEvent(QHideEvent* event)
{
    resizeTimer->stop();
    resizing = false;
    QScrollArea::hideEvent(event);
}
