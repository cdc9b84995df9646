#pragma once

#include "widgets/pages/NyPageList.h"

#include <QPointer>
#include <QVector>

class NyEvent;
class NyEventItemWidget;
class NyTextWidget;

// The events page: one row per event record, newest on top. It builds its
// rows each time it is shown and follows new records only while shown.
class NyEventList : public NyPageList
{
    Q_OBJECT
public:
    NyEventList();
    ~NyEventList() override;

    // The rows on the page, in the order they were added.
    QVector<NyEventItemWidget*> items;
    // Below the rows, while older records were dropped: how many.
    NyTextWidget* droppedLine = nullptr;

Q_SIGNALS:
    void eventUpdate(NyEvent& event);

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onEventCreated(NyEvent& event);
    void onEventClose(NyEventItemWidget& item);
    // A record the manager removed (dropped or cleared): its row goes.
    void onEventDeleted(NyEvent& event);
    void onEventsDropped(int count);

private Q_SLOTS:
    void onNextPass();

private:
    // A record whose row waits to be made, and whether eventUpdate follows.
    struct WaitingRow
    {
        QPointer<NyEvent> record;
        bool announce;
    };
    static constexpr int rowsAlways = 8;
    static constexpr int rowBudgetMs = 8;

    bool mayMakeRow() const;
    void putOnTop(NyEvent& event, bool announce);
    void makeRow(NyEvent& event, bool announce);
    void scheduleRows();
    void takeRow(NyEventItemWidget& row);

    QVector<WaitingRow> waitingRows;
    // Rows made and the time spent making them since the event loop's last pass.
    int rowsMade = 0;
    qint64 spentNs = 0;
    bool rowsScheduled = false;
};
