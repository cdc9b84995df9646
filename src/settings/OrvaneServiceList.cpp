/*
 * Passes the owner, service and form mode straight to NyServiceList, and forwards both page slots
 * unchanged, adding no behaviour of its own.
 */
#include "settings/OrvaneServiceList.h"

OrvaneServiceList::OrvaneServiceList(NyMasterUser* owner, NyServiceInterpreter* service, int formMode)
    : NyServiceList(owner, service, formMode)
{
}

OrvaneServiceList::~OrvaneServiceList() = default;

void OrvaneServiceList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyServiceList::CreatePage(newHost, previous);
}

void OrvaneServiceList::DeletePage(NyPageList* next)
{
    NyServiceList::DeletePage(next);
}
