#include "settings/NyAboutList.h"

NyAboutList::NyAboutList(NyGlobalUser* profile)
    : globalUser(profile)
{
}

NyAboutList::~NyAboutList()
{
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
}

void NyAboutList::CreatePage(QObject* newHost, NyPageList* previous)
{
    setTitle(tr("About"));
    NyTitle_pageList::CreatePage(newHost, previous);
}
