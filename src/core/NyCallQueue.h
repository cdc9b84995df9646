#pragma once

#include <QMutex>
#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

// Calls handed over from other threads and run in this object's thread, in
// the order they came. A queued signal wakes the receiving thread for every
// call; this queue wakes it once for each burst: the library thread, which
// reports thousands of contacts at a log-in, otherwise pays a wake-up of the
// GUI thread for each one. The receiving thread runs the calls a few
// milliseconds at a time, so that a long burst does not stall it.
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

    // How long one turn of the receiving thread's loop runs calls before it
    // lets other events in.
    static constexpr int sliceMs = 4;
    // How long the senders go on without waking the receiving thread after
    // a turn.
    static constexpr int lingerMs = 2;

private:
    void askForTurn();
    void run();

    Sender own;
    QTimer linger;
};
