#include "settings/NyMsnOptionList.h"

NyMsnOptionList::NyMsnOptionList(NyServiceInterpreter* service)
    : account(service)
{
}

NyMsnOptionList::~NyMsnOptionList() = default;
