#include "shell/NyEventManager.h"

#include "core/NyLog.h"
#include "shell/NyConfirmEvent.h"
#include "shell/NyEvent.h"

NyEventManager::~NyEventManager()
{
    NyLog::instance()->trace("NyEventManager - ~NyEventManager\n");
    Clear();
    disconnect();
}

NyEventWidget* NyEventManager::AddEvent(const QString& text, const QString& picture, NyMasterUser* identity,
                                        const QString& title, bool clearTitle, bool keep)
{
    NyLog::instance()->trace("NyEventManager - AddEvent\n");
    texts.append(text);
    if (!keep)
        return nullptr;
    auto* record = new NyEvent(identity, text, picture, clearTitle ? QString() : title);
    Q_EMIT eventCreated(*record);
    events.append(record);
    return nullptr;
}

NyEventWidget* NyEventManager::AddConfirm(QObject* receiver, const QString& text, const QString& confirmSlot,
                                          const QString& cancelSlot, const QString& picture, NyMasterUser* identity,
                                          const QString& title, bool clearTitle)
{
    NyLog::instance()->trace("NyEventManager - AddConfirm\n");
    texts.append(text);
    auto* record = new NyConfirmEvent(receiver, identity, text, confirmSlot, cancelSlot, picture,
                                      clearTitle ? QString() : title);
    Q_EMIT eventCreated(*record);
    events.append(record);
    return nullptr;
}

void NyEventManager::Clear()
{
    const QVector<NyEvent*> records = events;
    events.clear();
    for (NyEvent* record : records) {
        Q_EMIT eventDeleted(*record);
        record->deleteLater();
    }
}
