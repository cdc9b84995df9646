#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

class QTimer;

// Repeating timer whose signal carries the milliseconds since its previous
// tick, so animations step by the time that really passed.
class NyTimer : public QObject
{
    Q_OBJECT
public:
    NyTimer();
    ~NyTimer() override;

    void start(int intervalMs);
    void stop();
    bool isActive() const;

    // One tick as if elapsedMs had passed since the previous one. The timer's
    // own ticks arrive here with the measured time; tests replay chosen tick
    // lengths through it.
    void advance(int elapsedMs);

    // Connects timeout(int) to the receiver's slot, given as a slot text
    // ("1name(int)"), in place of any earlier connection to it; detach
    // undoes it.
    void attach(QObject* receiver, const QString& slot);
    void detach(QObject* receiver);

    // Whole intervals elapsed since the last reset; read during timeout().
    float tickFactor = 0;
    int interval = 0;

Q_SIGNALS:
    void timeout(int elapsedMs);

private Q_SLOTS:
    void onTimeout();

private:
    QTimer* timer;
    QElapsedTimer clock;
    // Clock reading at the previous tick, and the part of a millisecond not
    // reported yet: the reported times add up to the real time.
    qint64 lastTickNs = 0;
    qint64 carryNs = 0;
    // Time of ticks that came too early to make a whole interval. It counts
    // towards the next tick, or a run of early ticks would hold tickFactor at
    // 0 and stall whatever steps by it.
    int pendingMs = 0;
};
