#include "shell/NyEventManager.h"

#include "core/NyLog.h"

NyEventWidget* NyEventManager::AddEvent(const QString& text, const QString&, NyMasterUser*, const QString&, bool, bool)
{
    NyLog::instance()->trace("NyEventManager - AddEvent %s\n", qPrintable(text));
    texts.append(text);
    return nullptr;
}

void NyEventManager::Clear()
{
    NyLog::instance()->trace("NyEventManager - Clear\n");
}
