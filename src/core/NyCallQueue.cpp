#include "core/NyCallQueue.h"

#include <QElapsedTimer>
#include <QMutexLocker>

struct NyCallQueue::Sender::State
{
    QMutex mutex;
    std::deque<std::function<void()>> calls;
    // The queue, until it is deleted.
    NyCallQueue* queue = nullptr;
    // A turn of the receiving thread's loop is already asked for.
    bool asked = false;
};

void NyCallQueue::Sender::post(std::function<void()> call) const
{
    QMutexLocker locker(&state->mutex);
    if (!state->queue)
        return;
    state->calls.push_back(std::move(call));
    state->queue->askForTurn();
}

NyCallQueue::NyCallQueue(QObject* parent)
    : QObject(parent)
{
    own.state = std::make_shared<Sender::State>();
    own.state->queue = this;
    linger.setSingleShot(true);
    linger.setInterval(lingerMs);
    linger.setTimerType(Qt::PreciseTimer);
    connect(&linger, &QTimer::timeout, this, &NyCallQueue::run);
}

NyCallQueue::~NyCallQueue()
{
    std::deque<std::function<void()>> dropped;
    QMutexLocker locker(&own.state->mutex);
    own.state->queue = nullptr;
    // Freed outside the lock: a call's captures may post again.
    dropped.swap(own.state->calls);
    locker.unlock();
}

void NyCallQueue::askForTurn()
{
    // Called with the state locked: a sending thread holds the lock, and so
    // the queue, until the turn is asked for.
    if (own.state->asked)
        return;
    own.state->asked = true;
    QMetaObject::invokeMethod(this, &NyCallQueue::run, Qt::QueuedConnection);
}

NyCallQueue::Sender NyCallQueue::sender() const
{
    return own;
}

void NyCallQueue::run()
{
    Sender::State& state = *own.state;
    {
        QMutexLocker locker(&state.mutex);
        state.asked = false;
    }
    QElapsedTimer slice;
    slice.start();
    bool ran = false;
    for (;;) {
        std::function<void()> call;
        {
            QMutexLocker locker(&state.mutex);
            if (state.calls.empty()) {
                // After a turn that ran calls, the senders go on without
                // waking this thread for a moment: a sender faster than
                // this thread's wake-up otherwise wakes it for every call.
                if (ran && !state.asked) {
                    state.asked = true;
                    linger.start();
                }
                return;
            }
            // Calls still waiting after this one have a turn asked for them
            // before it runs: a call that opens a nested event loop (a modal
            // dialog) lets them run there, in their order, as queued signals
            // would.
            if (slice.elapsed() >= sliceMs) {
                askForTurn();
                return;
            }
            call = std::move(state.calls.front());
            state.calls.pop_front();
            if (!state.calls.empty())
                askForTurn();
        }
        ran = true;
        call();
    }
}
