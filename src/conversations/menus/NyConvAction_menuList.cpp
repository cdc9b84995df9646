/*
 * Builds the conversation menu's items on each CreatePage from the partner's state at that moment
 * and removes them on DeletePage. addItemFor makes each item, emits addWidget for it and wires its
 * click to one action slot. Each action emits closeMenu first and then asks the conversation's
 * account or identity to act, reading the partner again. An action does nothing when the
 * conversation or the object it needs is gone.
 */
#include "conversations/menus/NyConvAction_menuList.h"

#include "core/NyLog.h"
#include "model/NyContactUser.h"
#include "model/NyConversation.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceInterpreter.h"
#include "widgets/boxes/NySeparatorWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"

NyConvAction_menuList::NyConvAction_menuList(NyConversation* shown)
    : conversation(shown)
{
}

NyConvAction_menuList::~NyConvAction_menuList()
{
    // A menu still shown is torn down, so its items are scheduled for deletion.
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
}

NyStandardItemWidget* NyConvAction_menuList::addItemFor(const QString& text, const QString& icon,
                                                        void (NyConvAction_menuList::*slot)())
{
    auto* item = new NyStandardItemWidget(text, icon, false, nullptr);
    Q_EMIT addWidget(*item, 0, Qt::Alignment());
    // Each click calls the given member slot; dropItem cuts this link before the item goes.
    connect(item, &NyItemWidget::itemClicked, this, slot);
    return item;
}

void NyConvAction_menuList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyMenuList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyConvAction_menuList - CreatePage\n");
    NyContactUser* contact = conversation ? conversation->getContact() : nullptr;
    // This item is offered only for a partner of account type that is not on the list yet.
    if (contact && contact->getContactType() == CONTACT_ACCOUNT && !contact->isInList())
        addItem = addItemFor(tr("Add contact"), QStringLiteral("nyData/nyIcon/iconAdd.png"),
                             &NyConvAction_menuList::onAddContact);
    // The choice is fixed when the menu is built. With no partner, or a partner not blocked, the
    // item offers blocking; otherwise it offers unblocking.
    blockOffered = !(contact && contact->isBlocked());
    if (blockOffered)
        blockItem = addItemFor(tr("Block contact"), QStringLiteral("nyData/nyIcon/iconBlock.png"),
                               &NyConvAction_menuList::onBlockContact);
    else
        blockItem = addItemFor(tr("Unblock contact"), QStringLiteral("nyData/nyIcon/iconUnblock.png"),
                               &NyConvAction_menuList::onBlockContact);
    // The item shows the partner's picture as its icon, or no icon without a partner.
    pictureItem = addItemFor(tr("Set as my picture"), contact ? contact->getPicture() : QString(),
                             &NyConvAction_menuList::onChangePicture);
    separator = new NySeparatorWidget(nullptr, true);
    Q_EMIT addWidget(*separator, 0, Qt::Alignment());
    closeItem = addItemFor(tr("Close conversation"), QString(), &NyConvAction_menuList::onCloseConversation);
}

void NyConvAction_menuList::dropItem(QPointer<NyStandardItemWidget>& item)
{
    // A null pointer, for example an add item that was never made, is skipped.
    if (!item)
        return;
    disconnect(item, nullptr, this, nullptr);
    item->hide();
    // It may be the item being clicked right now.
    item->deleteLater();
    // Nulling the pointer makes the getter return null until the next showing.
    item = nullptr;
}

void NyConvAction_menuList::DeletePage(NyPageList* next)
{
    // This is read before the base call, so items are dropped only for a menu that was shown.
    const bool wasShown = shown;
    NyMenuList::DeletePage(next);
    if (!wasShown)
        return;
    NyLog::instance()->trace("NyConvAction_menuList - DeletePage\n");
    dropItem(blockItem);
    dropItem(pictureItem);
    dropItem(closeItem);
    dropItem(addItem);
    if (separator) {
        separator->hide();
        separator->deleteLater();
        separator = nullptr;
    }
}

void NyConvAction_menuList::onAddContact()
{
    NyLog::instance()->trace("NyConvAction_menuList - onAddContact\n");
    Q_EMIT closeMenu();
    NyContactUser* contact = conversation ? conversation->getContact() : nullptr;
    NyServiceInterpreter* account = conversation ? conversation->getAccount() : nullptr;
    // A partner already on the list stays as it is.
    if (!contact || !account || contact->isInList())
        return;
    // The partner is registered with the account by its login.
    account->RegisterContact(contact->getLogin());
}

void NyConvAction_menuList::onBlockContact()
{
    NyLog::instance()->trace("NyConvAction_menuList - onBlockContact\n");
    Q_EMIT closeMenu();
    NyContactUser* contact = conversation ? conversation->getContact() : nullptr;
    if (contact && contact->getAccount())
        contact->getAccount()->SetContactBlocked(*contact, blockOffered);
}

void NyConvAction_menuList::onChangePicture()
{
    NyLog::instance()->trace("NyConvAction_menuList - onChangePicture\n");
    Q_EMIT closeMenu();
    NyContactUser* contact = conversation ? conversation->getContact() : nullptr;
    NyMasterUser* identity = conversation ? conversation->getIdentity() : nullptr;
    // The partner's current picture path is added to the identity's photos.
    if (contact && identity)
        identity->addPhoto(contact->getPicture());
}

void NyConvAction_menuList::onCloseConversation()
{
    NyLog::instance()->trace("NyConvAction_menuList - onCloseConversation\n");
    Q_EMIT closeMenu();
    // The account closes the conversation by name.
    if (conversation && conversation->getAccount())
        conversation->getAccount()->CloseConversation(conversation->getName());
}

NyStandardItemWidget* NyConvAction_menuList::getAddItem() const
{
    // The QPointer gives null once the item has been dropped or deleted.
    return addItem.data();
}

NyStandardItemWidget* NyConvAction_menuList::getBlockItem() const
{
    return blockItem.data();
}

NyStandardItemWidget* NyConvAction_menuList::getPictureItem() const
{
    return pictureItem.data();
}

NyStandardItemWidget* NyConvAction_menuList::getCloseItem() const
{
    return closeItem.data();
}

NySeparatorWidget* NyConvAction_menuList::getSeparator() const
{
    return separator.data();
}
