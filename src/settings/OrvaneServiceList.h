#pragma once

#include "widgets/pages/NyPageList.h"

class NyMasterUser;
class NyServiceInterpreter;

// The XMPP account form: mode 0 for a new account, 1 to edit one.
class OrvaneServiceList : public NyPageList
{
    Q_OBJECT
public:
    OrvaneServiceList(NyMasterUser* identity, NyServiceInterpreter* account, int mode);
    ~OrvaneServiceList() override;

    NyMasterUser* identity;
    NyServiceInterpreter* account;
    int mode;
};
