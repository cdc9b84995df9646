#include "shell/NyEventManager.h"

#include "core/NyLog.h"

QWidget* NyEventManager::AddEvent(const QString&, const QString&, NyMasterUser*, const QString&, bool, bool)
{
    NyLog::instance()->trace("NyEventManager - AddEvent\n");
    return nullptr;
}

void NyEventManager::Clear()
{
    NyLog::instance()->trace("NyEventManager - Clear\n");
}
