#include "settings/NyThemeList.h"

#include "model/NyMasterUser.h"

NyThemeList::NyThemeList(NyMasterUser* user)
    : identity(user)
{
}

NyThemeList::~NyThemeList()
{
    if (shown) {
        Q_EMIT pageDelete(*this);
        NyTitle_pageList::DeletePage(nullptr);
    }
}

void NyThemeList::CreatePage(QObject* newHost, NyPageList* previous)
{
    setTitle(tr("Theme"));
    NyTitle_pageList::CreatePage(newHost, previous);
}
