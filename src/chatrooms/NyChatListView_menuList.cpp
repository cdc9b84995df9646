/*
 * "View" menu offering small, medium and large rows. Each showing creates three parentless rows,
 * marks the one matching the profile's chatViewMode (mode 1 when there is no profile) and sends
 * all three to the host. Clicking a row stores mode 0, 1 or 2 in the profile, refreshes the
 * browser's views and closes the menu. DeletePage deletes the rows only if the page was shown.
 */
#include "chatrooms/NyChatListView_menuList.h"

#include "chatrooms/NyChatService_list.h"
#include "core/NyLog.h"
#include "model/NyGlobalUser.h"
#include "widgets/controls/NyStandardItemWidget.h"

NyChatListView_menuList::NyChatListView_menuList(NyChatService_list* browser)
    : page(browser)
{
    setTitle(tr("View"));
}

NyChatListView_menuList::~NyChatListView_menuList()
{
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
}

void NyChatListView_menuList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyMenuList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyChatListView_menuList - CreatePage\n");
    smallItem = new NyStandardItemWidget(tr("Small chats"), QString(), false);
    mediumItem = new NyStandardItemWidget(tr("Medium chats"), QString(), false);
    largeItem = new NyStandardItemWidget(tr("Large chats"), QString(), false);
    const NyGlobalUser* profile = page ? page->getProfile() : nullptr;
    // Index 0 is small, 1 medium and 2 large. A mode outside 0 to 2 selects no row.
    const int mode = profile ? profile->chatViewMode : 1;
    const NyStandardItemWidget* rows[] = { smallItem, mediumItem, largeItem };
    for (int i = 0; i < 3; ++i) {
        // The array holds const pointers, so the cast is needed to select, add and connect each
        // row.
        auto* row = const_cast<NyStandardItemWidget*>(rows[i]);
        if (i == mode)
            row->setSelected(true);
        Q_EMIT addWidget(*row, 0, Qt::Alignment());
        connect(row, &NyItemWidget::itemClicked, this, &NyChatListView_menuList::onChangeView);
    }
}

void NyChatListView_menuList::DeletePage(NyPageList* next)
{
    const bool wasShown = shown;
    NyMenuList::DeletePage(next);
    // A page that was not shown has no rows to release.
    if (!wasShown)
        return;
    for (NyStandardItemWidget* row : { smallItem, mediumItem, largeItem }) {
        row->disconnect(this);
        row->hide();
        row->deleteLater();
    }
    smallItem = mediumItem = largeItem = nullptr;
}

void NyChatListView_menuList::onChangeView(NyItemWidget& row)
{
    NyLog::instance()->trace("NyChatListView_menuList - onChangeView\n");
    // Any row that is neither the small nor the large one counts as medium, mode 1.
    int mode = 1;
    if (&row == smallItem)
        mode = 0;
    else if (&row == largeItem)
        mode = 2;
    // Without a browser or profile, nothing is stored or refreshed, but the menu still closes.
    if (page && page->getProfile()) {
        page->getProfile()->chatViewMode = mode;
        page->refreshViews();
    }
    Q_EMIT closeMenu();
}
