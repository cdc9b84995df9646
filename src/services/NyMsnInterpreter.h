#pragma once

#include "services/NyServiceInterpreter.h"

// An MSN account: kept and saved; this system's library cannot connect it.
class NyMsnInterpreter : public NyServiceInterpreter
{
    Q_OBJECT
public:
    explicit NyMsnInterpreter(NyMasterUser* identity);

    QString ServiceType() override;
};
