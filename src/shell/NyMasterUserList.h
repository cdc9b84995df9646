#pragma once

#include "widgets/pages/NyTitleFooter_pageList.h"

// The home page of a logged-in profile. It carries the program's single
// log-out path, disconnectUser, which every "Disconnect" goes through.
class NyMasterUserList : public NyTitleFooter_pageList
{
    Q_OBJECT
public:
    NyMasterUserList();
    ~NyMasterUserList() override;

    void disconnectUser();

    // How many log-outs went through this page.
    int disconnectCount = 0;

Q_SIGNALS:
    void userDisconnected();
};
