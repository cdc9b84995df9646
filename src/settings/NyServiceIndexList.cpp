#include "settings/NyServiceIndexList.h"

#include "core/NyLog.h"
#include "model/NyMasterUser.h"

NyServiceIndexList::NyServiceIndexList(NyMasterUser* shownIdentity)
    : identity(shownIdentity)
    , addServicePage(new NyTitle_pageList)
{
    backEnabled = false;
    addServicePage->setTitle(tr("Add account"));
}

NyServiceIndexList::~NyServiceIndexList()
{
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
    delete addServicePage;
}

void NyServiceIndexList::requestNewService()
{
    if (!identity || identity->accounts.size() >= accountLimit) {
        NyLog::instance()->trace("NyServiceIndexList - requestNewService refused\n");
        return;
    }
    Q_EMIT setPage(*addServicePage);
}
