#include "bridge/NyPurpleThread.h"

#include "bridge/NyPurpleApi.h"
#include "bridge/NyPurpleDispatcher.h"
#include "core/NyLog.h"

#include <QEventLoop>
#include <QMutexLocker>

#include <glib.h>

NyPurpleThread::NyPurpleThread()
{
    setObjectName(QStringLiteral("NyPurpleThread"));
    setEventDispatcher(new NyPurpleDispatcher);
}

NyPurpleThread::~NyPurpleThread()
{
    // Never destroy a running thread: the GUI ends the loop first.
    wait();
}

bool NyPurpleThread::isLoopRunning()
{
    QMutexLocker locker(&loopMutex);
    return loopRunning;
}

void NyPurpleThread::setLoopRunning(bool running)
{
    QMutexLocker locker(&loopMutex);
    loopRunning = running;
}

NyPurpleApi* NyPurpleThread::getApi()
{
    QMutexLocker locker(&loopMutex);
    return api;
}

void NyPurpleThread::end()
{
    NyLog::instance()->trace("NyPurpleThread - end\n");
    Q_EMIT quitLoop();
    while (isLoopRunning())
        QThread::yieldCurrentThread();
}

void NyPurpleThread::run()
{
    auto* created = new NyPurpleApi;
    {
        QMutexLocker locker(&loopMutex);
        api = created;
    }
    created->init();
    connect(this, &NyPurpleThread::quitLoop, created, &NyPurpleApi::onQuitLoop);

    auto* loop = new QEventLoop;
    setLoopRunning(true);
    while (created->isRunning()) {
        loop->processEvents(QEventLoop::AllEvents);
        g_main_context_iteration(nullptr, TRUE);
    }

    created->deleteLater();
    {
        QMutexLocker locker(&loopMutex);
        api = nullptr;
    }
    setLoopRunning(false);
    delete loop;
}
