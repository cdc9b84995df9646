#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

// Calls handed over from other threads and run in this object's thread, in
// the order they came. A queued signal wakes the receiving thread for every
// call. A thread that sends in bursts (the library thread reports thousands
// of contacts at a log-in, in one pass of its loop) holds its calls instead,
// and wakes the receiving thread once when it is done with the pass, or
// after a short while within a long one: each wake-up of a sleeping thread
// costs the sender more than a contact's report. The receiving thread runs
// the calls a few milliseconds at a time, so that a long burst does not
// stall it.
class NyCallQueue : public QObject
{
    Q_OBJECT
public:
    // What a sending thread keeps: it outlives the queue, and a call posted
    // after the queue is gone is dropped.
    class Sender
    {
    public:
        void post(std::function<void()> call) const;

    private:
        friend class NyCallQueue;
        struct State;
        std::shared_ptr<State> state;
    };

    explicit NyCallQueue(QObject* parent = nullptr);
    ~NyCallQueue() override;

    Sender sender() const;

    // From now on, the calls this thread posts wait for releaseHeld(), or
    // until the first of them has waited holdMs.
    static void holdInThisThread();
    // Hands over what this thread holds; called when the thread is done
    // with a pass of its loop, before it sleeps.
    static void releaseHeld();

    // How long one turn of the receiving thread's loop runs calls before it
    // lets other events in.
    static constexpr int sliceMs = 4;
    // How long a held call waits at most, while its thread keeps posting.
    static constexpr int holdMs = 10;

private:
    // The queues this thread holds calls for.
    static std::vector<std::weak_ptr<Sender::State>>& heldQueues();
    void askForTurn();
    void run();

    Sender own;
};
