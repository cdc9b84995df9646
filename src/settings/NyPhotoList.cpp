#include "settings/NyPhotoList.h"

#include "model/NyMasterUser.h"

NyPhotoList::NyPhotoList(NyMasterUser* user)
    : identity(user)
{
}

NyPhotoList::~NyPhotoList()
{
    if (shown) {
        Q_EMIT pageDelete(*this);
        NyTitle_pageList::DeletePage(nullptr);
    }
}

void NyPhotoList::CreatePage(QObject* newHost, NyPageList* previous)
{
    setTitle(tr("Photo"));
    NyTitle_pageList::CreatePage(newHost, previous);
}
