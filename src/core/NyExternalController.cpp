/*
 * Collects the messages that later starts of the program send through NySingleApplication, keeping
 * them in a list that waitingMessages exposes. The connection is made in Creating only if the
 * global controller has an application by then.
 */
#include "core/NyExternalController.h"

#include "core/NyGlobalController.h"
#include "core/NyLog.h"
#include "core/NySingleApplication.h"

#include <cstdio>

void NyExternalController::Creating()
{
    NyLog::instance()->trace("NyExternalController - Creating\n");
    if (NySingleApplication* app = NyGlobalController::instance()->application)
        connect(app, &NySingleApplication::messageReceived, this, &NyExternalController::onExternalMessage);
}

void NyExternalController::onExternalMessage(const QString& message)
{
    // Printed to standard output as well as handled.
    fputs("onExternalMessage\n", stdout);
    fflush(stdout);
    // Empty messages are dropped here; AddExternalMessage itself accepts them.
    if (!message.isEmpty())
        AddExternalMessage(message);
}

void NyExternalController::AddExternalMessage(const QString& message)
{
    NyLog::instance()->trace("NyExternalController - AddExternalMessage\n");
    messages.append(message);
}

void NyExternalController::onServiceConnected()
{
    // Only traces for now.
    NyLog::instance()->trace("NyExternalController - onServiceConnected\n");
}
