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
    ++disconnectCount;
    Q_EMIT userDisconnecting();
    // With nobody logged in there is nothing to log out.
    if (!NyClientController::exists() || !NyClientController::instance()->isConnected())
        return;
    NyClientController::instance()->DisconnectAccount();
    stepBack(0);
}
