#include "settings/NyReportList.h"

NyReportList::NyReportList(NyGlobalUser* profile)
    : globalUser(profile)
{
}

NyReportList::~NyReportList()
{
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
}

void NyReportList::CreatePage(QObject* newHost, NyPageList* previous)
{
    setTitle(tr("Report a bug"));
    NyTitle_pageList::CreatePage(newHost, previous);
}
