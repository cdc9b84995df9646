/*
 * Keeps one page of contacts: either those of one account (an account is given) or every
 * registered contact (the account is null). CreatePage makes the widgets: a connect strip and an
 * add-contact entry for an account page, a connecting line with a Cancel button for the page of
 * every contact, four contact lists and four collapsed, hidden sections. It then fills them and
 * connects to the registry; DeletePage disconnects and takes it all down. Each contact goes to at
 * most one list, chosen by viewFor, and registry signals for other accounts are filtered out by
 * isMine. A section shows when its list holds rows and the account is connected, and it hides when
 * its list is emptied.
 */
#include "contacts/page/NyServiceContactList.h"

#include "contacts/page/NyConnectWidget.h"
#include "core/NyLog.h"
#include "model/NyChatContact.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"
#include "shell/NyQuickViewController.h"
#include "shell/forms/NyRegisterUserWidget.h"
#include "shell/rooms/NyChatController.h"
#include "shell/rooms/NyChatList_widget.h"
#include "shell/rows/NyContactModel.h"
#include "shell/rows/NyContactView_widget.h"
#include "widgets/controls/NyAnimationItem.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/hosts/NyExpandWidget.h"

// forAccount stays true even if the account pointer later turns null. Such a page then claims
// nothing and shows no contacts.
NyServiceContactList::NyServiceContactList(NyServiceInterpreter* shown)
    : account(shown)
    , forAccount(shown != nullptr)
{
}

NyServiceContactList::~NyServiceContactList()
{
    NyLog::instance()->trace("NyServiceContactList - ~NyServiceContactList\n");
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
}

// The page of every contact claims anything. An account page claims only items of its own account,
// and none once its account is gone; for a null owner, the account is non-null here, so the result
// is false.
bool NyServiceContactList::isMine(const NyServiceInterpreter* owner) const
{
    return !forAccount || (account && owner == account.data());
}

void NyServiceContactList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyPageList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyServiceContactList - CreatePage\n");
    NyContactController* registry = NyContactController::instance();

    // Only an account page has a connect strip, and it is the first widget added.
    if (account) {
        strip = new NyConnectWidget(account, nullptr);
        Q_EMIT addWidget(*strip, 0, Qt::Alignment());
    }

    offlineSection = new NyExpandWidget(tr("Offline"), QString());
    chatsSection = new NyExpandWidget(tr("Chats"), QString());
    chatUsersSection = new NyExpandWidget(tr("Chat users"), QString());
    notInListSection = new NyExpandWidget(tr("Not in list"), QString());
    // Every section starts collapsed and hidden. placeContact, addChat and showFilledSections show
    // a section once it has content and the account is connected.
    for (NyExpandWidget* section : { offlineSection.data(), chatsSection.data(), chatUsersSection.data(),
                                     notInListSection.data() }) {
        section->headerItem->moreEnabled = false;
        section->collapse();
        section->setSeparatorHidden(true);
        section->headerItem->setHighlighted(0);
        section->hide();
    }

    // The connecting line exists only on the page of every contact. serviceUpdated from any
    // account decides, through showConnecting, whether the line shows.
    if (!forAccount) {
        connectingItem = new NyAnimationItem(QStringLiteral("nyData/nyIcon/gifLoading.gif"), tr("Connecting..."));
        connectingItem->backgroundEnabled = false;
        // As on an account's strip: whatever is connecting may be stopped.
        cancelButton = new NyButtonWidget(tr("Cancel"));
        connectingItem->addWidget(cancelButton, 0, Qt::AlignRight);
        connect(cancelButton, &NyButtonWidget::buttonClicked, this, &NyServiceContactList::onCancelConnecting);
        Q_EMIT addWidget(*connectingItem, 0, Qt::Alignment());
        connectingItem->hide();
        connect(NyServiceController::instance(), &NyServiceController::serviceUpdated, this,
                qOverload<NyServiceInterpreter&>(&NyServiceContactList::onServiceUpdated));
    }

    // Both kinds of page connect every registry signal. Each handler checks ownership with isMine.
    connect(registry, &NyContactController::contactRegistered, this, &NyServiceContactList::onServiceContactAdded);
    connect(registry, &NyContactController::contactUnregistered, this, &NyServiceContactList::onServiceContactRemoved);
    connect(registry, &NyContactController::manyUnregistering, this, &NyServiceContactList::onManyUnregistering);
    connect(registry, &NyContactController::manyUnregistered, this, &NyServiceContactList::onManyUnregistered);
    connect(registry, &NyContactController::contactUpdated, this, &NyServiceContactList::onServiceContactUpdated);
    connect(registry, &NyContactController::chatContactRegistered, this, &NyServiceContactList::onServiceChatAdded);
    connect(registry, &NyContactController::chatContactUnregistered, this, &NyServiceContactList::onServiceChatRemoved);

    // An account page follows its account's status through the serviceStatus overload of
    // onServiceUpdated, which shows or hides the lists.
    if (account) {
        connect(account, &NyServiceInterpreter::serviceStatusUpdated, this,
                qOverload<serviceStatus>(&NyServiceContactList::onServiceUpdated));
        entry = new NyRegisterUserWidget(nullptr);
        // Only full addresses reach the account; the entry names the others.
        entry->setAddressCheck(true);
        // The entry is inserted at position 0, not appended, so it is placed ahead of the strip
        // that was added before it.
        Q_EMIT insertWidget(0, *entry, 0, Qt::Alignment());
        entry->hide();
        connect(entry, &NyRegisterUserWidget::userRegister, this, &NyServiceContactList::onUserRegister);
        connect(entry, &NyRegisterUserWidget::userRegisterCancel, this, &NyServiceContactList::onUserRegisterCancel);
        connect(entry, &NyRegisterUserWidget::userRegisterRefused, this, &NyServiceContactList::onUserRegisterRefused);
    }

    // All four lists share the quick view's dynamic interface.
    onlineView = new NyContactView_widget(nullptr);
    offlineView = new NyContactView_widget(nullptr);
    chatUsersView = new NyContactView_widget(nullptr);
    notInListView = new NyContactView_widget(nullptr);
    NyDynamicInterface* hover = NyQuickViewController::instance()->getDynamicInterface();
    for (NyContactView_widget* view : { onlineView.data(), offlineView.data(), chatUsersView.data(),
                                        notInListView.data() }) {
        view->model.dynamicInterface = hover;
        // The page moves a contact between its lists on the registry's update.
        view->model.setFollowsPlacement(false);
    }

    // The online list sits directly on the page; the other three sit inside their sections. The
    // sections are added in the order Chats, Chat users, Offline, Not in list, not in the order
    // they were made.
    Q_EMIT addWidget(*onlineView, 0, Qt::Alignment());
    offlineSection->addWidget(offlineView, 0);
    chatUsersSection->addWidget(chatUsersView, 0);
    notInListSection->addWidget(notInListView, 0);

    for (NyExpandWidget* section : { chatsSection.data(), chatUsersSection.data(), offlineSection.data(),
                                     notInListSection.data() })
        Q_EMIT addWidget(*section, 0, Qt::Alignment());

    // The first fill places every contact with quiet set to true, which is the same flag the
    // registry's add signal uses.
    fillContacts();
    fillChats();
}

void NyServiceContactList::DeletePage(NyPageList* next)
{
    const bool wasShown = shown;
    NyPageList::DeletePage(next);
    // Only a page that was shown has anything to take down. The flag is read before the base call.
    if (!wasShown)
        return;
    NyLog::instance()->trace("NyServiceContactList - DeletePage\n");
    // At shut-down the registries may be gone already, and their connections with them.
    if (NyContactController::exists())
        disconnect(NyContactController::instance(), nullptr, this, nullptr);
    if (!forAccount) {
        if (NyServiceController::exists())
            disconnect(NyServiceController::instance(), nullptr, this, nullptr);
    } else {
        if (account)
            disconnect(account, nullptr, this, nullptr);
        if (strip)
            strip->deleteLater();
        strip = nullptr;
    }
    for (NyExpandWidget* section : { offlineSection.data(), chatsSection.data(), chatUsersSection.data(),
                                     notInListSection.data() })
        if (section)
            section->clear();
    // The entry's signals to this page are cut first, and then it is deleted at once, while the
    // lists and sections go at the next event-loop turn.
    if (entry) {
        disconnect(entry, nullptr, this, nullptr);
        delete entry.data();
    }
    entry = nullptr;
    for (NyContactView_widget* view : { onlineView.data(), offlineView.data(), chatUsersView.data(),
                                        notInListView.data() })
        if (view)
            view->model.Clear();
    // Room items are deleted at once. The Chats section was cleared just above.
    for (NyChatList_widget* item : std::as_const(chatItems))
        delete item;
    chatItems.clear();
    // The lists and sections are hidden now and deleted later. The pointers are reset below so
    // that handlers running before that deletion see null.
    for (QWidget* widget : { static_cast<QWidget*>(onlineView.data()), static_cast<QWidget*>(offlineView.data()),
                             static_cast<QWidget*>(chatUsersView.data()), static_cast<QWidget*>(notInListView.data()),
                             static_cast<QWidget*>(offlineSection.data()), static_cast<QWidget*>(chatsSection.data()),
                             static_cast<QWidget*>(chatUsersSection.data()),
                             static_cast<QWidget*>(notInListSection.data()) }) {
        if (!widget)
            continue;
        widget->hide();
        widget->deleteLater();
    }
    onlineView = offlineView = chatUsersView = notInListView = nullptr;
    offlineSection = chatsSection = chatUsersSection = notInListSection = nullptr;
    // delete on null does nothing, so an account page, which has no connecting line, passes
    // through here as well. The cancel button is only forgotten here, not deleted.
    delete connectingItem.data();
    connectingItem = nullptr;
    cancelButton = nullptr;
}

// --- Contacts --------------------------------------------------------------------

QVector<NyContactUser*> NyServiceContactList::shownContacts() const
{
    // An account page asks the registry for its account's contacts, and a gone account gives none.
    // The page of every contact copies the whole registry in registry order.
    NyContactController* registry = NyContactController::instance();
    if (forAccount)
        return account ? registry->contactsOfService(account) : QVector<NyContactUser*>();
    QVector<NyContactUser*> all;
    all.reserve(registry->count());
    for (int i = 0; i < registry->count(); ++i)
        all.append(registry->contactAt(i));
    return all;
}

void NyServiceContactList::fillContacts()
{
    for (NyContactUser* contact : shownContacts())
        placeContact(contact, true);
}

// As emptying every list and filling it again quietly, but each list keeps
// the rows it holds already: a roster of thousands that came in while the
// account was connecting is not taken down and built again.
void NyServiceContactList::refillContacts()
{
    // Sorting uses the same choice as viewFor. For example, an offline contact that is in the list
    // goes to offline, while one not in the list goes to notInList whatever its status. Contacts
    // for which viewFor gives null are left out of every list.
    QVector<NyContactUser*> online, offline, chatUsers, notInList;
    for (NyContactUser* contact : shownContacts()) {
        NyContactView_widget* view = viewFor(contact);
        if (!view)
            continue;
        (view == offlineView     ? offline
         : view == chatUsersView ? chatUsers
         : view == notInListView ? notInList
                                 : online)
            .append(contact);
    }
    const QPair<NyContactView_widget*, QVector<NyContactUser*>*> lists[] = {
        { onlineView, &online }, { offlineView, &offline }, { chatUsersView, &chatUsers },
        { notInListView, &notInList }
    };
    // A list whose view is gone is skipped.
    for (const auto& list : lists)
        if (list.first)
            list.first->model.Refill(*list.second);
}

// The checks run in this order. A contact not in the list goes to Not in list even when offline,
// and an offline chat user goes to Offline. Any type other than chat or account gets no list.
NyContactView_widget* NyServiceContactList::viewFor(const NyContactUser* contact) const
{
    if (!contact->isInList())
        return notInListView;
    if (contact->getStatus() == Offline)
        return offlineView;
    if (contact->getContactType() == CONTACT_CHAT)
        return chatUsersView;
    if (contact->getContactType() == CONTACT_ACCOUNT)
        return onlineView;
    return nullptr;
}

void NyServiceContactList::placeContact(NyContactUser* contact, bool quiet)
{
    // Contacts the registry no longer holds are skipped, as is a null contact.
    if (!contact || !NyContactController::instance()->isRegistered(contact))
        return;
    if (NyContactView_widget* view = viewFor(contact))
        view->model.AddContact(contact, quiet);
    // Sections of an account that is not connected stay as they are until
    // it connects.
    const NyServiceInterpreter* owner = contact->getAccount();
    if (!owner || !owner->isConnected())
        return;
    // Sections are only shown here, never hidden; hiding is left to removeContact and
    // hideEmptySections.
    if (hasRows(offlineView))
        showSection(offlineSection, true);
    if (hasRows(chatUsersView))
        showSection(chatUsersSection, true);
    if (hasRows(notInListView))
        showSection(notInListSection, true);
}

void NyServiceContactList::removeContact(NyContactUser* contact)
{
    // The contact is taken from all four lists because its status may already have changed, so
    // viewFor could no longer find the list that holds it.
    for (NyContactView_widget* view : { onlineView.data(), offlineView.data(), chatUsersView.data(),
                                        notInListView.data() })
        if (view)
            view->model.DeleteContact(contact);
    hideEmptySections();
}

void NyServiceContactList::hideEmptySections()
{
    if (!hasRows(offlineView))
        showSection(offlineSection, false);
    if (!hasRows(chatUsersView))
        showSection(chatUsersSection, false);
    if (!hasRows(notInListView))
        showSection(notInListSection, false);
}

// Rows still waiting in the list's queue count: a section must not stay
// hidden while its rows arrive after the last one shown was taken out.
bool NyServiceContactList::hasRows(NyContactView_widget* view)
{
    // A null view counts as empty.
    return view && (view->model.count() != 0 || view->model.waitingCount() != 0);
}

void NyServiceContactList::showSection(NyExpandWidget* section, bool on)
{
    if (section)
        section->setVisible(on);
}

void NyServiceContactList::onServiceContactAdded(NyContactUser& contact)
{
    if (!isMine(contact.getAccount()))
        return;
    placeContact(&contact, true);
}

void NyServiceContactList::onServiceContactRemoved(NyContactUser& contact)
{
    if (!isMine(contact.getAccount()))
        return;
    removeContact(&contact);
}

void NyServiceContactList::onManyUnregistering()
{
    // A batch of unregistrations is bracketed by beginRemovals and endRemovals on each list. The
    // sections are checked once, when the batch ends.
    for (NyContactView_widget* view : { onlineView.data(), offlineView.data(), chatUsersView.data(),
                                        notInListView.data() })
        if (view)
            view->model.beginRemovals();
}

void NyServiceContactList::onManyUnregistered()
{
    for (NyContactView_widget* view : { onlineView.data(), offlineView.data(), chatUsersView.data(),
                                        notInListView.data() })
        if (view)
            view->model.endRemovals();
    hideEmptySections();
}

void NyServiceContactList::onServiceContactUpdated(NyContactUser& contact)
{
    if (!isMine(contact.getAccount()))
        return;
    // An update is a removal followed by a placement that is not quiet. For example, a contact
    // that went offline leaves the online list and joins the offline one, and the sections are
    // checked again.
    removeContact(&contact);
    placeContact(&contact, false);
}

// --- Rooms -----------------------------------------------------------------------

void NyServiceContactList::fillChats()
{
    // An account page shows only its account's rooms, and none once the account is gone. The page
    // of every contact shows every chat contact in the registry.
    if (forAccount) {
        if (!account)
            return;
        for (NyChatContact* room : account->getChats())
            addChat(room);
        return;
    }
    for (NyChatContact* room : NyContactController::instance()->getChatContacts())
        addChat(room);
}

void NyServiceContactList::addChat(NyChatContact* room)
{
    if (!room || !chatsSection)
        return;
    // A room already shown is ignored. The check is a linear scan that compares room pointers.
    for (NyChatList_widget* item : std::as_const(chatItems))
        if (item->getRoom() == room)
            return;
    auto* item = new NyChatList_widget(room, nullptr);
    // The position comes from the room's name. Inserting at the same index in the section and in
    // chatItems keeps the two in the same order.
    const int position = NyChatController::getItemPos(chatItems, room->getName());
    chatsSection->insertWidget(uint(position), item, 0);
    // The Chats section shows only for a room whose account is connected.
    if (room->getAccount() && room->getAccount()->isConnected())
        showSection(chatsSection, true);
    chatItems.insert(position, item);
}

void NyServiceContactList::removeChat(NyChatContact* room)
{
    // Only the first item for the room is removed.
    for (int i = 0; i < chatItems.size(); ++i) {
        NyChatList_widget* item = chatItems.at(i);
        if (item->getRoom() != room)
            continue;
        chatItems.removeAt(i);
        if (chatsSection)
            chatsSection->removeWidget(item);
        item->hide();
        item->deleteLater();
        break;
    }
    // Chats hides whenever no items are left, even if this room was never shown.
    if (chatItems.isEmpty())
        showSection(chatsSection, false);
}

void NyServiceContactList::onServiceChatAdded(NyChatContact& room)
{
    if (!isMine(room.getAccount()))
        return;
    addChat(&room);
}

void NyServiceContactList::onServiceChatRemoved(NyChatContact& room)
{
    if (!isMine(room.getAccount()))
        return;
    removeChat(&room);
}

// --- The account -----------------------------------------------------------------

void NyServiceContactList::onUserRegister(const QString& login)
{
    NyLog::instance()->trace("NyServiceContactList - onUserRegister\n");
    if (entry)
        entry->hide();
    // The login goes to the account only when the entry has accepted it. A refused entry comes
    // through onUserRegisterRefused instead.
    if (account)
        account->RegisterContact(login);
}

void NyServiceContactList::onUserRegisterCancel()
{
    NyLog::instance()->trace("NyServiceContactList - onUserRegisterCancel\n");
    if (entry)
        entry->hide();
}

void NyServiceContactList::onUserRegisterRefused()
{
    // Entries without a server part stay in the entry to be completed.
    if (entry)
        entry->show();
}

void NyServiceContactList::onAddClicked()
{
    NyLog::instance()->trace("NyServiceContactList - onAddClicked\n");
    if (entry)
        entry->show();
}

void NyServiceContactList::onDisconnect()
{
    NyLog::instance()->trace("NyServiceContactList - onDisconnect\n");
    if (!forAccount || !account)
        return;
    // The account is switched off before it is disconnected. A page of every contact, or one whose
    // account is gone, does nothing here.
    account->setEnabled(false);
    account->Disconnect();
}

void NyServiceContactList::onServiceUpdated(serviceStatus status)
{
    NyLog::instance()->trace("NyServiceContactList - onServiceUpdated\n");
    // Once connected, the lists are resynchronised with the registry, and then the online list and
    // every section with content are shown. Any other status hides the online list and all four
    // sections, but their rows are kept.
    if (status == SERVICE_CONNECTED) {
        refillContacts();
        if (onlineView)
            onlineView->show();
        showFilledSections();
        return;
    }
    if (onlineView)
        onlineView->hide();
    for (NyExpandWidget* section : { offlineSection.data(), chatUsersSection.data(), notInListSection.data(),
                                     chatsSection.data() })
        showSection(section, false);
}

void NyServiceContactList::showFilledSections()
{
    if (hasRows(offlineView))
        showSection(offlineSection, true);
    if (hasRows(notInListView))
        showSection(notInListSection, true);
    if (hasRows(chatUsersView))
        showSection(chatUsersSection, true);
    if (!chatItems.isEmpty())
        showSection(chatsSection, true);
}

void NyServiceContactList::onServiceUpdated(NyServiceInterpreter& changed)
{
    showConnecting(changed.getIdentity());
    // The contacts an account reported while it was still connecting were
    // placed with their sections left as they were: once it is connected,
    // a section that holds rows shows, as on an account's own page.
    if (changed.isConnected())
        showFilledSections();
}

void NyServiceContactList::showConnecting(NyMasterUser* identity)
{
    // The identity is remembered for onCancelConnecting. The line shows only while that identity
    // is connecting.
    connectingIdentity = identity;
    if (connectingItem)
        connectingItem->setVisible(identity && identity->isConnecting());
}

// The strip's "Cancel" for each account of the line's identity that is
// connecting or bringing a lost connection back: the tries stop, and the
// account stays off at the next log-in.
void NyServiceContactList::onCancelConnecting()
{
    NyLog::instance()->trace("NyServiceContactList - onCancelConnecting\n");
    if (!connectingIdentity)
        return;
    // The loop runs over a copy of the identity's account list, so changes to that list made
    // during the loop do not affect it.
    const QVector<NyServiceInterpreter*> accounts = connectingIdentity->accounts;
    for (NyServiceInterpreter* connecting : accounts) {
        if (!connecting->isConnecting())
            continue;
        connecting->Disconnect();
        connecting->setEnabled(false);
    }
}

void NyServiceContactList::refreshViews()
{
    // Nothing is measured again while the page is not shown.
    if (!shown)
        return;
    NyLog::instance()->trace("NyServiceContactList - refreshViews\n");
    for (NyContactView_widget* view : { onlineView.data(), offlineView.data(), chatUsersView.data(),
                                        notInListView.data() })
        if (view)
            view->model.refreshView();
    for (NyChatList_widget* item : std::as_const(chatItems))
        item->updateLayout();
}

// These getters return null outside a shown page. The strip and the entry exist only on account
// pages, and the connecting line and Cancel only on the page of every contact.
NyServiceInterpreter* NyServiceContactList::getAccount() const
{
    return account.data();
}

NyContactView_widget* NyServiceContactList::getOnlineView() const
{
    return onlineView.data();
}

NyContactView_widget* NyServiceContactList::getOfflineView() const
{
    return offlineView.data();
}

NyContactView_widget* NyServiceContactList::getChatUsersView() const
{
    return chatUsersView.data();
}

NyContactView_widget* NyServiceContactList::getNotInListView() const
{
    return notInListView.data();
}

NyExpandWidget* NyServiceContactList::getOfflineSection() const
{
    return offlineSection.data();
}

NyExpandWidget* NyServiceContactList::getChatsSection() const
{
    return chatsSection.data();
}

NyExpandWidget* NyServiceContactList::getChatUsersSection() const
{
    return chatUsersSection.data();
}

NyExpandWidget* NyServiceContactList::getNotInListSection() const
{
    return notInListSection.data();
}

NyRegisterUserWidget* NyServiceContactList::getEntry() const
{
    return entry.data();
}

NyConnectWidget* NyServiceContactList::getStrip() const
{
    return strip.data();
}

NyAnimationItem* NyServiceContactList::getConnectingItem() const
{
    return connectingItem.data();
}

NyButtonWidget* NyServiceContactList::getCancelButton() const
{
    return cancelButton.data();
}
