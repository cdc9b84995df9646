#include "bridge/NyPurpleThread.h"

#include "bridge/NyPurpleApi.h"
#include "bridge/NyPurpleDispatcher.h"
#include "bridge/NyPurpleEventLoop.h"
#include "core/NyCallQueue.h"
#include "core/NyLog.h"

#include <QEventLoop>
#include <QMutexLocker>

NyPurpleThread::NyPurpleThread()
    : context(g_main_context_new())
{
    setObjectName(QStringLiteral("NyPurpleThread"));
    NyPurpleEventLoop::setContext(context);
    setEventDispatcher(new NyPurpleDispatcher);
}

NyPurpleThread::~NyPurpleThread()
{
    // Never destroy a running thread: the GUI ends the loop first.
    wait();
    if (NyPurpleEventLoop::context() == context)
        NyPurpleEventLoop::setContext(nullptr);
    g_main_context_unref(context);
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
    loopChanged.wakeAll();
}

bool NyPurpleThread::waitForLoop()
{
    QMutexLocker locker(&loopMutex);
    // Woken when the loop starts; the short time-out covers a thread that
    // ends before it ever gets there.
    while (!loopRunning && !isFinished())
        loopChanged.wait(&loopMutex, 50);
    return loopRunning;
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
    // Asleep until the loop has stopped: the library's own quit keeps the
    // processor meanwhile. The short time-out covers a thread that ends
    // without getting there.
    QMutexLocker locker(&loopMutex);
    while (loopRunning && !isFinished())
        loopChanged.wait(&loopMutex, 50);
}

void NyPurpleThread::run()
{
    // GLib code that attaches to the thread's default context lands in the
    // library's context too.
    g_main_context_push_thread_default(context);
    auto* created = new NyPurpleApi;
    {
        QMutexLocker locker(&loopMutex);
        api = created;
    }
    created->init();
    connect(this, &NyPurpleThread::quitLoop, created, &NyPurpleApi::onQuitLoop);

    // The library's results wait for the end of each pass of the loop: a
    // log-in reports thousands of contacts in one pass, and the GUI thread
    // is then woken once for them, not once for each.
    NyCallQueue::holdInThisThread();
    auto* loop = new QEventLoop;
    setLoopRunning(true);
    while (created->isRunning()) {
        loop->processEvents(QEventLoop::AllEvents);
        NyCallQueue::releaseHeld();
        g_main_context_iteration(context, TRUE);
    }
    NyCallQueue::releaseHeld();

    created->deleteLater();
    {
        QMutexLocker locker(&loopMutex);
        api = nullptr;
    }
    setLoopRunning(false);
    delete loop;
    g_main_context_pop_thread_default(context);
}
