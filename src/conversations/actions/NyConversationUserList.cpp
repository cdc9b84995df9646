/*
 * Builds the Actions page's three sections and keeps each entry paired with the page it shows on
 * the right. CreatePage fills the sections from the profile, the conversation controller and the
 * room controller, and then follows their signals. DeletePage cuts those links and schedules every
 * paired entry and page for deletion. Selection goes through SelectItem, which makes a
 * conversation's page on first use, moves the pair to the end of itemPages and tells the window to
 * show the page. removeEntry is shared by conversations and rooms and hands the selection to the
 * entry of the last pair left.
 */
#include "conversations/actions/NyConversationUserList.h"

#include "chatrooms/NyChatItem_widget.h"
#include "chatrooms/NyChatWidget.h"
#include "chatrooms/NyGlobalChat_menuList.h"
#include "chatrooms/NyJoinChat_widget.h"
#include "conversations/NyConversationController.h"
#include "conversations/NyConversationView.h"
#include "conversations/NyStartConv_widget.h"
#include "conversations/actions/NyConversationItemWidget.h"
#include "conversations/menus/NyConv_menuList.h"
#include "conversations/page/NyConversationWidget.h"
#include "app/NyGlobalController.h"
#include "core/NyLog.h"
#include "model/NyChat.h"
#include "model/NyConversation.h"
#include "model/NyGlobalUser.h"
#include "services/NyServiceInterpreter.h"
#include "shell/rooms/NyChatController.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyExpandItemWidget.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/input/NyTextEdit.h"
#include "widgets/text/NyTextWidget.h"

// Both header menus are made here and belong to the list for its whole life rather than to one
// showing; the destructor deletes them.
NyConversationUserList::NyConversationUserList(NyGlobalUser* profile)
    : globalUser(profile)
    , convMenu(new NyConv_menuList)
    , chatsMenu(new NyGlobalChat_menuList)
{
}

NyConversationUserList::~NyConversationUserList()
{
    // A page still shown is torn down first, so its entries and pages are scheduled for deletion
    // and the controllers are disconnected before the menus go.
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
    delete convMenu;
    delete chatsMenu;
}

void NyConversationUserList::setWindow(NyConversationView* shownIn)
{
    window = shownIn;
}

NyExpandWidget* NyConversationUserList::makeSection(const QString& text)
{
    auto* section = new NyExpandWidget(text, QString());
    // A section without a header item is returned as it is; otherwise its header is drawn
    // unhighlighted with a black title.
    if (section->headerItem) {
        section->headerItem->setHighlighted(0);
        section->headerItem->title->setColor(Qt::black);
    }
    return section;
}

// --- building and teardown ---

void NyConversationUserList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyLog::instance()->trace("NyConversationUserList - CreatePage\n");
    // A new showing starts with no selection, so the first conversation added below becomes the
    // selected one.
    currentItem = nullptr;
    setTitle(tr("Actions"));
    NyTitle_pageList::CreatePage(newHost, previous);

    modules = makeSection(tr("Modules"));
    if (globalUser) {
        // Each module entry is paired with the profile's page of the same index. Such an entry can
        // only be selected when that page is not null, because SelectItem makes pages only for
        // conversations.
        appItems = globalUser->getAppItems();
        for (int i = 0; i < appItems.size(); ++i) {
            NyStandardItemWidget* item = appItems.at(i);
            modules->addWidget(item);
            connect(item, &NyItemWidget::itemClicked, this, &NyConversationUserList::onAppClicked);
            itemPages.insert(item, globalUser->getAppPage(i));
        }
    }
    Q_EMIT addWidget(*modules, 0, Qt::Alignment());

    conversations = makeSection(tr("Conversations"));
    if (conversations->headerItem) {
        conversations->headerItem->moreEnabled = true;
        conversations->headerItem->morePage = convMenu;
    }
    Q_EMIT addWidget(*conversations, 0, Qt::Alignment());
    // Each open conversation gets its entry at the top of the section, and the first one is
    // selected because nothing is current yet.
    for (NyConversation* open : NyConversationController::instance()->getConversations())
        addConversation(open);
    // Entries go on top: the form stays below them.
    conversations->addWidget(new NyStartConv_widget(globalUser));

    chats = makeSection(tr("Chats"));
    if (chats->headerItem) {
        chats->headerItem->moreEnabled = true;
        chats->headerItem->morePage = chatsMenu;
    }
    Q_EMIT addWidget(*chats, 0, Qt::Alignment());
    // The join form is added before the rooms, and each room entry is inserted above it. Every
    // room added selects itself, so when rooms are open the last one listed ends up current,
    // replacing the conversation selected above.
    chats->addWidget(new NyJoinChat_widget(globalUser, false));
    NyChatController* rooms = NyChatController::instance();
    for (NyChat* open : rooms->getChats())
        onChatAdded(*open);

    // These are connected after the loops above. addConversation and onChatAdded also skip
    // anything already listed, so a signal for an existing item adds nothing.
    connect(NyConversationController::instance(), &NyConversationController::conversationAdded, this,
            &NyConversationUserList::onConversationAdded);
    connect(rooms, &NyChatController::chatAdded, this, &NyConversationUserList::onChatAdded);
    connect(rooms, &NyChatController::chatDeleted, this, &NyConversationUserList::onChatDeleted);
    connect(rooms, &NyChatController::chatSelected, this, &NyConversationUserList::onChatSelected);
    // UniqueConnection keeps a repeated CreatePage from wiring the language signal twice;
    // DeletePage disconnects it again.
    if (NyGlobalController::exists())
        connect(NyGlobalController::instance(), &NyGlobalController::languageChanged, this,
                &NyConversationUserList::onLanguageChanged, Qt::UniqueConnection);
}

void NyConversationUserList::onLanguageChanged()
{
    // The sections are null while the page is not shown, so there is nothing to rename.
    if (!shown)
        return;
    setTitle(tr("Actions"));
    const QString names[] = { tr("Modules"), tr("Conversations"), tr("Chats") };
    NyExpandWidget* const sections[] = { modules, conversations, chats };
    for (int i = 0; i < 3; ++i)
        if (sections[i] && sections[i]->headerItem)
            sections[i]->headerItem->title->setText(names[i]);
    // Names are matched to module entries by index, up to the shorter list. For example, three
    // names and two entries rename only the two entries.
    const QStringList moduleNames = NyGlobalUser::appItemNames();
    for (int i = 0; i < appItems.size() && i < moduleNames.size(); ++i)
        appItems.at(i)->text->setText(moduleNames.at(i));
}

void NyConversationUserList::DeletePage(NyPageList* next)
{
    // This is read before the base call, so the teardown below runs only for a page that was
    // shown.
    const bool wasShown = shown;
    NyTitle_pageList::DeletePage(next);
    if (!wasShown)
        return;
    NyLog::instance()->trace("NyConversationUserList - DeletePage\n");
    // Every link from the three controllers to this list is cut. Added, deleted or selected items
    // and language changes are then ignored until the next CreatePage.
    if (NyConversationController::exists())
        disconnect(NyConversationController::instance(), nullptr, this, nullptr);
    if (NyChatController::exists())
        disconnect(NyChatController::instance(), nullptr, this, nullptr);
    if (NyGlobalController::exists())
        disconnect(NyGlobalController::instance(), nullptr, this, nullptr);
    for (NyExpandWidget* section : { modules, conversations, chats })
        if (section)
            section->clear();
    // Every paired entry is scheduled for deletion, module entries included, together with its
    // page when it has one. deleteLater defers the deletion to the event loop.
    for (int i = 0; i < itemPages.count(); ++i) {
        QObject* entry = itemPages.keyAt(i);
        if (QObject* page = itemPages.value(entry))
            page->deleteLater();
        disconnect(entry, nullptr, this, nullptr);
        entry->deleteLater();
    }
    itemPages.clear();
    // These lists only point at entries already scheduled above, so clearing them deletes nothing.
    conversationItems.clear();
    chatItems.clear();
    appItems.clear();
    currentItem = nullptr;
    // The sections are nulled so that addConversation, addChatEntry and onChatAdded refuse new
    // items until the page is built again.
    for (NyExpandWidget** section : { &modules, &conversations, &chats }) {
        if (*section)
            (*section)->deleteLater();
        *section = nullptr;
    }
}

// --- selection ---

QWidget* NyConversationUserList::pageOf(NyItemWidget* item) const
{
    // Returns null for an entry whose pair holds no page, such as a conversation not shown yet,
    // and for a value that is not a QWidget.
    return qobject_cast<QWidget*>(itemPages.value(item));
}

QWidget* NyConversationUserList::makePage(NyItemWidget* item)
{
    auto* entry = qobject_cast<NyConversationItemWidget*>(item);
    // Only a listed conversation entry whose conversation still exists gets a page; module and
    // room entries get none here.
    if (!entry || !conversationItems.contains(entry) || !entry->getConversation())
        return nullptr;
    NyLog::instance()->trace("NyConversationUserList - makePage\n");
    // The page is made without a parent and hidden; the window shows it, and removeEntry or
    // DeletePage delete it.
    auto* page = new NyConversationWidget(entry->getConversation(), nullptr);
    page->hide();
    return page;
}

void NyConversationUserList::SelectItem(NyItemWidget* item)
{
    // A conversation's page is made when it is first shown.
    QWidget* page = pageOf(item);
    if (!page)
        page = makePage(item);
    // An entry with no page, such as a module whose profile page is null, cannot be selected, and
    // the selection stays as it was.
    if (!item || !page)
        return;
    NyLog::instance()->trace("NyConversationUserList - SelectItem\n");
    // Removing the pair and inserting it again moves it to the end, which makes it the one
    // removeEntry falls back to. This also stores a page that was just made.
    itemPages.remove(item);
    itemPages.insert(item, page);
    setCurrentWidget(item);
    // Without a window, only the list's selection changes.
    if (window)
        window->ChangeWidget(page);
}

void NyConversationUserList::setCurrentWidget(NyItemWidget* item)
{
    // The old entry is unmarked before the new one is marked; null leaves no entry marked.
    if (currentItem)
        currentItem->setSelected(false);
    currentItem = item;
    if (item)
        item->setSelected(true);
}

void NyConversationUserList::selectApp(int index)
{
    // An out-of-range index, for example 3 with three modules, does nothing.
    if (index < 0 || index >= appItems.size())
        return;
    onAppClicked(*appItems.at(index));
}

void NyConversationUserList::selectAppPage(QWidget* page)
{
    for (NyStandardItemWidget* item : std::as_const(appItems))
        if (page && pageOf(item) == page) {
            onAppClicked(*item);
            return;
        }
}

void NyConversationUserList::SelectConversation(NyConversation* conversation)
{
    NyConversationItemWidget* item = itemOf(conversation);
    if (!item)
        return;
    SelectItem(item);
    // What the user types next goes to it, also when it was shown already.
    if (auto* shown = qobject_cast<NyConversationWidget*>(pageOf(item)))
        if (QWidget* input = shown->inputEdit())
            input->setFocus(Qt::OtherFocusReason);
}

// --- conversations ---

NyConversationItemWidget* NyConversationUserList::itemOf(NyConversation* conversation) const
{
    // This is a linear search. A null conversation matches nothing, so entries whose conversation
    // was destroyed are never returned.
    for (NyConversationItemWidget* item : conversationItems)
        if (conversation && item->getConversation() == conversation)
            return item;
    return nullptr;
}

void NyConversationUserList::addConversation(NyConversation* conversation)
{
    // Nothing is added while the page is not built, for a null conversation, or for a conversation
    // that already has an entry.
    if (!conversation || !conversations || itemOf(conversation))
        return;
    NyLog::instance()->trace("NyConversationUserList - addConversation\n");
    auto* item = new NyConversationItemWidget(conversation, nullptr);
    conversationItems.append(item);
    conversations->insertWidget(0, item);
    connect(item, &NyConversationItemWidget::conversationClicked, this,
            &NyConversationUserList::onConversationClicked);
    connect(item, &NyConversationItemWidget::conversationClosed, this,
            &NyConversationUserList::onConversationClosed);
    // No page until the entry is selected.
    itemPages.insert(item, nullptr);

    // The name asked for is compared ignoring case: a pending "Alice" matches a conversation named
    // "alice". An empty pending name matches nothing.
    const bool asked = globalUser && !globalUser->pendingConversation.isEmpty()
                       && conversation->getName().toLower() == globalUser->pendingConversation.toLower();
    // The entry is shown when it was asked for or when nothing is selected yet. In either case the
    // pending name is cleared, even if it named another conversation.
    if (asked || !currentItem) {
        onConversationClicked(*item);
        if (globalUser)
            globalUser->pendingConversation.clear();
    }
}

void NyConversationUserList::DeleteConversation(NyConversation* conversation)
{
    NyConversationItemWidget* item = itemOf(conversation);
    if (!item)
        return;
    NyLog::instance()->trace("NyConversationUserList - DeleteConversation\n");
    // The entry is taken off the section and the list first; removeEntry then handles its pair,
    // the selection and the deletion.
    conversations->removeWidget(item);
    conversationItems.removeOne(item);
    removeEntry(item);
}

void NyConversationUserList::removeEntry(NyItemWidget* entry)
{
    // The page is read before the pair is removed, because it cannot be found afterwards.
    QWidget* page = pageOf(entry);
    itemPages.remove(entry);
    disconnect(entry, nullptr, this, nullptr);
    // When the current entry goes, the last pair left takes the selection, which is the one most
    // recently added or selected. If that entry has no page, nothing is selected. With no pairs
    // left, the window is told to show nothing.
    if (entry == currentItem) {
        currentItem = nullptr;
        if (itemPages.count() > 0)
            SelectItem(qobject_cast<NyItemWidget*>(itemPages.keyAt(itemPages.count() - 1)));
        else if (window)
            window->ChangeWidget(nullptr);
    }
    // The entry may be the sender of the signal being handled.
    entry->hide();
    entry->deleteLater();
    // A conversation that was never shown has no page to delete.
    if (page) {
        page->hide();
        page->deleteLater();
    }
}

// --- chat rooms ---

void NyConversationUserList::addChatEntry(NyItemWidget* entry, QWidget* page)
{
    // Nothing is added for null arguments, while the page is not built, or for an entry already in
    // the section.
    if (!entry || !page || !chats || chatItems.contains(entry))
        return;
    NyLog::instance()->trace("NyConversationUserList - addChatEntry\n");
    chatItems.append(entry);
    chats->insertWidget(0, entry);
    // The page stays hidden until the window shows it, which SelectItem below does at once.
    page->hide();
    itemPages.insert(entry, page);
    SelectItem(entry);
}

void NyConversationUserList::removeChatEntry(NyItemWidget* entry)
{
    // Only entries of the Chats section are removed here; anything else returns at once.
    if (!chatItems.removeOne(entry))
        return;
    NyLog::instance()->trace("NyConversationUserList - removeChatEntry\n");
    chats->removeWidget(entry);
    removeEntry(entry);
}

// --- slots ---

void NyConversationUserList::onConversationAdded(NyConversation& conversation)
{
    addConversation(&conversation);
}

void NyConversationUserList::onConversationClicked(NyConversationItemWidget& item)
{
    // A click on the current entry does nothing.
    if (&item != currentItem)
        SelectItem(&item);
}

void NyConversationUserList::onConversationClosed(NyConversationItemWidget& item)
{
    NyLog::instance()->trace("NyConversationUserList - onConversationClosed\n");
    NyConversation* conversation = item.getConversation();
    // This only asks the conversation's account to close it by name; the entry is not removed
    // here.
    if (conversation && conversation->getAccount())
        conversation->getAccount()->CloseConversation(conversation->getName());
}

void NyConversationUserList::onAppClicked(NyItemWidget& item)
{
    // Only the profile's module entries are selected through this path.
    for (NyStandardItemWidget* app : std::as_const(appItems))
        if (app == &item) {
            SelectItem(&item);
            return;
        }
}

// --- open rooms ---

NyChatItem_widget* NyConversationUserList::chatItemOf(const NyChat& chat) const
{
    // Entries are compared by address, so only the entry holding this very room object matches.
    for (NyItemWidget* item : chatItems)
        if (auto* entry = qobject_cast<NyChatItem_widget*>(item); entry && entry->getChat() == &chat)
            return entry;
    return nullptr;
}

void NyConversationUserList::onChatAdded(NyChat& chat)
{
    if (!chats || chatItemOf(chat))
        return;
    NyLog::instance()->trace("NyConversationUserList - onChatAdded\n");
    // Each room gets its entry and its chat page together; addChatEntry below pairs them, inserts
    // the entry and selects it.
    auto* entry = new NyChatItem_widget(&chat);
    auto* page = new NyChatWidget(&chat);
    // A click on the room shown shows its page again.
    connect(entry, &NyItemWidget::itemClicked, this, [this](NyItemWidget& item) { SelectItem(&item); });
    // Closing the entry asks the room's account to close the room by name; the entry is not
    // removed here.
    connect(entry, &NyChatItem_widget::chatClose, this, [](NyChatItem_widget& item) {
        NyChat* room = item.getChat();
        if (room && room->getAccount())
            room->getAccount()->CloseChat(room->getName());
    });
    addChatEntry(entry, page);
}

void NyConversationUserList::onChatDeleted(NyChat& chat)
{
    // A room without an entry is ignored.
    if (NyChatItem_widget* entry = chatItemOf(chat))
        removeChatEntry(entry);
}

void NyConversationUserList::onChatSelected(NyChat& chat)
{
    NyChatItem_widget* entry = chatItemOf(chat);
    // A room that is already current is left alone.
    if (entry && entry != currentItem)
        SelectItem(entry);
}
