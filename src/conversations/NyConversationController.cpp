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

void NyConversationController::closeContactConversations(NyContactUser*)
{
    // No conversation is open without a conversation window.
    NyLog::instance()->trace("NyConversationController - closeContactConversations\n");
}

void NyConversationController::ChangeConversation(NyServiceInterpreter*, const QString&)
{
    NyLog::instance()->trace("NyConversationController - ChangeConversation\n");
}
