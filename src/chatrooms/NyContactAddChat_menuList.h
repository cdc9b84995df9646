#pragma once

#include "widgets/pages/NyMenuList.h"

class NyMasterUser;

// The "Add chats" menu page of an identity.
class NyContactAddChat_menuList : public NyMenuList
{
    Q_OBJECT
public:
    explicit NyContactAddChat_menuList(NyMasterUser* identity);
    ~NyContactAddChat_menuList() override;

    NyMasterUser* getIdentity() const { return identity; }

private:
    NyMasterUser* identity;
};
