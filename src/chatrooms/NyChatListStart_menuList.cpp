/*
 * "Create chat" menu. Each showing creates a parentless join form for the browser's profile, hides
 * its title row and hands it to the host. The form's reseted signal closes the menu, and
 * DeletePage disconnects and deletes the form.
 */
#include "chatrooms/NyChatListStart_menuList.h"

#include "chatrooms/NyChatService_list.h"
#include "chatrooms/NyJoinChat_widget.h"
#include "core/NyLog.h"
#include "widgets/hosts/NyExpandItemWidget.h"

NyChatListStart_menuList::NyChatListStart_menuList(NyChatService_list* browser)
    : page(browser)
{
    setTitle(tr("Create chat"));
}

NyChatListStart_menuList::~NyChatListStart_menuList()
{
    // A menu destroyed while shown announces pageDelete and releases its form first.
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
}

void NyChatListStart_menuList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyMenuList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyChatListStart_menuList - CreatePage\n");
    // Without a browser the form gets a null profile.
    form = new NyJoinChat_widget(page ? page->getProfile() : nullptr, true, nullptr);
    if (NyExpandItemWidget* title = form->getTitleRow())
        title->hide();
    connect(form, &NyJoinChat_widget::reseted, this, &NyChatListStart_menuList::onClose);
    Q_EMIT addWidget(*form, 0, Qt::Alignment());
}

void NyChatListStart_menuList::DeletePage(NyPageList* next)
{
    // The shown flag is read before the base call runs. The form is released only when the page
    // was shown at that moment and a form exists.
    const bool wasShown = shown;
    NyMenuList::DeletePage(next);
    if (!wasShown || !form)
        return;
    form->disconnect(this);
    form->hide();
    form->deleteLater();
    form = nullptr;
}

void NyChatListStart_menuList::onClose()
{
    Q_EMIT closeMenu();
}
