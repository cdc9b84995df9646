#include "conversations/NyConversationController.h"

#include "core/NyLog.h"
#include "core/NyTypes.h"

void NyConversationController::create()
{
    NyLog::instance()->trace("--- Creating the conversation controller ---\n");
    qRegisterMetaType<convType>("convType");
    qRegisterMetaType<convMessageType>("convMessageType");
    NyLog::instance()->trace("--- Creating the conversation controller over ---\n");
}
