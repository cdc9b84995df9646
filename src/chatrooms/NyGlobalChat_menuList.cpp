/*
 * Builds the rooms section's menu page, which holds one "Close all chats" row. Clicking the row
 * closes the menu and then asks the chat controller to close every chat. The row exists only
 * between CreatePage and DeletePage, and releaseItem is the single path that disconnects it and
 * schedules its deletion.
 */
#include "chatrooms/NyGlobalChat_menuList.h"

#include "core/NyLog.h"
#include "shell/rooms/NyChatController.h"
#include "widgets/controls/NyStandardItemWidget.h"

NyGlobalChat_menuList::NyGlobalChat_menuList()
{
    NyLog::instance()->trace("NyGlobalChat_menuList - NyGlobalChat_menuList\n");
}

NyGlobalChat_menuList::~NyGlobalChat_menuList()
{
    NyLog::instance()->trace("NyGlobalChat_menuList - ~NyGlobalChat_menuList\n");
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
    releaseItem();
}

void NyGlobalChat_menuList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyMenuList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyGlobalChat_menuList - CreatePage\n");
    // An earlier row is released first, so a second CreatePage without a DeletePage between them
    // leaves no old row connected.
    releaseItem();
    closeItem = new NyStandardItemWidget(tr("Close all chats"), QString(), false, nullptr);
    Q_EMIT addWidget(*closeItem, 0, Qt::Alignment());
    connect(closeItem, &NyItemWidget::itemClicked, this, &NyGlobalChat_menuList::onCloseChat);
}

void NyGlobalChat_menuList::DeletePage(NyPageList* next)
{
    NyMenuList::DeletePage(next);
    NyLog::instance()->trace("NyGlobalChat_menuList - DeletePage\n");
    releaseItem();
}

void NyGlobalChat_menuList::releaseItem()
{
    if (closeItem) {
        closeItem->disconnect(this);
        closeItem->deleteLater();
    }
    closeItem = nullptr;
}

void NyGlobalChat_menuList::onCloseChat()
{
    NyLog::instance()->trace("NyGlobalChat_menuList - onCloseChat\n");
    Q_EMIT closeMenu();
    NyChatController::instance()->closeAllChats();
}
