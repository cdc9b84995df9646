#pragma once

#include "widgets/pages/NyPageList.h"

class NyGlobalUser;

// The home page of a logged-in profile: its identities. Every log-out goes
// through its disconnect path.
class NyMasterUserList : public NyPageList
{
    Q_OBJECT
public:
    explicit NyMasterUserList(NyGlobalUser* profile);

    void disconnectUser();

    NyGlobalUser* globalUser;
    // How many log-outs were asked of this page.
    int disconnectCount = 0;

Q_SIGNALS:
    void userDisconnecting();
};
