#include "bridge/NyApiController.h"
#include "core/NyExternalController.h"
#include "core/NyGlobalController.h"
#include "core/NyLog.h"
#include "core/NySignalWatcher.h"
#include "core/NySingleApplication.h"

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

        NyGlobalController* controller = NyGlobalController::instance();
        controller->application = &app;
        // The trace log is on for the first steps of the start only, unless
        // whoever starts the process asks for the whole run.
        controller->keepTracing = qEnvironmentVariableIsSet("NYVORA_KEEP_TRACE");

        NySignalWatcher watcher;
        QObject::connect(&watcher, &NySignalWatcher::stopRequested, &app, [] {
            if (NyGlobalController::exists())
                NyGlobalController::instance()->quit();
            QCoreApplication::quit();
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
