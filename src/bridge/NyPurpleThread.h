#pragma once

#include "core/NySingleton.h"
#include "core/NyThreadApi.h"

#include <QMutex>
#include <QWaitCondition>

#include <glib.h>

class NyPurpleApi;

// The library thread: creates the api object in itself, lets it start
// libpurple and then alternates its own Qt event queue (the managers'
// queued requests) with one blocking pass of the library's GLib context
// (libpurple's sockets and timers) until the api stops running. That
// context is the thread's own, never GLib's default one, so nothing else
// in the process can run or starve libpurple's sources.
class NyPurpleThread : public NyThreadApi, public NySingleton<NyPurpleThread>
{
    Q_OBJECT
public:
    NyPurpleThread();
    ~NyPurpleThread() override;

    bool isLoopRunning() override;
    void setLoopRunning(bool running);
    // GUI thread: sleeps until the loop runs, or the thread has ended
    // without getting there; true when the loop runs.
    bool waitForLoop();

    // The api object while the loop runs, null before and after.
    NyPurpleApi* getApi();

    // GUI thread: asks the loop to stop and returns once it has.
    void end();

Q_SIGNALS:
    void quitLoop();
    void loopStarted();

protected:
    void run() override;

private:
    NyPurpleApi* api = nullptr;
    bool loopRunning = false;
    QMutex loopMutex;
    QWaitCondition loopChanged;
    GMainContext* context = nullptr;
};
