#include "bridge/NyApiController.h"

#include "bridge/NyPurpleApi.h"
#include "bridge/NyPurpleThread.h"
#include "core/NyErrorManager.h"
#include "core/NyLog.h"

#include <QThread>

#include <cstdio>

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

void NyApiController::startThread()
{
    NyLog::instance()->trace("--- Creating NyApiController ---\n");
    NyPurpleThread* thread = NyPurpleThread::instance();
    thread->start(QThread::InheritPriority);
    while (!thread->isLoopRunning())
        QThread::yieldCurrentThread();
    printf("Local thread %p\n", static_cast<void*>(QThread::currentThreadId()));
    fflush(stdout);
    NyLog::instance()->trace("--- Creating NyApiController over ---\n");
}

NyServiceApi* NyApiController::getApi()
{
    NyPurpleApi* api = NyPurpleThread::exists() ? NyPurpleThread::instance()->getApi() : nullptr;
    if (!api || !NyPurpleThread::instance()->isLoopRunning())
        NyErrorManager::instance()->fatalError("NyApiController - getApi: the library thread is not running\n");
    return api;
}
