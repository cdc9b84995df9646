#include "core/NyCallQueue.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>

#include <chrono>
#include <deque>
#include <vector>

struct NyCallQueue::Sender::State
{
    QMutex mutex;
    std::deque<std::function<void()>> calls;
    // The queue, until it is deleted.
    NyCallQueue* queue = nullptr;
    // A turn of the receiving thread's loop is asked for.
    bool asked = false;
    // Calls wait for their sending thread's release, since this time.
    bool held = false;
    std::chrono::steady_clock::time_point heldSince;
};

namespace {

thread_local bool holding = false;

}

std::vector<std::weak_ptr<NyCallQueue::Sender::State>>& NyCallQueue::heldQueues()
{
    thread_local std::vector<std::weak_ptr<Sender::State>> queues;
    return queues;
}

void NyCallQueue::Sender::post(std::function<void()> call) const
{
    QMutexLocker locker(&state->mutex);
    if (!state->queue)
        return;
    state->calls.push_back(std::move(call));
    if (state->asked)
        return;
    if (holding) {
        const auto now = std::chrono::steady_clock::now();
        if (!state->held) {
            state->held = true;
            state->heldSince = now;
            heldQueues().push_back(state);
            return;
        }
        if (now - state->heldSince < std::chrono::milliseconds(holdMs))
            return;
    }
    state->queue->askForTurn();
}

void NyCallQueue::holdInThisThread()
{
    holding = true;
}

void NyCallQueue::releaseHeld()
{
    std::vector<std::weak_ptr<Sender::State>> queues;
    queues.swap(heldQueues());
    for (const std::weak_ptr<Sender::State>& weak : queues) {
        const std::shared_ptr<Sender::State> state = weak.lock();
        if (!state)
            continue;
        QMutexLocker locker(&state->mutex);
        if (state->queue && state->held)
            state->queue->askForTurn();
    }
}

NyCallQueue::NyCallQueue(QObject* parent)
    : QObject(parent)
{
    own.state = std::make_shared<Sender::State>();
    own.state->queue = this;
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
    own.state->held = false;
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
    for (;;) {
        std::function<void()> call;
        {
            QMutexLocker locker(&state.mutex);
            if (state.calls.empty())
                return;
            if (slice.elapsed() >= sliceMs) {
                askForTurn();
                return;
            }
            call = std::move(state.calls.front());
            state.calls.pop_front();
            // Calls still waiting after this one have a turn asked for them
            // before it runs: a call that opens a nested event loop (a modal
            // dialog) lets them run there, in their order, as queued signals
            // would.
            if (!state.calls.empty())
                askForTurn();
        }
        call();
    }
}
