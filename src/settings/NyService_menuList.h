/*
 * Declares the accounts menu page; its item exists only while the page is shown, held by a pointer
 * that otherwise reads null, and addService reports the click.
 */
#pragma once

#include "widgets/pages/NyMenuList.h"

#include <QPointer>

class NyStandardItemWidget;

// The accounts menu: the one item "Add account".
class NyService_menuList : public NyMenuList
{
    Q_OBJECT
public:
    NyService_menuList();
    ~NyService_menuList() override;

    QPointer<NyStandardItemWidget> addItem;

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onAddService();

Q_SIGNALS:
    void addService();
};
