#include "bridge/NyApiController.h"

#include "bridge/NyPurpleApi.h"
#include "bridge/NyPurpleEventLoop.h"
#include "bridge/NyPurpleThread.h"
#include "core/NyErrorManager.h"
#include "core/NyLog.h"

#include <QElapsedTimer>
#include <QThread>

#include <glib.h>

#include <atomic>


NyApiController::NyApiController() = default;

NyApiController::~NyApiController()
{
    NyLog::instance()->trace("--- NyApiController dtor ---\n");
    if (NyPurpleThread::exists()) {
        NyPurpleThread* thread = NyPurpleThread::instance();
        thread->end();
        NyLog::instance()->trace("--- NyApiController dtor 1 ---\n");
        NyLog::instance()->trace("--- NyApiController dtor 2 ---\n");
        thread->wait();
        NyPurpleThread::kill();
    }
    disconnect();
    NyLog::instance()->trace("--- NyApiController dtor over ---\n");
}

void NyApiController::startThread(const std::function<void()>& meanwhile)
{
    NyLog::instance()->trace("--- Creating NyApiController ---\n");
    NyPurpleThread* thread = NyPurpleThread::instance();
    thread->start(QThread::InheritPriority);
    if (meanwhile)
        meanwhile();
    // Asleep rather than spinning: the library's start keeps the processor.
    thread->waitForLoop();
    NyLog::instance()->trace("--- Creating NyApiController over ---\n");
}

QThread* NyApiController::threadRunningLibrarySource(int timeoutMs)
{
    // Which thread runs a source that the GUI thread adds to the library's
    // GLib context: only the library thread may iterate that context.
    static std::atomic<QThread*> ranIn { nullptr };
    ranIn = nullptr;
    GSource* idle = g_idle_source_new();
    g_source_set_callback(
        idle,
        [](gpointer) -> gboolean {
            ranIn = QThread::currentThread();
            return G_SOURCE_REMOVE;
        },
        nullptr, nullptr);
    g_source_attach(idle, NyPurpleEventLoop::context());
    g_source_unref(idle);
    QElapsedTimer clock;
    clock.start();
    while (!ranIn.load() && clock.elapsed() < timeoutMs)
        QThread::msleep(1);
    return ranIn.load();
}

void NyApiController::keepLibraryOffSessionBus()
{
    // libpurple registers its service on the bus that "started" the
    // program, which the D-Bus library takes from this variable and only
    // otherwise from the session bus. A place where no bus can ever be fails
    // that connection alone; the session bus stays reachable for the keyring.
    qputenv("DBUS_STARTER_ADDRESS", "unix:path=/dev/null/nyvora-no-library-bus");
    qunsetenv("DBUS_STARTER_BUS_TYPE");
}

NyServiceApi* NyApiController::getApi()
{
    NyPurpleApi* api = NyPurpleThread::exists() ? NyPurpleThread::instance()->getApi() : nullptr;
    if (!api || !NyPurpleThread::instance()->isLoopRunning())
        NyErrorManager::instance()->fatalError("NyApiController - getApi: the library thread is not running\n");
    return api;
}
