/*
 * Builds a menu for one server only while it is shown: Refresh, a separator and Remove server,
 * handed to the host in that order. A click asks the account to refresh or remove that server, and
 * then the menu closes. DeletePage disconnects the three widgets and schedules their deletion.
 */
#include "chatrooms/NyChatServer_menuList.h"

#include "core/NyLog.h"
#include "services/NyServiceInterpreter.h"
#include "widgets/boxes/NySeparatorWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"

NyChatServer_menuList::NyChatServer_menuList(NyServiceInterpreter* serviceAccount, const QString& serverName)
    : account(serviceAccount)
    , server(serverName)
{
}

NyChatServer_menuList::~NyChatServer_menuList()
{
    // A menu that is still shown is reported to its host before its widgets are taken down.
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
}

void NyChatServer_menuList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyMenuList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyChatServer_menuList - CreatePage\n");
    // The widgets have no parent here; the host takes them through addWidget.
    refreshItem = new NyStandardItemWidget(tr("Refresh"), QStringLiteral("nyData/nyIcon/iconRefresh.png"), false);
    separator = new NySeparatorWidget(nullptr, true);
    removeItem = new NyStandardItemWidget(tr("Remove server"), QStringLiteral("nyData/nyIcon/iconRemove.png"), false);
    Q_EMIT addWidget(*refreshItem, 0, Qt::Alignment());
    Q_EMIT addWidget(*separator, 0, Qt::Alignment());
    Q_EMIT addWidget(*removeItem, 0, Qt::Alignment());
    connect(refreshItem, &NyItemWidget::itemClicked, this, &NyChatServer_menuList::onRefreshServer);
    connect(removeItem, &NyItemWidget::itemClicked, this, &NyChatServer_menuList::onRemoveServer);
}

void NyChatServer_menuList::DeletePage(NyPageList* next)
{
    // Read before the base call, since only a menu that was shown has widgets to take down.
    const bool wasShown = shown;
    NyMenuList::DeletePage(next);
    if (!wasShown)
        return;
    for (QWidget* widget : { static_cast<QWidget*>(refreshItem), static_cast<QWidget*>(separator),
                             static_cast<QWidget*>(removeItem) }) {
        // A widget cut off from the menu can no longer call it; deleteLater waits for the event
        // loop, so a widget that is still handling its own click is not deleted under it.
        widget->disconnect(this);
        widget->hide();
        widget->deleteLater();
    }
    refreshItem = nullptr;
    separator = nullptr;
    removeItem = nullptr;
}

void NyChatServer_menuList::onRefreshServer()
{
    NyLog::instance()->trace("NyChatServer_menuList - onRefreshServer\n");
    // Without an account nothing is asked, but the menu still closes.
    if (account)
        account->refreshChatServer(server);
    Q_EMIT closeMenu();
}

void NyChatServer_menuList::onRemoveServer()
{
    NyLog::instance()->trace("NyChatServer_menuList - onRemoveServer\n");
    if (account)
        account->removeChatServer(server);
    Q_EMIT closeMenu();
}
