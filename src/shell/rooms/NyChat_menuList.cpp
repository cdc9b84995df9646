/*
 * Makes the room menu's three widgets each time the page is created and releases them each time it
 * is deleted, so they exist only while the menu is shown. "Join chat" opens and selects the room's
 * chat, and "Delete chat" passes a request on to the entry. Both first ask the host to close the
 * menu.
 */
#include "shell/rooms/NyChat_menuList.h"

#include "core/NyLog.h"
#include "model/NyChatContact.h"
#include "services/NyServiceInterpreter.h"
#include "shell/rooms/NyChatController.h"
#include "widgets/boxes/NySeparatorWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"

NyChat_menuList::NyChat_menuList(NyChatContact* savedRoom)
    : room(savedRoom)
{
}

NyChat_menuList::~NyChat_menuList()
{
    // A menu destroyed while shown first tells its host through pageDelete, then runs its own page
    // teardown before the items go.
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
    releaseItems();
}

NyStandardItemWidget* NyChat_menuList::getJoinItem() const
{
    return joinItem.data();
}

NyStandardItemWidget* NyChat_menuList::getDeleteItem() const
{
    return deleteItem.data();
}

void NyChat_menuList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyMenuList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyChat_menuList - CreatePage\n");
    // Items left over from an earlier showing are released first, so a second CreatePage never
    // leaves two sets in place.
    releaseItems();
    joinItem = new NyStandardItemWidget(tr("Join chat"), QStringLiteral("nyData/nyIcon/iconChat.png"), false, nullptr);
    Q_EMIT addWidget(*joinItem, 0, Qt::Alignment());
    separator = new NySeparatorWidget(nullptr, true);
    Q_EMIT addWidget(*separator, 0, Qt::Alignment());
    deleteItem
        = new NyStandardItemWidget(tr("Delete chat"), QStringLiteral("nyData/nyIcon/iconRemove.png"), false, nullptr);
    Q_EMIT addWidget(*deleteItem, 0, Qt::Alignment());
    connect(joinItem, &NyItemWidget::itemClicked, this, &NyChat_menuList::onJoinChat);
    connect(deleteItem, &NyItemWidget::itemClicked, this, &NyChat_menuList::onDeleteChat);
}

void NyChat_menuList::DeletePage(NyPageList* next)
{
    NyMenuList::DeletePage(next);
    NyLog::instance()->trace("NyChat_menuList - DeletePage\n");
    releaseItems();
}

void NyChat_menuList::releaseItems()
{
    // Each widget is unhooked from this menu and hidden before its deferred deletion. Widgets
    // already gone show up as null and are skipped.
    for (QWidget* widget : { static_cast<QWidget*>(joinItem.data()), static_cast<QWidget*>(separator.data()),
                             static_cast<QWidget*>(deleteItem.data()) }) {
        if (!widget)
            continue;
        widget->disconnect(this);
        widget->hide();
        widget->deleteLater();
    }
    joinItem = nullptr;
    separator = nullptr;
    deleteItem = nullptr;
}

void NyChat_menuList::onJoinChat()
{
    NyLog::instance()->trace("NyChat_menuList - onJoinChat\n");
    // The menu closes before the join, even when the room has gone.
    Q_EMIT closeMenu();
    if (!room)
        return;
    NyServiceInterpreter* account = room->getAccount();
    const QString name = room->getName();
    if (account && account->isConnected())
        account->OpenChat(name, QString());
    NyChatController::instance()->SelectChat(account, name);
}

void NyChat_menuList::onDeleteChat()
{
    NyLog::instance()->trace("NyChat_menuList - onDeleteChat\n");
    Q_EMIT closeMenu();
    Q_EMIT deleteChat();
}
