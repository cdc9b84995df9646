#pragma once

#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/pages/NyMenuList.h"

#include <QPointer>


// The menu of the rooms section as a whole: one row that leaves every open
// room of every account.
class NyGlobalChat_menuList : public NyMenuList
{
    Q_OBJECT
public:
    NyGlobalChat_menuList();
    ~NyGlobalChat_menuList() override;

    // The row of the current showing; null while not shown.
    NyStandardItemWidget* getCloseItem() const { return closeItem; }

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onCloseChat();

private:
    void releaseItem();

    QPointer<NyStandardItemWidget> closeItem;
};
