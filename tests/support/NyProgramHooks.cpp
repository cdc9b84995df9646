// Hooks for the tests of a running program, loaded into the program by the
// test that starts it (LD_PRELOAD, NyTest::programHooks()) and never part of
// what is shipped. The library resolves the program's classes against the
// executable, which exports them for its web plug-in.
//  - SIGUSR1 does what the tray menu's "Quit" does: a test screen has no tray
//    menu that a test can open.
//  - SIGUSR2 clicks the main window's "x" (a press and a release on it).
//  - With NY_HOOK_THREAD_REPORT set, once the library thread runs, one line
//    says which dispatcher the GUI thread runs and which thread served an
//    idle source added to the library's GLib context.
#include "bridge/NyApiController.h"
#include "bridge/NyPurpleThread.h"
#include "app/NyClientController.h"
#include "app/NyGlobalController.h"
#include "shell/NyClientView.h"
#include "widgets/controls/NyButtonWidget.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

int pipeFds[2] = { -1, -1 };

const char quitByte = 1;
const char closeByte = 2;

void onSignal(int signal)
{
    // Only async-signal-safe work here: hand over to the event loop.
    const char byte = signal == SIGUSR2 ? closeByte : quitByte;
    const ssize_t written = ::write(pipeFds[1], &byte, 1);
    (void)written;
}

void click(QWidget* widget)
{
    const QPointF centre = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

void actOnSignals()
{
    char byte = 0;
    while (::read(pipeFds[0], &byte, 1) == 1) {
        if (!NyGlobalController::exists() || !NyClientController::exists())
            return;
        NyClientView* view = NyClientController::instance()->getClientView();
        if (!view)
            return;
        if (byte == quitByte)
            view->quitAction->trigger();
        else if (byte == closeByte && view->closeButton)
            click(view->closeButton);
    }
}

// The signals are caught from the start, so that one sent early does not end
// the program; they wait in the pipe until the event loop reads it.
void catchSignals()
{
    if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action = {};
    action.sa_handler = &onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &action, nullptr);
    sigaction(SIGUSR2, &action, nullptr);
}

void watchSignals()
{
    if (pipeFds[0] < 0)
        return;
    auto* notifier = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, &actOnSignals);
    // Whatever came before the loop ran.
    actOnSignals();
}

void reportThreadsOnceTheLoopRuns()
{
    auto* poll = new QTimer(QCoreApplication::instance());
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        if (!NyPurpleThread::exists() || !NyPurpleThread::instance()->isLoopRunning())
            return;
        poll->stop();
        poll->deleteLater();
        QThread* ranIn = NyApiController::threadRunningLibrarySource(2000);
        const char* where = "no";
        if (ranIn == NyPurpleThread::instance())
            where = "the library";
        else if (ranIn)
            where = "another";
        const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
        printf("Threads: GUI dispatcher %s; GLib source ran in %s thread\n",
               dispatcher ? dispatcher->metaObject()->className() : "none", where);
        fflush(stdout);
    });
    poll->start(10);
}

void install()
{
    // The hooks are for this program alone: the processes it starts (the
    // web engine's) would load them too, and cannot resolve the program's
    // classes they name.
    qunsetenv("LD_PRELOAD");
    catchSignals();
    // Runs inside the application object's constructor: the rest waits for
    // the event loop.
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        watchSignals();
        if (qEnvironmentVariableIsSet("NY_HOOK_THREAD_REPORT"))
            reportThreadsOnceTheLoopRuns();
    });
}

}

Q_COREAPP_STARTUP_FUNCTION(install)
