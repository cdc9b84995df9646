#pragma once

#include "widgets/pages/NyMenuList.h"

#include <QPointer>

class NyExpandItemWidget;
class NyItemWidget;
class NyMasterUser;
class NyStandardItemWidget;

// The "List view" menu of the contacts page: the two list modes ("Grouped
// list", "Global list"), which it only announces to the page, and under
// "Contact view" the three row sizes, which it writes into the identity at
// once and applies to the identity's lists. The current choices show
// selected.
class NyContactView_menuList : public NyMenuList
{
    Q_OBJECT
public:
    explicit NyContactView_menuList(NyMasterUser* identity);
    ~NyContactView_menuList() override;

    NyMasterUser* getIdentity() const { return identity; }
    // The entries of the current showing; null while the menu is not shown.
    NyStandardItemWidget* getGlobalItem() const;
    NyStandardItemWidget* getGroupedItem() const;
    NyExpandItemWidget* getContactViewHeader() const;
    NyStandardItemWidget* getTinyItem() const;
    NyStandardItemWidget* getMediumItem() const;
    NyStandardItemWidget* getLargeItem() const;

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onResizeContact(NyItemWidget& item);
    void onGlobalList(NyItemWidget& item);
    void onGroupList(NyItemWidget& item);

Q_SIGNALS:
    void setListMode(int mode);

private:
    NyStandardItemWidget* makeItem(const QString& text);

    NyMasterUser* identity;
    QPointer<NyStandardItemWidget> globalItem;
    QPointer<NyStandardItemWidget> groupedItem;
    QPointer<NyExpandItemWidget> contactViewHeader;
    QPointer<NyStandardItemWidget> tinyItem;
    QPointer<NyStandardItemWidget> mediumItem;
    QPointer<NyStandardItemWidget> largeItem;
};
