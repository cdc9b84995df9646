/*
 * The top "Add" menu. It owns two sub-menus for the whole of its life. While its page is shown, it
 * offers three items: "Add contact" and "Add chat" switch the page to those sub-menus. "Add
 * account" brings up the home view, asks the identity's account list to add a service and closes
 * the menu. CreatePage builds the items anew each time, and DeletePage takes them down with
 * deferred deletion.
 */
#include "contacts/menus/NyContactAdd_menuList.h"

#include "contacts/menus/NyContactAddChat_menuList.h"
#include "contacts/menus/NyContactAddUser_menuList.h"
#include "app/NyClientController.h"
#include "core/NyLog.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "shell/NyClientView.h"
#include "shell/NyMasterUserList.h"
#include "widgets/controls/NyStandardItemWidget.h"

namespace {

const char* const addIcon = "nyData/nyIcon/iconAdd.png";

}

// The sub-menus are built once and reused on every opening; the destructor deletes them.
NyContactAdd_menuList::NyContactAdd_menuList(NyMasterUser* owner)
    : identity(owner)
    , addUserMenu(new NyContactAddUser_menuList(owner))
    , addChatMenu(new NyContactAddChat_menuList(owner))
{
    setTitle(tr("Add"));
}

NyContactAdd_menuList::~NyContactAdd_menuList()
{
    // A menu destroyed while its page is shown first tells the host that the page is going and
    // takes down its items.
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
    delete addUserMenu;
    delete addChatMenu;
}

void NyContactAdd_menuList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyMenuList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyContactAdd_menuList - CreatePage\n");
    const QString icon = QString::fromLatin1(addIcon);
    // The items have no parent here; the host places them through the addWidget signals.
    addContactItem = new NyStandardItemWidget(tr("Add contact"), icon, false, nullptr);
    addChatItem = new NyStandardItemWidget(tr("Add chat"), icon, false, nullptr);
    addAccountItem = new NyStandardItemWidget(tr("Add account"), icon, false, nullptr);
    Q_EMIT addWidget(*addContactItem, 0, Qt::Alignment());
    Q_EMIT addWidget(*addChatItem, 0, Qt::Alignment());
    Q_EMIT addWidget(*addAccountItem, 0, Qt::Alignment());
    connect(addContactItem, &NyItemWidget::itemClicked, this, &NyContactAdd_menuList::onAddContact);
    connect(addChatItem, &NyItemWidget::itemClicked, this, &NyContactAdd_menuList::onAddChat);
    connect(addAccountItem, &NyItemWidget::itemClicked, this, &NyContactAdd_menuList::onAddAccount);
}

void NyContactAdd_menuList::DeletePage(NyPageList* next)
{
    // The value is read before the base call, so the items are removed only for a page that was
    // shown before it.
    const bool wasShown = shown;
    NyMenuList::DeletePage(next);
    if (!wasShown)
        return;
    NyLog::instance()->trace("NyContactAdd_menuList - DeletePage\n");
    // The item being clicked may be one of them: they all go later.
    for (NyStandardItemWidget* item : { addContactItem.data(), addChatItem.data(), addAccountItem.data() }) {
        if (!item)
            continue;
        // Once disconnected, the item can no longer reach this menu. hide takes it off screen at
        // once, and deleteLater lets a click handler that is still running return first.
        disconnect(item, nullptr, this, nullptr);
        item->hide();
        item->deleteLater();
    }
    // The getters return null until the next CreatePage.
    addContactItem = addChatItem = addAccountItem = nullptr;
}

void NyContactAdd_menuList::onAddContact()
{
    NyLog::instance()->trace("NyContactAdd_menuList - onAddContact\n");
    Q_EMIT setPage(*addUserMenu);
}

void NyContactAdd_menuList::onAddChat()
{
    NyLog::instance()->trace("NyContactAdd_menuList - onAddChat\n");
    Q_EMIT setPage(*addChatMenu);
}

void NyContactAdd_menuList::onAddAccount()
{
    NyLog::instance()->trace("NyContactAdd_menuList - onAddAccount\n");
    // Without a client view the home step is skipped, and the rest still runs.
    if (NyClientView* view = NyClientController::instance()->getClientView())
        view->showHome();
    NyGlobalUser* profile = identity ? identity->globalUser : nullptr;
    NyMasterUserList* home = profile ? profile->masterUserList : nullptr;
    // The add-service form opens only if the identity's account list page is showing.
    if (home && home->shown)
        home->onAddService();
    // The menu closes whichever of the steps above took place.
    Q_EMIT closeMenu();
}

NyStandardItemWidget* NyContactAdd_menuList::getAddContactItem() const
{
    // This is null whenever the page is not shown.
    return addContactItem.data();
}

NyStandardItemWidget* NyContactAdd_menuList::getAddChatItem() const
{
    return addChatItem.data();
}

NyStandardItemWidget* NyContactAdd_menuList::getAddAccountItem() const
{
    return addAccountItem.data();
}
