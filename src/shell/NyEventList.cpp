#include "shell/NyEventList.h"

#include "core/NyLog.h"
#include "shell/NyEvent.h"
#include "shell/NyEventItemWidget.h"
#include "shell/NyEventManager.h"
#include "widgets/text/NyTextWidget.h"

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
    onEventsDropped(manager->droppedEvents());
    connect(manager, &NyEventManager::eventCreated, this, &NyEventList::onEventCreated);
    connect(manager, &NyEventManager::eventDeleted, this, &NyEventList::onEventDeleted);
    connect(manager, &NyEventManager::eventsDropped, this, &NyEventList::onEventsDropped);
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
    delete droppedLine;
    droppedLine = nullptr;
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
    takeRow(row);
}

void NyEventList::onEventDeleted(NyEvent& record)
{
    for (NyEventItemWidget* row : std::as_const(items)) {
        if (row->event != &record)
            continue;
        QObject::disconnect(row, nullptr, this, nullptr);
        takeRow(*row);
        return;
    }
}

void NyEventList::onEventsDropped(int count)
{
    if (count <= 0) {
        if (droppedLine)
            droppedLine->hide();
        return;
    }
    if (!droppedLine) {
        // Below every row: rows come in on top.
        droppedLine = new NyTextWidget(QString());
        droppedLine->setItalic(true);
        Q_EMIT addWidget(*droppedLine, 0, Qt::Alignment());
    }
    droppedLine->setText(tr("Older events dropped: %n", "", count));
    droppedLine->show();
}

void NyEventList::takeRow(NyEventItemWidget& row)
{
    Q_EMIT removeWidget(row);
    items.removeOne(&row);
    row.hide();
    row.deleteLater();
}
