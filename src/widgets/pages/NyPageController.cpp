/*
 * Keeps a flat list of live page addresses. Pages add themselves when made and remove themselves
 * when destroyed, and contains tells whether an address is still registered.
 */
#include "widgets/pages/NyPageController.h"

#include "core/NyLog.h"

NyPageController::~NyPageController()
{
    clear();
    disconnect();
}

void NyPageController::init()
{
    NyLog::instance()->trace("NyPageController - Creating\n");
}

void NyPageController::addPage(NyPageList* page)
{
    // Null and duplicates are refused, so removePage has only one entry to take out.
    if (page && !pages.contains(page))
        pages.append(page);
}

void NyPageController::removePage(NyPageList* page)
{
    const qsizetype index = pages.indexOf(page);
    if (index >= 0)
        pages.remove(index);
}

bool NyPageController::contains(NyPageList* page) const
{
    return page && pages.contains(page);
}

void NyPageController::clear()
{
    NyLog::instance()->trace("NyPageController - Clearing %d\n", int(pages.size()));
    // Only the addresses are forgotten; the pages themselves are not deleted.
    pages.clear();
}
