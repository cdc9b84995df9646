#pragma once

#include "widgets/pages/NyPageList.h"

class NyGlobalUser;

// The home page of a logged-in profile. It carries the program's single
// log-out path, disconnectUser, which every "Disconnect" goes through.
class NyMasterUserList : public NyPageList
{
    Q_OBJECT
public:
    explicit NyMasterUserList(NyGlobalUser* profile);
    ~NyMasterUserList() override;

    void disconnectUser();

    NyGlobalUser* globalUser;
    // How many log-outs went through this page.
    int disconnectCount = 0;

Q_SIGNALS:
    void userDisconnected();
};
