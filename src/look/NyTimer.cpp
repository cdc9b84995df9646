#include "look/NyTimer.h"

#include <QTimer>

NyTimer::NyTimer()
    : timer(new QTimer)
{
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, &NyTimer::onTimeout);
}

NyTimer::~NyTimer()
{
    disconnect(timer, nullptr, this, nullptr);
    delete timer;
}

void NyTimer::start(int intervalMs)
{
    interval = intervalMs;
    timer->start(intervalMs);
    clock.restart();
    tickFactor = 0;
}

void NyTimer::stop()
{
    timer->stop();
    tickFactor = 0;
}

bool NyTimer::isActive() const
{
    return timer->isActive();
}

void NyTimer::onTimeout()
{
    const int elapsed = int(clock.restart());
    if (interval > 0)
        tickFactor += float(int(double(elapsed) * (1.0 / interval)));
    Q_EMIT timeout(elapsed);
    if (tickFactor > 1)
        tickFactor = 0;
}
