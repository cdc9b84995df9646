#pragma once

#include "core/NyTypes.h"
#include "widgets/pages/NyPageList.h"

#include <QPointer>
#include <QVector>

class NyAnimationItem;
class NyButtonWidget;
class NyChatContact;
class NyChatList_widget;
class NyConnectWidget;
class NyContactUser;
class NyContactView_widget;
class NyExpandWidget;
class NyMasterUser;
class NyRegisterUserWidget;
class NyServiceInterpreter;

// The contacts and saved rooms of one account, or of every account when it
// has none. Each registered contact goes into one of four lists: online
// contacts directly on the page, then the sections "Offline", "Chat users"
// (room members) and "Not in list" (contacts off the account's server
// list); saved rooms go into "Chats". The page follows the contact registry
// and, for one account, the account's connection: a section shows only
// while the account is connected and the section has rows, and reaching
// the connected state refills every list quietly (each keeps the rows it
// holds already). On the page of every account, an account reaching the
// connected state shows the sections that hold rows; no state hides them.
// A page with an account also carries its connection strip and its add
// entry; the page of every account, a "Connecting..." line with the
// strip's "Cancel" for the identity whose account changed state last.
class NyServiceContactList : public NyPageList
{
    Q_OBJECT
public:
    // No account: the page lists the contacts and rooms of every account.
    explicit NyServiceContactList(NyServiceInterpreter* account);
    ~NyServiceContactList() override;

    NyServiceInterpreter* getAccount() const;
    bool hasAccount() const { return forAccount; }

    // Shows the "Connecting..." line of an all-accounts page while the
    // identity has an account connecting; its "Cancel" stops those.
    void showConnecting(NyMasterUser* identity);
    // After the identity's row size or detail setting changed.
    void refreshViews();

    // What the page shows while it is shown; null otherwise.
    NyContactView_widget* getOnlineView() const;
    NyContactView_widget* getOfflineView() const;
    NyContactView_widget* getChatUsersView() const;
    NyContactView_widget* getNotInListView() const;
    NyExpandWidget* getOfflineSection() const;
    NyExpandWidget* getChatsSection() const;
    NyExpandWidget* getChatUsersSection() const;
    NyExpandWidget* getNotInListSection() const;
    NyRegisterUserWidget* getEntry() const;
    NyConnectWidget* getStrip() const;
    NyAnimationItem* getConnectingItem() const;
    NyButtonWidget* getCancelButton() const;
    const QVector<NyChatList_widget*>& getChatItems() const { return chatItems; }

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onServiceContactAdded(NyContactUser& contact);
    void onServiceContactRemoved(NyContactUser& contact);
    // A removal of many: the lists are measured once, at its end.
    void onManyUnregistering();
    void onManyUnregistered();
    void onServiceContactUpdated(NyContactUser& contact);
    void onServiceChatAdded(NyChatContact& room);
    void onServiceChatRemoved(NyChatContact& room);
    void onUserRegister(const QString& login);
    void onUserRegisterCancel();
    void onUserRegisterRefused();
    void onAddClicked();
    void onDisconnect();
    void onServiceUpdated(serviceStatus status);
    void onServiceUpdated(NyServiceInterpreter& changed);
    void onCancelConnecting();

private:
    bool isMine(const NyServiceInterpreter* owner) const;
    // The registry's contacts this page lists, in registry order.
    QVector<NyContactUser*> shownContacts() const;
    void fillContacts();
    void refillContacts();
    // The list a contact belongs in; null for none.
    NyContactView_widget* viewFor(const NyContactUser* contact) const;
    void fillChats();
    void placeContact(NyContactUser* contact, bool quiet);
    void removeContact(NyContactUser* contact);
    void hideEmptySections();
    void addChat(NyChatContact* room);
    void removeChat(NyChatContact* room);
    void showFilledSections();
    static void showSection(NyExpandWidget* section, bool on);
    static bool hasRows(NyContactView_widget* view);

    // The account whose contacts are shown; it belongs to its identity and
    // may go first.
    QPointer<NyServiceInterpreter> account;
    bool forAccount;
    QPointer<NyExpandWidget> offlineSection;
    QPointer<NyExpandWidget> chatsSection;
    QPointer<NyExpandWidget> chatUsersSection;
    QPointer<NyExpandWidget> notInListSection;
    QPointer<NyRegisterUserWidget> entry;
    QVector<NyChatList_widget*> chatItems;
    QPointer<NyConnectWidget> strip;
    QPointer<NyContactView_widget> onlineView;
    QPointer<NyContactView_widget> offlineView;
    QPointer<NyContactView_widget> chatUsersView;
    QPointer<NyContactView_widget> notInListView;
    QPointer<NyAnimationItem> connectingItem;
    QPointer<NyButtonWidget> cancelButton;
    // The identity the "Connecting..." line stands for.
    QPointer<NyMasterUser> connectingIdentity;
};
