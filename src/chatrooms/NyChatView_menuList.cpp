/*
 * Offers three row sizes for a participants page. Each showing builds three fresh rows, selects
 * the one matching the page's current mode and connects their clicks; leaving or destroying the
 * menu releases them. A click maps the row to mode 0, 1 or 2, closes the menu, then stores and
 * applies that mode on the page.
 */
#include "chatrooms/NyChatView_menuList.h"

#include "chatrooms/NyChatUser_list.h"
#include "core/NyLog.h"
#include "widgets/controls/NyStandardItemWidget.h"

NyChatView_menuList::NyChatView_menuList(NyChatUser_list* participants)
    : page(participants)
{
    setTitle(tr("View"));
}

NyChatView_menuList::~NyChatView_menuList()
{
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
    releaseItems();
}

void NyChatView_menuList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyMenuList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyChatView_menuList - CreatePage\n");
    // Rows of an earlier showing are released first, so repeated calls leave one set.
    releaseItems();
    tinyItem = new NyStandardItemWidget(tr("Tiny contacts"), QString(), false, nullptr);
    mediumItem = new NyStandardItemWidget(tr("Medium contacts"), QString(), false, nullptr);
    largeItem = new NyStandardItemWidget(tr("Large contacts"), QString(), false, nullptr);
    const int mode = page ? page->getSizeMode() : -1;
    NyStandardItemWidget* const rows[] = { tinyItem, mediumItem, largeItem };
    // Index i is the mode number: 0 tiny, 1 medium, 2 large; a mode of -1 with no page selects no
    // row.
    for (int i = 0; i < 3; ++i) {
        if (i == mode)
            rows[i]->setSelected(true);
        Q_EMIT addWidget(*rows[i], 0, Qt::Alignment());
        connect(rows[i], &NyItemWidget::itemClicked, this, &NyChatView_menuList::onResizeContact);
    }
}

void NyChatView_menuList::DeletePage(NyPageList* next)
{
    NyMenuList::DeletePage(next);
    releaseItems();
}

void NyChatView_menuList::releaseItems()
{
    // The guarded pointers read null for rows already deleted, which are skipped.
    for (NyStandardItemWidget* item : { tinyItem.data(), mediumItem.data(), largeItem.data() }) {
        if (!item)
            continue;
        item->disconnect(this);
        item->hide();
        item->deleteLater();
    }
    tinyItem = nullptr;
    mediumItem = nullptr;
    largeItem = nullptr;
}

void NyChatView_menuList::onResizeContact(NyItemWidget& item)
{
    NyLog::instance()->trace("NyChatView_menuList - onResizeContact\n");
    // The rows go with the closing; which one was clicked is known first.
    const int mode = &item == tinyItem.data() ? 0 : &item == mediumItem.data() ? 1 : &item == largeItem.data() ? 2 : -1;
    Q_EMIT closeMenu();
    if (!page)
        return;
    // A click on an unknown row keeps the stored size but still applies it again.
    if (mode >= 0)
        page->setContactSize(mode);
    page->applyContactSize();
}
