#include "settings/NyIdentityList.h"

#include "model/NyMasterUser.h"

NyIdentityList::NyIdentityList(NyMasterUser* shownIdentity)
    : identity(shownIdentity)
{
}

NyIdentityList::~NyIdentityList()
{
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
}

void NyIdentityList::CreatePage(QObject* newHost, NyPageList* previous)
{
    setTitle(identity ? identity->getNick() : QString());
    NyTitleFooter_pageList::CreatePage(newHost, previous);
}
