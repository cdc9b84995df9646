/*
 * Passes the identity, account and form mode straight to the general account form; its page steps
 * only call through to it.
 */
#include "settings/NyMsnServiceList.h"

NyMsnServiceList::NyMsnServiceList(NyMasterUser* owner, NyServiceInterpreter* service, int formMode)
    : NyServiceList(owner, service, formMode)
{
}

NyMsnServiceList::~NyMsnServiceList() = default;

void NyMsnServiceList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyServiceList::CreatePage(newHost, previous);
}

void NyMsnServiceList::DeletePage(NyPageList* next)
{
    NyServiceList::DeletePage(next);
}
