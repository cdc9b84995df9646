#include "settings/OrvaneServiceList.h"

OrvaneServiceList::OrvaneServiceList(NyMasterUser* owner, NyServiceInterpreter* service, int formMode)
    : identity(owner)
    , account(service)
    , mode(formMode)
{
}

OrvaneServiceList::~OrvaneServiceList() = default;
