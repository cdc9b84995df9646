#include "bridge/NyApiController.h"
#include "core/NyClientController.h"
#include "core/NyExternalController.h"
#include "core/NyGlobalController.h"
#include "core/NyLog.h"
#include "core/NySignalWatcher.h"
#include "core/NySingleApplication.h"
#include "shell/NyClientView.h"

#include <QDir>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    try {
        NyApiController::keepLibraryOffSessionBus();
        NySingleApplication app(QStringLiteral("NyvoraApp"), argc, argv);
        QDir::setCurrent(QCoreApplication::applicationDirPath());

        QString message;
        if (argc > 1) {
            message = QString::fromLocal8Bit(argv[1]);
            // Room passwords travel after the first ';': never echo them.
            const QByteArray shown = message.section(QLatin1Char(';'), 0, 0).toLocal8Bit();
            printf("%s\n", shown.constData());
        }
        if (app.sendMessage(message, 5000)) {
            fputs("Found !\n", stdout);
            return 0;
        }
        fputs("Not found !\n", stdout);
        fflush(stdout);
        if (!app.initialize(true)) {
            fprintf(stderr, "Cannot open the single-instance channel: %s\n", qPrintable(app.errorString()));
            return 1;
        }

        // The program's own tests of a running process: the whole run is
        // traced, and SIGUSR1 does what the tray menu's "Quit" does. Only
        // whoever starts the process can set this.
        const bool testHooks = qEnvironmentVariableIsSet("NYVORA_TEST_HOOKS");

        NyGlobalController* controller = NyGlobalController::instance();
        controller->application = &app;
        controller->keepTracing = testHooks;

        NySignalWatcher watcher(testHooks);
        QObject::connect(&watcher, &NySignalWatcher::stopRequested, &app, [] {
            if (NyGlobalController::exists())
                NyGlobalController::instance()->quit();
            QCoreApplication::quit();
        });
        QObject::connect(&watcher, &NySignalWatcher::trayQuitRequested, &app, [] {
            if (!NyGlobalController::exists() || !NyClientController::exists())
                return;
            if (NyClientView* view = NyClientController::instance()->getClientView())
                view->quitAction->trigger();
        });

        controller->run();
        if (!message.isEmpty())
            NyExternalController::instance()->AddExternalMessage(message);

        app.exec();

        // A stop by signal leaves the controller's deferred deletion pending.
        if (NyGlobalController::exists())
            NyGlobalController::kill();
        NyLog::instance()->trace("End\n");
        NyLog::kill();
        fflush(stdout);
        return 0;
    } catch (const std::exception& error) {
        printf("%s\n", error.what());
    } catch (const char* text) {
        printf("%s\n", text);
    }
    fflush(stdout);
    return 1;
}
