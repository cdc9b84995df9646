/*
 * Builds and tears down its page entirely through NyServiceOptionList: the constructor and both
 * page slots only forward to the base class.
 */
#include "settings/OrvaneOptionList.h"

OrvaneOptionList::OrvaneOptionList(NyServiceInterpreter* service)
    : NyServiceOptionList(service)
{
}

OrvaneOptionList::~OrvaneOptionList() = default;

void OrvaneOptionList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyServiceOptionList::CreatePage(newHost, previous);
}

void OrvaneOptionList::DeletePage(NyPageList* next)
{
    NyServiceOptionList::DeletePage(next);
}
