#pragma once

#include "widgets/pages/NyMenuList.h"

class NyServiceInterpreter;

// The option menu of an MSN account.
class NyMsnOptionList : public NyMenuList
{
    Q_OBJECT
public:
    explicit NyMsnOptionList(NyServiceInterpreter* account);
    ~NyMsnOptionList() override;

    NyServiceInterpreter* account;
};
