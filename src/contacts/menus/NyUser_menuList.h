#pragma once

#include "model/NyContactUser.h"
#include "widgets/pages/NyMenuList.h"

#include <QPointer>

#include <functional>

class NyItemWidget;
class NySeparatorWidget;
class NyStandardItemWidget;

// The pop-up menu of one contact: send a message, show the contact in the
// contact flow, take its picture as the identity's own, block or unblock
// it and, for a contact of an account's list, add it to the server list or
// delete it. The entries are built anew at every showing from the contact's
// state then. Every entry closes the menu before it acts; "Delete user"
// only asks the menu's owner, which confirms and deletes.
class NyUser_menuList : public NyMenuList
{
    Q_OBJECT
public:
    explicit NyUser_menuList(NyContactUser* contact);
    ~NyUser_menuList() override;

    // The menu as the shared contact rows open it (the views' services hand
    // it to them): "Delete user" calls deleteAsked while receiver lives, and
    // without a deleteAsked the menu offers no deletion.
    static NyMenuList* forRow(NyContactUser* contact, QObject* receiver, const std::function<void()>& deleteAsked);
    // Hands forRow to the views' services, as the program does at start-up.
    static void installForRows();

    NyContactUser* getContact() const { return contact.data(); }
    // The contact the next showing acts on; an owner that moves from
    // contact to contact keeps one menu.
    void setContact(NyContactUser* shown);

    // The entries of the current showing; null while the menu is not shown
    // and for entries the contact does not get.
    NyStandardItemWidget* getSendItem() const;
    NyStandardItemWidget* getBlockItem() const;
    NyStandardItemWidget* getPictureItem() const;
    NyStandardItemWidget* getDeleteItem() const;
    NyStandardItemWidget* getAddItem() const;
    NyStandardItemWidget* getFlowItem() const;
    NySeparatorWidget* getSeparator() const;

    // Set by owners that must not offer deletion, before the menu is shown.
    bool noDelete = false;

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onSendUser();
    void onBlockUser();
    void onChangePicture();
    void onDeleteUser();
    void onAddUser();
    void onCenterFlow();

Q_SIGNALS:
    void deleteUser();

private:
    NyStandardItemWidget* addEntry(const QString& text, const QString& icon, void (NyUser_menuList::*slot)());
    void dropEntry(QPointer<NyStandardItemWidget>& entry);

    QPointer<NyStandardItemWidget> sendItem;
    QPointer<NyStandardItemWidget> blockItem;
    QPointer<NyStandardItemWidget> pictureItem;
    QPointer<NyStandardItemWidget> deleteItem;
    QPointer<NyStandardItemWidget> addItem;
    QPointer<NyStandardItemWidget> flowItem;
    QPointer<NySeparatorWidget> separator;
    // Not owned: the contact belongs to its account.
    QPointer<NyContactUser> contact;
    // Whether the showing's block entry offered "Unblock user".
    bool offersUnblock = false;
};
