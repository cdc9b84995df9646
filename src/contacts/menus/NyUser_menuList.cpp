/*
 * Builds the contact menu's entries from the contact's state at each showing and releases them
 * when it closes. forRow is the factory that installForRows hands to the view services; it wires
 * deleteUser to the owner's callback or turns deletion off. Each click handler emits closeMenu
 * first, then acts through the contact's account, the conversation controller or the identity.
 * Because the contact is held in a QPointer and may be gone, each handler checks it again.
 * offersUnblock remembers which block entry was shown, so onBlockUser sends a request only while
 * the state still matches.
 */
#include "contacts/menus/NyUser_menuList.h"

#include "contacts/NyContactFlow.h"
#include "conversations/NyConversationController.h"
#include "core/NyLog.h"
#include "model/NyContactUser.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceInterpreter.h"
#include "shell/NyViewServices.h"
#include "widgets/boxes/NySeparatorWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"

NyUser_menuList::NyUser_menuList(NyContactUser* shown)
    : contact(shown)
{
}

void NyUser_menuList::installForRows()
{
    NyViewServices::Hooks views;
    // Only contactMenu is filled in before the Hooks value is installed.
    views.contactMenu = &NyUser_menuList::forRow;
    NyViewServices::install(views);
}

NyMenuList* NyUser_menuList::forRow(NyContactUser* shown, QObject* receiver,
                                    const std::function<void()>& deleteAsked)
{
    auto* menu = new NyUser_menuList(shown);
    // The receiver is the connection's context, so the callback stops being called once the
    // receiver is destroyed. Without a receiver the menu itself is the context, and the link lasts
    // as long as the menu.
    if (deleteAsked)
        connect(menu, &NyUser_menuList::deleteUser, receiver ? receiver : menu, deleteAsked);
    else
        menu->noDelete = true;
    return menu;
}

void NyUser_menuList::setContact(NyContactUser* shown)
{
    contact = shown;
}

NyUser_menuList::~NyUser_menuList()
{
    NyLog::instance()->trace("NyUser_menuList - ~NyUser_menuList\n");
    // Only a shown menu has entries; the removal is announced before they are released.
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
}

NyStandardItemWidget* NyUser_menuList::addEntry(const QString& text, const QString& icon,
                                                void (NyUser_menuList::*slot)())
{
    // The entry has no parent; addWidget hands it to the host. The slot takes no arguments, so the
    // click's item argument is dropped.
    auto* entry = new NyStandardItemWidget(text, icon, false, nullptr);
    Q_EMIT addWidget(*entry, 0, Qt::Alignment());
    connect(entry, &NyItemWidget::itemClicked, this, slot);
    return entry;
}

void NyUser_menuList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyMenuList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyUser_menuList - CreatePage\n");
    // With no contact, or one already deleted, the menu shows without entries.
    if (!contact)
        return;
    sendItem = addEntry(tr("Send message"), QStringLiteral("nyData/nyIcon/iconChat.png"), &NyUser_menuList::onSendUser);
    flowItem = addEntry(tr("View in contact flow"), QStringLiteral("nyData/nyIcon/iconContact.png"),
                        &NyUser_menuList::onCenterFlow);
    // The contact's picture path is also the entry's icon.
    pictureItem = addEntry(tr("Set as my picture"), contact->getPicture(), &NyUser_menuList::onChangePicture);
    separator = new NySeparatorWidget(nullptr, true);
    Q_EMIT addWidget(*separator, 0, Qt::Alignment());
    // Kept for onBlockUser, which compares it with the contact's state at click time.
    offersUnblock = contact->isBlocked();
    if (offersUnblock)
        blockItem = addEntry(tr("Unblock user"), QStringLiteral("nyData/nyIcon/iconUnblock.png"),
                             &NyUser_menuList::onBlockUser);
    else
        blockItem = addEntry(tr("Block user"), QStringLiteral("nyData/nyIcon/iconBlock.png"),
                             &NyUser_menuList::onBlockUser);
    // Only a contact of an account's list can join or leave that list.
    const bool listContact = contact->getContactType() == CONTACT_ACCOUNT;
    // For example, a list contact already in the list gets only "Delete user", and a chat contact
    // gets neither entry.
    if (listContact && !contact->isInList())
        addItem = addEntry(tr("Add user"), QStringLiteral("nyData/nyIcon/iconAdd.png"), &NyUser_menuList::onAddUser);
    if (listContact && !noDelete)
        deleteItem = addEntry(tr("Delete user"), QStringLiteral("nyData/nyIcon/iconRemove.png"),
                              &NyUser_menuList::onDeleteUser);
}

void NyUser_menuList::dropEntry(QPointer<NyStandardItemWidget>& entry)
{
    if (!entry)
        return;
    // Disconnected so that a pending click on a dying entry no longer reaches the slots.
    disconnect(entry, nullptr, this, nullptr);
    entry->hide();
    entry->deleteLater();
    // Cleared at once, so the getter returns null before the deferred deletion.
    entry = nullptr;
}

void NyUser_menuList::DeletePage(NyPageList* next)
{
    const bool wasShown = shown;
    NyMenuList::DeletePage(next);
    if (!wasShown)
        return;
    NyLog::instance()->trace("NyUser_menuList - DeletePage\n");
    // An entry may be the one being clicked right now: it goes later.
    dropEntry(sendItem);
    dropEntry(blockItem);
    dropEntry(pictureItem);
    dropEntry(flowItem);
    // The separator has no click connection, so it is deleted at once instead of later.
    delete separator.data();
    separator = nullptr;
    dropEntry(addItem);
    dropEntry(deleteItem);
}

void NyUser_menuList::onSendUser()
{
    NyLog::instance()->trace("NyUser_menuList - onSendUser\n");
    Q_EMIT closeMenu();
    // The account can be missing, and the contact may have been deleted since the showing.
    if (!contact || !contact->getAccount())
        return;
    NyServiceInterpreter* account = contact->getAccount();
    const QString login = contact->getLogin();
    // A room member's conversation opens without taking the selection.
    account->OpenConversation(login, contact->getContactType() != CONTACT_CHAT);
    // After the conversation is opened, the controller switches to it by account and login.
    NyConversationController::instance()->ChangeConversation(account, login);
}

void NyUser_menuList::onCenterFlow()
{
    NyLog::instance()->trace("NyUser_menuList - onCenterFlow\n");
    Q_EMIT closeMenu();
    if (!contact)
        return;
    // Each link from identity to global user to flow page may be null, and the page must really be
    // a NyContactFlow; otherwise nothing happens.
    const NyMasterUser* identity = contact->getMasterUser();
    NyGlobalUser* profile = identity ? identity->globalUser : nullptr;
    auto* flow = profile ? qobject_cast<NyContactFlow*>(profile->flowPage) : nullptr;
    if (!flow)
        return;
    // The flow is shown before the contact is highlighted in it.
    NyConversationController::instance()->showContactFlow(flow);
    flow->onContactHighlight(*contact);
}

void NyUser_menuList::onChangePicture()
{
    NyLog::instance()->trace("NyUser_menuList - onChangePicture\n");
    Q_EMIT closeMenu();
    if (!contact)
        return;
    // The contact's picture path is added to the identity's photos.
    if (NyMasterUser* identity = contact->getMasterUser())
        identity->addPhoto(contact->getPicture());
}

void NyUser_menuList::onBlockUser()
{
    NyLog::instance()->trace("NyUser_menuList - onBlockUser\n");
    Q_EMIT closeMenu();
    // The account's request turns the flag over: it is sent only while the
    // contact is in the state the entry offered to leave.
    if (contact && contact->getAccount() && contact->isBlocked() == offersUnblock)
        contact->getAccount()->BlockContact(contact->getLogin());
}

void NyUser_menuList::onAddUser()
{
    NyLog::instance()->trace("NyUser_menuList - onAddUser\n");
    Q_EMIT closeMenu();
    // isInList is checked again, so a contact added since the showing is not registered twice.
    if (contact && contact->getAccount() && !contact->isInList())
        contact->getAccount()->RegisterContact(contact->getLogin());
}

void NyUser_menuList::onDeleteUser()
{
    NyLog::instance()->trace("NyUser_menuList - onDeleteUser\n");
    Q_EMIT closeMenu();
    // The deletion itself is left to the receiver of deleteUser, such as the callback wired by
    // forRow.
    Q_EMIT deleteUser();
}

// Null while the menu is not shown and for entries this contact did not get.
NyStandardItemWidget* NyUser_menuList::getSendItem() const
{
    return sendItem.data();
}

NyStandardItemWidget* NyUser_menuList::getBlockItem() const
{
    return blockItem.data();
}

NyStandardItemWidget* NyUser_menuList::getPictureItem() const
{
    return pictureItem.data();
}

NyStandardItemWidget* NyUser_menuList::getDeleteItem() const
{
    return deleteItem.data();
}

NyStandardItemWidget* NyUser_menuList::getAddItem() const
{
    return addItem.data();
}

NyStandardItemWidget* NyUser_menuList::getFlowItem() const
{
    return flowItem.data();
}

NySeparatorWidget* NyUser_menuList::getSeparator() const
{
    return separator.data();
}
