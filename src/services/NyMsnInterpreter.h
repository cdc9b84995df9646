#pragma once

#include "services/NyServiceInterpreter.h"

class NyMsnManager;
class NyMsnOptionList;
class NyMsnServiceList;

// An MSN account. It is kept, edited and listed like any other; this system
// has no MSN support, so connecting it is refused with a notice.
class NyMsnInterpreter : public NyServiceInterpreter
{
    Q_OBJECT
public:
    explicit NyMsnInterpreter(NyMasterUser* identity);
    ~NyMsnInterpreter() override;

    QString ServiceType() override;
    // The type name of MSN accounts, as accounts and the account files keep it.
    static QString typeName();

    NyMsnManager* msnManager;
    NyMsnServiceList* msnNewAccountPage = nullptr;
    NyMsnOptionList* msnOptionMenu = nullptr;
    NyMsnServiceList* msnEditPage = nullptr;
};
