#pragma once

#include "shell/forms/NyAccountEntry_menuList.h"

class NyMasterUser;

// The "Add contacts" form of the add menu: "Who :" chooses one of the
// identity's connected accounts, and the add entry below takes the
// addresses to add to that account's server list. The menu closes once
// every address went out; entries without a server part keep it open.
class NyContactAddUser_menuList : public NyAccountEntry_menuList
{
    Q_OBJECT
public:
    explicit NyContactAddUser_menuList(NyMasterUser* identity);
    ~NyContactAddUser_menuList() override;

    NyMasterUser* getIdentity() const { return identity; }

protected:
    void addName(NyServiceInterpreter& account, const QString& login) override;

private:
    NyMasterUser* identity;
};
