#pragma once

#include "widgets/pages/NyPageList.h"

class NyMasterUser;
class NyServiceInterpreter;

// The MSN account form: mode 0 for a new account, 1 to edit one.
class NyMsnServiceList : public NyPageList
{
    Q_OBJECT
public:
    NyMsnServiceList(NyMasterUser* identity, NyServiceInterpreter* account, int mode);
    ~NyMsnServiceList() override;

    NyMasterUser* identity;
    NyServiceInterpreter* account;
    int mode;
};
