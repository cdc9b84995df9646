#include "chatrooms/NyChatController.h"

#include "core/NyLog.h"

void NyChatController::Creating()
{
    NyLog::instance()->trace("NyChatController - Creating\n");
}
