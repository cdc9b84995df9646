#pragma once

#include "widgets/pages/NyMenuList.h"

class NyChatService_list;
class NyItemWidget;
class NyStandardItemWidget;

// "View": the row size of every room list of the profile, small, medium or
// large. The choice is applied to every list before the menu closes; it is
// not saved with the profile.
class NyChatListView_menuList : public NyMenuList
{
    Q_OBJECT
public:
    explicit NyChatListView_menuList(NyChatService_list* page);
    ~NyChatListView_menuList() override;

    // Null while the menu is not shown.
    NyStandardItemWidget* getSmallItem() const { return smallItem; }
    NyStandardItemWidget* getMediumItem() const { return mediumItem; }
    NyStandardItemWidget* getLargeItem() const { return largeItem; }

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onChangeView(NyItemWidget& row);

private:
    NyChatService_list* page;
    NyStandardItemWidget* smallItem = nullptr;
    NyStandardItemWidget* mediumItem = nullptr;
    NyStandardItemWidget* largeItem = nullptr;
};
