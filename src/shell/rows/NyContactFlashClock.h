#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <deque>

class NyContactItem;

// Ends the flashes of a contact list's rows. Every flash lasts as long, so
// they end in the order they start: one timer, set for the oldest flash,
// serves the whole list, however many rows flash at once (a roster coming
// online at log-in). It runs only while a flash does.
class NyContactFlashClock : public QObject
{
    Q_OBJECT
public:
    explicit NyContactFlashClock(int flashMs);
    ~NyContactFlashClock() override;

    // Starts a flash of the row now; returns the time it ends, on the clock's own time line.
    qint64 flash(NyContactItem* row);
    // Forgets every running flash; the rows keep their colour until they go.
    void clear();
    bool isRunning() const { return timer.isActive(); }

private Q_SLOTS:
    void onTimeout();

private:
    struct Flash {
        QPointer<QObject> row;
        qint64 end;
    };

    void schedule(qint64 now);

    int flashMs;
    QElapsedTimer time;
    QTimer timer;
    std::deque<Flash> flashes;
};
