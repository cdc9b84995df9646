#include "settings/NyMsnServiceList.h"

NyMsnServiceList::NyMsnServiceList(NyMasterUser* owner, NyServiceInterpreter* service, int formMode)
    : identity(owner)
    , account(service)
    , mode(formMode)
{
}

NyMsnServiceList::~NyMsnServiceList() = default;
