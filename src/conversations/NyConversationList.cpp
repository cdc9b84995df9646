#include "conversations/NyConversationList.h"

NyConversationList::NyConversationList(NyConversation* owner)
    : conversation(owner)
{
}
