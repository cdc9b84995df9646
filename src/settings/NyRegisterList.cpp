#include "settings/NyRegisterList.h"

#include "core/NyClientController.h"
#include "model/NyGlobalUser.h"

NyRegisterList::NyRegisterList(NyGlobalUser* owner)
    : profile(owner)
{
    enterDirection = 3;
    backDirection = 2;
    acceptsForward = false;
}

NyRegisterList::~NyRegisterList()
{
    if (shown) {
        Q_EMIT pageDelete(*this);
        NyTitleFooter_pageList::DeletePage(nullptr);
    }
}

void NyRegisterList::CreatePage(QObject* newHost, NyPageList* previous)
{
    setTitle(tr("Account"));
    NyTitleFooter_pageList::CreatePage(newHost, previous);
    registered = false;
}

void NyRegisterList::DeletePage(NyPageList* next)
{
    const bool wasShown = shown;
    const bool backwards = goingBack;
    NyTitleFooter_pageList::DeletePage(next);
    if (wasShown && backwards && !registered && profile)
        NyClientController::instance()->DeleteAccount(profile);
}
