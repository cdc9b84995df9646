#include "settings/OrvaneOptionList.h"

OrvaneOptionList::OrvaneOptionList(NyServiceInterpreter* service)
    : account(service)
{
}

OrvaneOptionList::~OrvaneOptionList() = default;
