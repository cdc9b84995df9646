#include "shell/NyMasterUserList.h"

#include "core/NyLog.h"

NyMasterUserList::NyMasterUserList(NyGlobalUser* profile)
    : globalUser(profile)
{
    backEnabled = false;
}

NyMasterUserList::~NyMasterUserList() = default;

void NyMasterUserList::disconnectUser()
{
    NyLog::instance()->trace("NyMasterUserList - disconnectUser\n");
    ++disconnectCount;
    Q_EMIT userDisconnected();
}
