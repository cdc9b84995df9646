#pragma once

#include "widgets/pages/NyMenuList.h"

#include <QPointer>

class NyStandardItemWidget;

// The identity menu of an identity row: "Edit identity" and "Delete
// identity". The row sets the title and hides the items it does not offer
// once the page is shown.
class NyMaster_menuList : public NyMenuList
{
    Q_OBJECT
public:
    NyMaster_menuList();
    ~NyMaster_menuList() override;

    // The items of the current showing; null while the page is not shown.
    QPointer<NyStandardItemWidget> editItem;
    QPointer<NyStandardItemWidget> deleteItem;

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onModifyIdentity();
    void onDeleteIdentity();

Q_SIGNALS:
    void modifyIdentity();
    void deleteIdentity();
};
