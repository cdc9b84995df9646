#include "settings/NyAccountList.h"

NyAccountList::NyAccountList() = default;

NyAccountList::~NyAccountList()
{
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
}

void NyAccountList::CreatePage(QObject* newHost, NyPageList* previous)
{
    setTitle(tr("Create my account"));
    NyTitle_pageList::CreatePage(newHost, previous);
}
