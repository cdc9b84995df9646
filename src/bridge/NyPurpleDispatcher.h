#pragma once

#include <QAbstractEventDispatcher>
#include <QHash>

// Qt event dispatcher of the library thread. That thread blocks in the
// library's GLib context between the library's events; a Qt event posted
// to it from another thread (every queued request) must wake that context
// at once instead of waiting for the next tick, so wakeUp, which Qt calls
// in the posting thread, wakes it. Qt timers of the thread run as GLib
// sources of the same context; only the library thread iterates it.
class NyPurpleDispatcher : public QAbstractEventDispatcher
{
    Q_OBJECT
public:
    NyPurpleDispatcher();
    ~NyPurpleDispatcher() override;

    bool processEvents(QEventLoop::ProcessEventsFlags flags) override;

    void registerSocketNotifier(QSocketNotifier* notifier) override;
    void unregisterSocketNotifier(QSocketNotifier* notifier) override;

    void registerTimer(int timerId, qint64 interval, Qt::TimerType timerType, QObject* object) override;
    bool unregisterTimer(int timerId) override;
    bool unregisterTimers(QObject* object) override;
    QList<TimerInfo> registeredTimers(QObject* object) const override;
    int remainingTime(int timerId) override;

    void wakeUp() override;
    void interrupt() override;

    struct Timer;

private:
    QHash<int, Timer*> timers;
};
