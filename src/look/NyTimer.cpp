/*
 * Repeats a precise QTimer and reports real elapsed time. Each timeout reads a QElapsedTimer,
 * carries the sub-millisecond remainder, and hands whole milliseconds to advance. advance counts
 * whole intervals into tickFactor and emits timeout(int). start resets the clock and all counters.
 */
#include "look/NyTimer.h"

#include "core/NyConnect.h"

#include <QPointer>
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
    clock.start();
    lastTickNs = 0;
    carryNs = 0;
    pendingMs = 0;
    tickFactor = 0;
}

void NyTimer::stop()
{
    timer->stop();
    pendingMs = 0;
    tickFactor = 0;
}

void NyTimer::attach(QObject* receiver, const QString& slot)
{
    if (!receiver)
        return;
    disconnect(this, nullptr, receiver, nullptr);
    const QByteArray member = slot.toLatin1();
    NyConnect::text(this, SIGNAL(timeout(int)), receiver, member.constData());
}

void NyTimer::detach(QObject* receiver)
{
    if (receiver)
        disconnect(this, nullptr, receiver, nullptr);
}

bool NyTimer::isActive() const
{
    return timer->isActive();
}

void NyTimer::onTimeout()
{
    const qint64 now = clock.nsecsElapsed();
    // A 16.7 ms tick reports 16 and carries 0.7 ms into the next one.
    const qint64 elapsedNs = now - lastTickNs + carryNs;
    lastTickNs = now;
    carryNs = elapsedNs % 1000000;
    advance(int(elapsedNs / 1000000));
}

void NyTimer::advance(int elapsedMs)
{
    if (interval > 0) {
        // With interval 16, a 10 ms tick gives whole 0 and keeps 10 pending. The next 10 ms tick
        // gives int(20 / 16) = 1 and clears pending.
        const int whole = int(double(pendingMs + elapsedMs) * (1.0 / interval));
        pendingMs = whole == 0 ? pendingMs + elapsedMs : 0;
        tickFactor += float(whole);
    }
    // A receiver may delete whoever owns this timer.
    const QPointer<NyTimer> alive(this);
    Q_EMIT timeout(elapsedMs);
    // alive guards against a receiver that deleted this timer. A factor of exactly 1 is kept and
    // adds to the next tick's count.
    if (alive && tickFactor > 1)
        tickFactor = 0;
}
