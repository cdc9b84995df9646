#pragma once

#include "widgets/pages/NyMenuList.h"

#include <QPointer>

class NyContactAddChat_menuList;
class NyContactAddUser_menuList;
class NyMasterUser;
class NyStandardItemWidget;

// The "Add" menu behind the "+" of the contacts page: "Add contact" and
// "Add chat" move the same pop-up on to their forms; "Add account" leaves
// the pop-up for the page that adds an account, on the home tab.
class NyContactAdd_menuList : public NyMenuList
{
    Q_OBJECT
public:
    explicit NyContactAdd_menuList(NyMasterUser* identity);
    ~NyContactAdd_menuList() override;

    NyMasterUser* getIdentity() const { return identity; }
    NyContactAddUser_menuList* getAddUserMenu() const { return addUserMenu; }
    NyContactAddChat_menuList* getAddChatMenu() const { return addChatMenu; }
    // The entries of the current showing; null while the menu is not shown.
    NyStandardItemWidget* getAddContactItem() const;
    NyStandardItemWidget* getAddChatItem() const;
    NyStandardItemWidget* getAddAccountItem() const;

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onAddContact();
    void onAddChat();
    void onAddAccount();

private:
    NyMasterUser* identity;
    QPointer<NyStandardItemWidget> addContactItem;
    QPointer<NyStandardItemWidget> addChatItem;
    QPointer<NyStandardItemWidget> addAccountItem;
    NyContactAddUser_menuList* addUserMenu;
    NyContactAddChat_menuList* addChatMenu;
};
