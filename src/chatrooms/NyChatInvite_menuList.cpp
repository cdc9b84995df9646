/*
 * A menu page holding a user picker for inviting people into a room. Each showing makes a new
 * picker with its own close button hidden and focus in its search field. A cancel or a confirm
 * from the picker only closes the menu. DeletePage and the destructor release the picker.
 */
#include "chatrooms/NyChatInvite_menuList.h"

#include "chatrooms/NyInviteUser_widget.h"
#include "core/NyLog.h"
#include "model/NyChat.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyLineEdit_widget.h"
#include "widgets/controls/NySearchWidget.h"

NyChatInvite_menuList::NyChatInvite_menuList(NyChat* room)
    : chat(room)
{
    NyLog::instance()->trace("NyChatInvite_menuList - NyChatInvite_menuList\n");
    setTitle(tr("Invite users in ") + (room ? room->getName() : QString()));
}

NyChatInvite_menuList::~NyChatInvite_menuList()
{
    NyLog::instance()->trace("NyChatInvite_menuList - ~NyChatInvite_menuList\n");
    // A menu destroyed while shown emits pageDelete and runs its own DeletePage first.
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
    releasePicker();
}

void NyChatInvite_menuList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyMenuList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyChatInvite_menuList - CreatePage\n");
    // A picker left from a showing that was never closed is released first.
    releasePicker();
    picker = new NyInviteUser_widget(chat, nullptr);
    picker->closeButton->hide();
    Q_EMIT addWidget(*picker, 0, Qt::Alignment());
    connect(picker, &NyInviteUser_widget::cancelInvite, this, &NyChatInvite_menuList::onCancel);
    connect(picker, &NyInviteUser_widget::confirmInvite, this, &NyChatInvite_menuList::onCancel);
    picker->searchWidget->lineEdit->setFocus(Qt::OtherFocusReason);
}

void NyChatInvite_menuList::DeletePage(NyPageList* next)
{
    NyMenuList::DeletePage(next);
    NyLog::instance()->trace("NyChatInvite_menuList - DeletePage\n");
    releasePicker();
}

void NyChatInvite_menuList::releasePicker()
{
    if (!picker)
        return;
    // Cut from this menu and hidden at once, it emits nothing more here and stays off screen until
    // its deferred deletion.
    picker->disconnect(this);
    picker->hide();
    picker->deleteLater();
    picker = nullptr;
}

void NyChatInvite_menuList::onCancel()
{
    Q_EMIT closeMenu();
}
