#pragma once

#include "widgets/pages/NyMenuList.h"

#include <QPointer>

class NyStandardItemWidget;

// The "more" menu of the Home page's identities: "Add identity". It only
// announces the choice, after asking its pop-up to close.
class NyIdentity_menuList : public NyMenuList
{
    Q_OBJECT
public:
    NyIdentity_menuList();
    ~NyIdentity_menuList() override;

    // The item of the current showing; null while the menu is not shown.
    NyStandardItemWidget* addItem() const { return addIdentityItem.data(); }

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onAddIdentity();

Q_SIGNALS:
    void addIdentity();

private:
    QPointer<NyStandardItemWidget> addIdentityItem;
};
