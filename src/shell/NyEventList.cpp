/*
 * Lists the manager's records as rows while the page is shown, newest on top, and removes a row
 * when it is closed or its record deleted. Row making is rationed per event-loop pass: putOnTop
 * makes a row at once within the budget, otherwise queues it in waitingRows, which onNextPass
 * drains on later passes. A row's close button removes its record through the manager; the
 * manager's eventDeleted only takes the row. A line below the rows counts dropped records.
 */
#include "shell/NyEventList.h"

#include "core/NyLog.h"
#include "shell/NyEvent.h"
#include "shell/NyEventItemWidget.h"
#include "shell/NyEventManager.h"
#include "widgets/text/NyTextWidget.h"

#include <QElapsedTimer>
#include <QTimer>

NyEventList::NyEventList()
{
    NyLog::instance()->trace("NyEventList - NyEventList\n");
}

NyEventList::~NyEventList()
{
    NyLog::instance()->trace("NyEventList - ~NyEventList\n");
    // Only a shown page has rows and connections to take down; pageDelete is emitted before they
    // go.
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
    // A copy, so the loop does not depend on the manager's list while rows are made.
    const QVector<NyEvent*> records = manager->events;
    for (NyEvent* record : records)
        putOnTop(*record, false);
    // The current count, which hides the line when it is zero.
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
    // The queue and the pass budget are reset, so a later CreatePage starts fresh and a pending
    // onNextPass finds nothing to make.
    waitingRows.clear();
    spentNs = 0;
    rowsMade = 0;
    const QVector<NyEventItemWidget*> rows = items;
    // items is emptied before the rows are deleted, so nothing reached during deletion finds rows
    // already freed.
    items.clear();
    qDeleteAll(rows);
    delete droppedLine;
    droppedLine = nullptr;
}

void NyEventList::onEventCreated(NyEvent& record)
{
    NyLog::instance()->trace("NyEventList - onEventCreated\n");
    putOnTop(record, true);
}

// Rows are made as records come while the event loop's current pass has
// made fewer than rowsAlways of them or spent less than rowBudgetMs on them;
// the others wait for the next passes, so that a flood of records never
// holds the window.
bool NyEventList::mayMakeRow() const
{
    // With 8 rows made in 9 ms, 8 < 8 and 9,000,000 < 8,000,000 both fail, so the next row waits.
    return rowsMade < rowsAlways || spentNs < rowBudgetMs * 1000000;
}

void NyEventList::putOnTop(NyEvent& record, bool announce)
{
    // Once any row waits, later ones queue behind it, keeping newest-on-top order.
    if (!waitingRows.isEmpty() || !mayMakeRow()) {
        waitingRows.append({ &record, announce });
        scheduleRows();
        return;
    }
    // The time spent counts until the event loop's next pass.
    scheduleRows();
    makeRow(record, announce);
}

void NyEventList::makeRow(NyEvent& record, bool announce)
{
    QElapsedTimer clock;
    clock.start();
    // The guard adds this row's time to spentNs when the function returns.
    const struct Count
    {
        QElapsedTimer& clock;
        qint64& spent;
        ~Count() { spent += clock.nsecsElapsed(); }
    } count { clock, spentNs };
    ++rowsMade;
    NyEventItemWidget* row = record.createItemWidget(nullptr);
    Q_EMIT insertWidget(0, *row, 0, Qt::Alignment());
    items.append(row);
    connect(row, &NyEventItemWidget::eventClose, this, &NyEventList::onEventClose);
    if (announce)
        Q_EMIT eventUpdate(record);
}

void NyEventList::scheduleRows()
{
    if (rowsScheduled)
        return;
    rowsScheduled = true;
    QTimer::singleShot(0, this, &NyEventList::onNextPass);
}

void NyEventList::onNextPass()
{
    rowsScheduled = false;
    spentNs = 0;
    rowsMade = 0;
    while (!waitingRows.isEmpty() && mayMakeRow()) {
        const WaitingRow next = waitingRows.takeFirst();
        // A record deleted meanwhile leaves a null QPointer; it and every row of a hidden page
        // leave the queue unmade and uncounted.
        if (next.record && shown)
            makeRow(*next.record, next.announce);
    }
    // Rows beyond this pass's budget try again on the next pass.
    if (!waitingRows.isEmpty())
        scheduleRows();
}

void NyEventList::onEventClose(NyEventItemWidget& row)
{
    NyLog::instance()->trace("NyEventList - onEventClose\n");
    // A row no longer in items was already taken, so a repeated close does nothing.
    if (!items.contains(&row))
        return;
    QObject::disconnect(&row, nullptr, this, nullptr);
    // RemoveEvent does not emit eventDeleted, so the row is taken here.
    NyEventManager::instance()->RemoveEvent(row.event);
    takeRow(row);
}

void NyEventList::onEventDeleted(NyEvent& record)
{
    // A record still waiting for its row leaves the queue, so no row is made for it.
    waitingRows.removeIf([&record](const WaitingRow& row) { return row.record == &record; });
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
    // Made and added once; later counts only change its text.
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
    // Deleted later, as the row may be the sender of the close signal being handled.
    row.deleteLater();
}
