#pragma once

#include <QElapsedTimer>
#include <QObject>

class QTimer;

// Repeating timer whose signal carries the milliseconds since its previous tick.
class NyTimer : public QObject
{
    Q_OBJECT
public:
    NyTimer();
    ~NyTimer() override;

    void start(int intervalMs);
    void stop();
    bool isActive() const;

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
};
