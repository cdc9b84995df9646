#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into the program's normal stop, delivered on the
// GUI thread (a desktop session that logs out sends SIGTERM). Asked to, it
// also turns SIGUSR1 into the tray menu's "Quit", which the program's own
// tests use on a running process that has no tray to click.
class NySignalWatcher : public QObject
{
    Q_OBJECT
public:
    explicit NySignalWatcher(bool trayQuitSignal = false, QObject* parent = nullptr);
    ~NySignalWatcher() override;

Q_SIGNALS:
    void stopRequested(int signalNumber);
    void trayQuitRequested();

private Q_SLOTS:
    void onReadable();

private:
    static void handler(int signalNumber);
    static inline int pipeFds[2] = { -1, -1 };
    QSocketNotifier* notifier = nullptr;
    bool watchesTrayQuit = false;
};
