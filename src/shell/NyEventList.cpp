#include "shell/NyEventList.h"

#include "core/NyLog.h"
#include "shell/NyEvent.h"
#include "shell/NyEventItemWidget.h"
#include "shell/NyEventManager.h"

NyEventList::NyEventList()
{
    NyLog::instance()->trace("NyEventList - NyEventList\n");
}

NyEventList::~NyEventList()
{
    NyLog::instance()->trace("NyEventList - ~NyEventList\n");
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
}

void NyEventList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyPageList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyEventList - CreatePage\n");
    NyEventManager* manager = NyEventManager::instance();
    const QVector<NyEvent*> records = manager->events;
    for (NyEvent* record : records)
        putOnTop(*record);
    connect(manager, &NyEventManager::eventCreated, this, &NyEventList::onEventCreated);
}

void NyEventList::DeletePage(NyPageList* next)
{
    NyPageList::DeletePage(next);
    NyLog::instance()->trace("NyEventList - DeletePage\n");
    if (NyEventManager::exists())
        QObject::disconnect(NyEventManager::instance(), nullptr, this, nullptr);
    const QVector<NyEventItemWidget*> rows = items;
    items.clear();
    qDeleteAll(rows);
}

void NyEventList::onEventCreated(NyEvent& record)
{
    NyLog::instance()->trace("NyEventList - onEventCreated\n");
    putOnTop(record);
    Q_EMIT eventUpdate(record);
}

void NyEventList::putOnTop(NyEvent& record)
{
    NyEventItemWidget* row = record.createItemWidget(nullptr);
    Q_EMIT insertWidget(0, *row, 0, Qt::Alignment());
    items.append(row);
    connect(row, &NyEventItemWidget::eventClose, this, &NyEventList::onEventClose);
}

void NyEventList::onEventClose(NyEventItemWidget& row)
{
    NyLog::instance()->trace("NyEventList - onEventClose\n");
    if (!items.contains(&row))
        return;
    QObject::disconnect(&row, nullptr, this, nullptr);
    NyEventManager::instance()->RemoveEvent(row.event);
    Q_EMIT removeWidget(row);
    items.removeOne(&row);
    row.hide();
    row.deleteLater();
}
