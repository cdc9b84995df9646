/*
 * A single room-list controller whose Creating call only writes a trace line.
 */
#include "chatrooms/NyChatList_controller.h"

#include "core/NyLog.h"

void NyChatList_controller::Creating()
{
    NyLog::instance()->trace("NyChatList_controller - Creating\n");
}
