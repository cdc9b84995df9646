/*
 * Slides one widget by a fixed offset. A repeating tick timer moves it by the share of (dx, dy)
 * that each measured interval is worth. A single-shot end timer then adds whatever the truncated
 * steps left over, and reports to the move manager, which releases the finished move.
 */
#include "look/NyMoveItem.h"

#include "core/NyLog.h"
#include "look/NyMoveManager.h"

#include <QWidget>

NyMoveItem::NyMoveItem(QWidget* widget, int dx, int dy, int durationMs, int tickMs)
    : dx(dx)
    , dy(dy)
    , remainingX(dx)
    , remainingY(dy)
    , widget(widget)
    , tick(tickMs)
    , duration(durationMs)
{
    endTimer.setSingleShot(true);
    endTimer.setTimerType(Qt::PreciseTimer);
    tickTimer.start(tick);
    endTimer.start(duration);
    connect(&tickTimer, &NyTimer::timeout, this, &NyMoveItem::onUpdate);
    connect(&endTimer, &QTimer::timeout, this, &NyMoveItem::onTimeout);
}

NyMoveItem::~NyMoveItem()
{
    widget = nullptr;
    tickTimer.stop();
    endTimer.stop();
    disconnect();
}

void NyMoveItem::cancel()
{
    widget = nullptr;
    tickTimer.stop();
    endTimer.stop();
}

void NyMoveItem::onUpdate(int elapsedMs)
{
    if (!widget || finished || duration <= 0)
        return;
    // Steps are truncated toward zero: dx 100 over 300 ms with a 16 ms tick gives 5 px, not 5.33.
    // remainingX keeps the fractions owed for the final step.
    const int stepX = int(elapsedMs * (double(dx) / duration));
    const int stepY = int(elapsedMs * (double(dy) / duration));
    widget->move(widget->x() + stepX, widget->y() + stepY);
    remainingX -= stepX;
    remainingY -= stepY;
}

void NyMoveItem::onTimeout()
{
    NyLog::instance()->trace("NyMoveItem - onTimeout\n");
    tickTimer.stop();
    endTimer.stop();
    // Whatever the truncated steps left over: the move covers exactly (dx, dy).
    if (widget)
        widget->move(widget->x() + remainingX, widget->y() + remainingY);
    remainingX = 0;
    remainingY = 0;
    finished = true;
    NyMoveManager::instance()->onCleanItem();
    NyLog::instance()->trace("NyMoveItem - onTimeout over\n");
}
