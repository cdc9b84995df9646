#include "bridge/NyApiController.h"
#include "contacts/menus/NyUser_menuList.h"
#include "app/NyExternalController.h"
#include "app/NyGlobalController.h"
#include "core/NyLog.h"
#include "core/NySignalWatcher.h"
#include "app/NySingleApplication.h"

#include <QDir>

#include <cstdio>
#include <exception>

namespace {

// How long a second start waits for the running instance to take its text.
const int handOverTimeoutMs = 2000;

}

int main(int argc, char** argv)
{
    try {
        NyApiController::keepLibraryOffSessionBus();
        NySingleApplication app(QStringLiteral("NyvoraApp"), argc, argv);
        QDir::setCurrent(QCoreApplication::applicationDirPath());

        QString message;
        if (argc > 1)
            message = QString::fromLocal8Bit(argv[1]);
        // The running instance answers at once from its event loop; one that
        // does not is hung or stopping, and this start must not take its
        // place nor end as if it had been heard.
        switch (app.handOver(message, handOverTimeoutMs)) {
        case NySingleApplication::HandOver::Taken:
            return 0;
        case NySingleApplication::HandOver::NoAnswer:
            fprintf(stderr,
                    "Nyvora is already running but did not answer within %d seconds: it may be hung or "
                    "stopping. Try again, or end the running Nyvora first.\n",
                    handOverTimeoutMs / 1000);
            return 2;
        case NySingleApplication::HandOver::NoInstance:
            break;
        }
        if (!app.initialize(true)) {
            fprintf(stderr, "Cannot open the single-instance channel: %s\n", qPrintable(app.errorString()));
            return 1;
        }

        NyGlobalController::installKitServices();
        // The rows the views share open the contact menu of the views.
        NyUser_menuList::installForRows();
        NyGlobalController* controller = NyGlobalController::instance();
        controller->application = &app;
        // The trace log is on for the first steps of the start only, unless
        // whoever starts the process asks for the whole run.
        controller->keepTracing = qEnvironmentVariableIsSet("NYVORA_KEEP_TRACE");

        NySignalWatcher watcher;
        QObject::connect(&watcher, &NySignalWatcher::stopRequested, &app, [] {
            // The end comes once what the stop lets go has gone.
            if (NyGlobalController::exists())
                NyGlobalController::instance()->stop();
            else
                QCoreApplication::quit();
        });

        controller->run();
        if (!message.isEmpty())
            NyExternalController::instance()->AddExternalMessage(message);

        app.exec();

        // What the loop let go and had no turn left to delete goes now, in
        // the order it was let go, while the application and its web engine
        // still exist; then the controller, if a stop left it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (NyGlobalController::exists())
            NyGlobalController::kill();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        NyLog::instance()->trace("End\n");
        NyLog::kill();
        fflush(stdout);
        return 0;
    } catch (const std::exception& error) {
        fprintf(stderr, "%s\n", error.what());
    } catch (const char* text) {
        fprintf(stderr, "%s\n", text);
    }
    return 1;
}
