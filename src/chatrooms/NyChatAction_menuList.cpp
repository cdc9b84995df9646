/*
 * Builds and tears down the rows of an open room's menu each time a host shows it. CreatePage
 * makes a saved-room row, a separator and a close row, and hands them to the host through
 * addWidget. Which saved-room row appears depends on whether the account finds the room by name.
 * DeletePage and the destructor release the rows. Each row's click closes the menu first, then
 * asks the room's account or the chat controller to act; the room is held through a guarded
 * pointer, so every action checks that it is still there.
 */
#include "chatrooms/NyChatAction_menuList.h"

#include "core/NyLog.h"
#include "model/NyChat.h"
#include "services/NyServiceInterpreter.h"
#include "shell/rooms/NyChatController.h"
#include "widgets/boxes/NySeparatorWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"

NyChatAction_menuList::NyChatAction_menuList(NyChat* room)
    : chat(room)
{
    NyLog::instance()->trace("NyChatAction_menuList - NyChatAction_menuList\n");
}

NyChatAction_menuList::~NyChatAction_menuList()
{
    NyLog::instance()->trace("NyChatAction_menuList - ~NyChatAction_menuList\n");
    // A menu destroyed while shown emits pageDelete, then runs its own DeletePage with no next
    // page, so its rows go through the same release as an ordinary close.
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
    releaseItems();
}

void NyChatAction_menuList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyMenuList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyChatAction_menuList - CreatePage\n");
    // A showing that was never closed leaves no rows behind.
    releaseItems();
    NyServiceInterpreter* account = chat ? chat->getAccount() : nullptr;
    // Saved or not is decided at each opening, so a room added or removed since the last showing
    // gets the matching row; without a room or account the add row shows, and its click then does
    // nothing.
    const bool saved = account && chat && account->findChat(chat->getName());
    if (saved) {
        savedItem = new NyStandardItemWidget(tr("Remove from chat list"), QStringLiteral("nyData/nyIcon/iconRemove.png"),
                                             false, nullptr);
        connect(savedItem, &NyItemWidget::itemClicked, this, &NyChatAction_menuList::onRemoveChat);
    } else {
        savedItem = new NyStandardItemWidget(tr("Add to chat list"), QStringLiteral("nyData/nyIcon/iconAdd.png"), false,
                                             nullptr);
        connect(savedItem, &NyItemWidget::itemClicked, this, &NyChatAction_menuList::onAddChat);
    }
    Q_EMIT addWidget(*savedItem, 0, Qt::Alignment());
    separator = new NySeparatorWidget(nullptr, true);
    Q_EMIT addWidget(*separator, 0, Qt::Alignment());
    closeItem = new NyStandardItemWidget(tr("Close chat"), QString(), false, nullptr);
    Q_EMIT addWidget(*closeItem, 0, Qt::Alignment());
    connect(closeItem, &NyItemWidget::itemClicked, this, &NyChatAction_menuList::onCloseChat);
}

void NyChatAction_menuList::DeletePage(NyPageList* next)
{
    NyMenuList::DeletePage(next);
    NyLog::instance()->trace("NyChatAction_menuList - DeletePage\n");
    releaseItems();
}

void NyChatAction_menuList::releaseItems()
{
    // Each row is cut from this menu before its deferred deletion, so nothing it emits meanwhile
    // reaches these slots; a row already destroyed reads as null through its QPointer and is
    // skipped.
    for (NyStandardItemWidget* item : { savedItem.data(), closeItem.data() }) {
        if (!item)
            continue;
        item->disconnect(this);
        item->deleteLater();
    }
    // Null afterwards, so the getters report no showing and a second release finds nothing; the
    // separator is only forgotten here, not deleted.
    savedItem = nullptr;
    closeItem = nullptr;
    separator = nullptr;
}

void NyChatAction_menuList::onAddChat()
{
    NyLog::instance()->trace("NyChatAction_menuList - onAddChat\n");
    // The menu closes before the action, whether or not the action can run.
    Q_EMIT closeMenu();
    if (chat && chat->getAccount())
        chat->getAccount()->addChat(chat->getName(), true);
}

void NyChatAction_menuList::onRemoveChat()
{
    NyLog::instance()->trace("NyChatAction_menuList - onRemoveChat\n");
    Q_EMIT closeMenu();
    // The account is passed as it is, possibly null.
    if (chat)
        NyChatController::instance()->removeChatContact(chat->getName(), chat->getAccount());
}

void NyChatAction_menuList::onCloseChat()
{
    NyLog::instance()->trace("NyChatAction_menuList - onCloseChat\n");
    Q_EMIT closeMenu();
    if (chat && chat->getAccount())
        chat->getAccount()->CloseChat(chat->getName());
}
