#include "widgets/hosts/NyContextualController.h"

#include "core/NyLog.h"

NyContextualController::~NyContextualController()
{
    // Views still alive belong to their listeners and are left alone.
    views.clear();
    disconnect();
}

void NyContextualController::Creating()
{
    NyLog::instance()->trace("NyContextualController - Creating\n");
}

void NyContextualController::addView(NyContextualView* view)
{
    if (view && !views.contains(view))
        views.append(view);
}

void NyContextualController::removeView(NyContextualView* view)
{
    views.removeOne(view);
}
