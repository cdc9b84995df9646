#include "shell/NyMasterUserList.h"

#include "core/NyClientController.h"
#include "core/NyLog.h"

NyMasterUserList::NyMasterUserList(NyGlobalUser* profile)
    : globalUser(profile)
{
}

void NyMasterUserList::disconnectUser()
{
    NyLog::instance()->trace("NyMasterUserList - disconnectUser\n");
    NyClientController::instance()->DisconnectAccount();
    stepBack(0);
}
