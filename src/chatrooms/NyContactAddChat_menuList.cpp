#include "chatrooms/NyContactAddChat_menuList.h"

NyContactAddChat_menuList::NyContactAddChat_menuList(NyMasterUser* owner)
    : identity(owner)
{
    setTitle(tr("Add chats"));
}

NyContactAddChat_menuList::~NyContactAddChat_menuList()
{
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
}
