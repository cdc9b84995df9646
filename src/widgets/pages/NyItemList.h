#pragma once

#include "widgets/pages/NyTitle_pageList.h"

#include <QPointer>
#include <QString>
#include <QVector>

class NyItemWidget;

// A titled page that lists item lines and reports a click on one of them,
// with its index, to a receiver slot named when the page is made. The items
// are the page's data: they outlive its showings. A host makes them its
// children while it shows them, so the page watches them: items the page
// owns come back to it when it is taken off, and an item that died with its
// host is seen to be gone and left out.
class NyItemList : public NyTitle_pageList
{
    Q_OBJECT
public:
    // An empty slot text means the receiver's
    // onListItemClicked(unsigned int, NyItemWidget&).
    NyItemList(QObject* receiver, const QString& slot = QString());
    ~NyItemList() override;

    void setReceiver(QObject* receiver);
    void addItem(NyItemWidget* item);
    void clearItems();
    void showPage(NyPageList& page);

    // In display order; an item deleted elsewhere reads as null.
    QVector<QPointer<NyItemWidget>> items;
    QPointer<QObject> receiver;
    // When true, clearItems deletes the items.
    bool ownsItems = false;
    // In Qt's connection text form, with the leading slot code.
    QString receiverSlot;

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onItemClicked(NyItemWidget& item);

Q_SIGNALS:
    void listItemClicked(uint index, NyItemWidget& item);

private:
    // Forgets the items that were deleted elsewhere.
    void dropDeadItems();
};
