/*
 * Builds the conversations section's menu page, which holds a single item that closes every
 * conversation. CreatePage builds the base page, then makes the item, hands it to the host through
 * addWidget and connects its click. DeletePage takes the item down only if the page was shown, and
 * the destructor runs that teardown for a page that is still shown.
 */
#include "conversations/menus/NyConv_menuList.h"

#include "conversations/NyConversationController.h"
#include "core/NyLog.h"
#include "widgets/controls/NyStandardItemWidget.h"

NyConv_menuList::NyConv_menuList() = default;

NyConv_menuList::~NyConv_menuList()
{
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
}

void NyConv_menuList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyMenuList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyConv_menuList - CreatePage\n");
    closeAllItem = new NyStandardItemWidget(tr("Close all conversations"), QString(), false, nullptr);
    Q_EMIT addWidget(*closeAllItem, 0, Qt::Alignment());
    connect(closeAllItem, &NyItemWidget::itemClicked, this, &NyConv_menuList::onCloseConversation);
}

void NyConv_menuList::DeletePage(NyPageList* next)
{
    // The base call may change shown, so its value is taken before it.
    const bool wasShown = shown;
    NyMenuList::DeletePage(next);
    if (!wasShown || !closeAllItem)
        return;
    NyLog::instance()->trace("NyConv_menuList - DeletePage\n");
    disconnect(closeAllItem, nullptr, this, nullptr);
    closeAllItem->hide();
    // It may be the item being clicked right now.
    closeAllItem->deleteLater();
    closeAllItem = nullptr;
}

void NyConv_menuList::onCloseConversation()
{
    NyLog::instance()->trace("NyConv_menuList - onCloseConversation\n");
    // The menu is asked to close before the conversations are closed.
    Q_EMIT closeMenu();
    NyConversationController::instance()->closeAllConversations();
}

NyStandardItemWidget* NyConv_menuList::getCloseAllItem() const
{
    // Being a QPointer, this reads null once the item is gone, as after DeletePage.
    return closeAllItem.data();
}
