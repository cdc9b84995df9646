#pragma once

#include "widgets/pages/NyMenuList.h"

class NyServiceInterpreter;

// The option menu of an XMPP account.
class OrvaneOptionList : public NyMenuList
{
    Q_OBJECT
public:
    explicit OrvaneOptionList(NyServiceInterpreter* account);
    ~OrvaneOptionList() override;

    NyServiceInterpreter* account;
};
