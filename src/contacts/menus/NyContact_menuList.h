#pragma once

#include "widgets/pages/NyMenuList.h"

#include <QPointer>

class NySeparatorWidget;
class NyStandardItemWidget;

// The menu of an account's section on the contacts page: "Add contact"
// shows the section's add entry, "Disconnect service" disconnects the
// account for good. It only announces the choice; the section's list acts.
class NyContact_menuList : public NyMenuList
{
    Q_OBJECT
public:
    NyContact_menuList();
    ~NyContact_menuList() override;

    // The entries of the current showing; null while the menu is not shown.
    NyStandardItemWidget* getAddItem() const;
    NyStandardItemWidget* getDisconnectItem() const;
    NySeparatorWidget* getSeparator() const;

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onAddContact();
    void onDisconnectService();

Q_SIGNALS:
    void addContact();
    void disconnectService();

private:
    QPointer<NyStandardItemWidget> addItem;
    QPointer<NyStandardItemWidget> disconnectItem;
    QPointer<NySeparatorWidget> separator;
};
