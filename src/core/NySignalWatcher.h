#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into the program's normal stop, delivered on the
// GUI thread (a desktop session that logs out sends SIGTERM).
class NySignalWatcher : public QObject
{
    Q_OBJECT
public:
    explicit NySignalWatcher(QObject* parent = nullptr);
    ~NySignalWatcher() override;

Q_SIGNALS:
    void stopRequested(int signalNumber);

private Q_SLOTS:
    void onReadable();

private:
    static void handler(int signalNumber);
    static inline int pipeFds[2] = { -1, -1 };
    QSocketNotifier* notifier = nullptr;
};
