#include "shell/NyMasterUserList.h"

#include "core/NyLog.h"

NyMasterUserList::NyMasterUserList()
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
