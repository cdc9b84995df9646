#pragma once

#include "shell/forms/NyAccountEntry_menuList.h"

class NyChatService_list;

// "Add server": one of the profile's connected XMPP accounts and the names
// of conference servers to add to that account's servers.
class NyChatListAdd_menuList : public NyAccountEntry_menuList
{
    Q_OBJECT
public:
    explicit NyChatListAdd_menuList(NyChatService_list* page);
    ~NyChatListAdd_menuList() override;

protected:
    QString entryTitle() const override;
    void addName(NyServiceInterpreter& account, const QString& name) override;
};
