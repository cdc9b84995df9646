#include "settings/NyPhoto_menuList.h"

NyPhoto_menuList::NyPhoto_menuList(NyMasterUser* user)
    : identity(user)
{
}

NyPhoto_menuList::~NyPhoto_menuList() = default;
