/*
 * Adds nothing of its own to the general account option menu: both page steps only call through to
 * it.
 */
#include "settings/NyMsnOptionList.h"

NyMsnOptionList::NyMsnOptionList(NyServiceInterpreter* service)
    : NyServiceOptionList(service)
{
}

NyMsnOptionList::~NyMsnOptionList() = default;

void NyMsnOptionList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyServiceOptionList::CreatePage(newHost, previous);
}

void NyMsnOptionList::DeletePage(NyPageList* next)
{
    NyServiceOptionList::DeletePage(next);
}
