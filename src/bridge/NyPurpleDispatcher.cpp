/*
 * A Qt event dispatcher for the library thread that runs on NyPurpleEventLoop's GLib context. Qt
 * timers become GLib timeout sources whose callbacks send QTimerEvent to the owning object. Posted
 * Qt events are delivered before and after each blocking GLib iteration. Socket notifiers are not
 * served. The timers map indexes the Timer records; each record lives as long as its source's
 * callback data.
 */
#include "bridge/NyPurpleDispatcher.h"

#include "bridge/NyPurpleEventLoop.h"
#include "core/NyCallQueue.h"
#include "core/NyLog.h"

#include <QCoreApplication>
#include <QTimerEvent>

#include <glib.h>

struct NyPurpleDispatcher::Timer
{
    int id = 0;
    qint64 interval = 0;
    Qt::TimerType type = Qt::CoarseTimer;
    QObject* object = nullptr;
    GSource* source = nullptr;
};

namespace {

// Always keeps the source running. Only unregisterTimer, the destructor or unregisterTimers end
// it.
gboolean fireTimer(gpointer data)
{
    auto* timer = static_cast<NyPurpleDispatcher::Timer*>(data);
    QTimerEvent event(timer->id);
    QCoreApplication::sendEvent(timer->object, &event);
    // A timer stopped from its own event has its source destroyed already;
    // GLib keeps the callback data alive until this returns.
    return G_SOURCE_CONTINUE;
}

// GLib calls this when it releases the source's callback data, so the Timer is freed with its
// source, not by the map.
void destroyTimer(gpointer data)
{
    delete static_cast<NyPurpleDispatcher::Timer*>(data);
}

}

NyPurpleDispatcher::NyPurpleDispatcher() = default;

NyPurpleDispatcher::~NyPurpleDispatcher()
{
    const QList<Timer*> left = timers.values();
    // The map is emptied first, so no lookup during teardown reaches a timer whose source is being
    // destroyed.
    timers.clear();
    for (Timer* timer : left) {
        g_source_destroy(timer->source);
        g_source_unref(timer->source);
    }
}

// The order matters: posted events go first, held calls are released, and only then does the
// thread block in GLib. Events posted while it blocked are delivered on waking. Returns true on
// every pass.
bool NyPurpleDispatcher::processEvents(QEventLoop::ProcessEventsFlags flags)
{
    Q_EMIT awake();
    QCoreApplication::sendPostedEvents();
    if (flags & QEventLoop::WaitForMoreEvents) {
        NyCallQueue::releaseHeld();
        Q_EMIT aboutToBlock();
        g_main_context_iteration(NyPurpleEventLoop::context(), TRUE);
        Q_EMIT awake();
        QCoreApplication::sendPostedEvents();
    }
    return true;
}

void NyPurpleDispatcher::registerSocketNotifier(QSocketNotifier*)
{
    // The library's sockets are GLib watches; nothing in this thread uses Qt's.
    NyLog::instance()->trace("NyPurpleDispatcher - socket notifiers are not served in the library thread\n");
}

void NyPurpleDispatcher::unregisterSocketNotifier(QSocketNotifier*)
{
}

// Registering an id again replaces its timer. Negative intervals are clamped to 0, and the
// interval is in milliseconds.
void NyPurpleDispatcher::registerTimer(int timerId, qint64 interval, Qt::TimerType timerType, QObject* object)
{
    unregisterTimer(timerId);
    auto* timer = new Timer;
    timer->id = timerId;
    timer->interval = interval;
    timer->type = timerType;
    timer->object = object;
    timer->source = g_timeout_source_new(guint(qMax<qint64>(0, interval)));
    g_source_set_callback(timer->source, fireTimer, timer, destroyTimer);
    g_source_attach(timer->source, NyPurpleEventLoop::context());
    timers.insert(timerId, timer);
}

bool NyPurpleDispatcher::unregisterTimer(int timerId)
{
    Timer* timer = timers.take(timerId);
    if (!timer)
        return false;
    // The source is read out before it is destroyed, since destroying it can free the Timer
    // through destroyTimer.
    GSource* source = timer->source;
    g_source_destroy(source);
    g_source_unref(source);
    return true;
}

bool NyPurpleDispatcher::unregisterTimers(QObject* object)
{
    // The ids are collected first, because unregisterTimer changes the map being walked.
    QList<int> ids;
    for (auto it = timers.cbegin(); it != timers.cend(); ++it)
        if (it.value()->object == object)
            ids.append(it.key());
    for (int id : std::as_const(ids))
        unregisterTimer(id);
    return !ids.isEmpty();
}

QList<QAbstractEventDispatcher::TimerInfo> NyPurpleDispatcher::registeredTimers(QObject* object) const
{
    QList<TimerInfo> list;
    for (const Timer* timer : timers)
        if (timer->object == object)
            list.append(TimerInfo(timer->id, int(timer->interval), timer->type));
    return list;
}

int NyPurpleDispatcher::remainingTime(int timerId)
{
    const Timer* timer = timers.value(timerId);
    if (!timer)
        return -1;
    // Both times are in microseconds. Example: ready at 2,500,000 with now at 1,000,000 gives 1500
    // ms, and an overdue timer gives 0. An unknown id gives -1.
    const gint64 left = g_source_get_ready_time(timer->source) - g_source_get_time(timer->source);
    return int(qMax<gint64>(0, left / 1000));
}

// Makes a blocked g_main_context_iteration in processEvents return, so posted events are
// delivered.
void NyPurpleDispatcher::wakeUp()
{
    g_main_context_wakeup(NyPurpleEventLoop::context());
}

void NyPurpleDispatcher::interrupt()
{
    wakeUp();
}
