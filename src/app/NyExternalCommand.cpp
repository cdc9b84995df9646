/*
 * Holds one outside command while the user is asked about it, and hands the confirm or cancel
 * answer to the external controller, which runs or drops it.
 */
#include "app/NyExternalCommand.h"

#include "app/NyExternalController.h"

NyExternalCommand::NyExternalCommand(int commandType, const QString& commandText)
    : type(commandType)
    , text(commandText)
{
}

NyExternalCommand::~NyExternalCommand()
{
    disconnect();
}

void NyExternalCommand::onConfirmCommand(NyConfirmEvent&)
{
    NyExternalController::instance()->answerCommand(this, true);
}

void NyExternalCommand::onCancelCommand(NyConfirmEvent&)
{
    NyExternalController::instance()->answerCommand(this, false);
}
