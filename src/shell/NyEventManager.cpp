#include "shell/NyEventManager.h"

#include "core/NyLog.h"
#include "shell/NyConfirmEvent.h"

NyEventWidget* NyEventManager::AddEvent(const QString& text, const QString&, NyMasterUser*, const QString&, bool, bool)
{
    NyLog::instance()->trace("NyEventManager - AddEvent %s\n", qPrintable(text));
    texts.append(text);
    return nullptr;
}

NyEventWidget* NyEventManager::AddConfirm(QObject* receiver, const QString& text, const QString& confirmSlot,
                                          const QString& cancelSlot, const QString&, NyMasterUser*,
                                          const QString& title, bool clearTitle)
{
    NyLog::instance()->trace("NyEventManager - AddConfirm\n");
    texts.append(text);
    confirmEvents.append(new NyConfirmEvent(receiver, text, confirmSlot, cancelSlot, clearTitle ? QString() : title));
    return nullptr;
}

void NyEventManager::ConfirmEvent(NyConfirmEvent* event, bool accepted)
{
    if (!confirmEvents.contains(event))
        return;
    if (accepted)
        event->confirm();
    else
        event->cancel();
    RemoveEvent(event);
}

void NyEventManager::RemoveEvent(NyConfirmEvent* event)
{
    if (confirmEvents.removeOne(event))
        event->deleteLater();
}

void NyEventManager::Clear()
{
    NyLog::instance()->trace("NyEventManager - Clear\n");
    const QVector<NyConfirmEvent*> records = confirmEvents;
    confirmEvents.clear();
    for (NyConfirmEvent* record : records) {
        record->disconnect();
        record->deleteLater();
    }
}
