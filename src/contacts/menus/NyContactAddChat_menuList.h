#pragma once

#include "shell/forms/NyAccountEntry_menuList.h"

class NyMasterUser;

// "Add chats": one of the identity's connected XMPP accounts and full room
// names (room@server) to keep in that account's saved rooms. Nothing is
// joined.
class NyContactAddChat_menuList : public NyAccountEntry_menuList
{
    Q_OBJECT
public:
    explicit NyContactAddChat_menuList(NyMasterUser* identity);
    ~NyContactAddChat_menuList() override;

    NyMasterUser* getIdentity() const { return identity; }

protected:
    QString entryTitle() const override;
    void addName(NyServiceInterpreter& account, const QString& name) override;

private:
    NyMasterUser* identity;
};
