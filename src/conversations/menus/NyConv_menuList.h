#pragma once

#include "widgets/pages/NyMenuList.h"

#include <QPointer>

class NyStandardItemWidget;

// The menu of the conversations section: "Close all conversations".
class NyConv_menuList : public NyMenuList
{
    Q_OBJECT
public:
    NyConv_menuList();
    ~NyConv_menuList() override;

    // Null while the menu is not shown.
    NyStandardItemWidget* getCloseAllItem() const;

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onCloseConversation();

private:
    QPointer<NyStandardItemWidget> closeAllItem;
};
