#pragma once

#include "widgets/pages/NyPageList.h"

#include <QVector>

class NyEvent;
class NyEventItemWidget;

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

Q_SIGNALS:
    void eventUpdate(NyEvent& event);

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onEventCreated(NyEvent& event);
    void onEventClose(NyEventItemWidget& item);

private:
    void putOnTop(NyEvent& event);
};
