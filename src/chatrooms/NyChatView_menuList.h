#pragma once

#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/pages/NyMenuList.h"

#include <QPointer>

class NyChatUser_list;
class NyItemWidget;

// The "View" menu of a participants page: tiny, medium or large member
// rows; the size in use is the selected row.
class NyChatView_menuList : public NyMenuList
{
    Q_OBJECT
public:
    explicit NyChatView_menuList(NyChatUser_list* page);
    ~NyChatView_menuList() override;

    // The rows of the current showing; null while not shown.
    NyStandardItemWidget* getTinyItem() const { return tinyItem; }
    NyStandardItemWidget* getMediumItem() const { return mediumItem; }
    NyStandardItemWidget* getLargeItem() const { return largeItem; }

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onResizeContact(NyItemWidget& item);

private:
    void releaseItems();

    NyChatUser_list* page;
    QPointer<NyStandardItemWidget> tinyItem;
    QPointer<NyStandardItemWidget> mediumItem;
    QPointer<NyStandardItemWidget> largeItem;
};
