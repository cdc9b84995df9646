#pragma once

#include "look/NyTimer.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

// One running slide of a widget by (dx, dy) over a duration. Steps follow the
// measured time; the end timer puts the widget exactly at its target.
class NyMoveItem : public QObject
{
    Q_OBJECT
public:
    NyMoveItem(QWidget* widget, int dx, int dy, int durationMs, int tickMs);
    ~NyMoveItem() override;

    // Stops the move where it is: no further step, no final step.
    void cancel();

    QWidget* getWidget() const { return widget; }
    bool isFinished() const { return finished; }
    // The step timer, for tests that replay chosen tick lengths.
    NyTimer& getTickTimer() { return tickTimer; }

private Q_SLOTS:
    void onUpdate(int elapsedMs);
    void onTimeout();

private:
    int dx;
    int dy;
    int remainingX;
    int remainingY;
    QTimer endTimer;
    NyTimer tickTimer;
    // A widget deleted while it moves reads as null, and the move goes on
    // without it.
    QPointer<QWidget> widget;
    int tick;
    int duration;
    bool finished = false;
};
