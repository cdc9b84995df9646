#include "model/NyContactController.h"

#include "core/NyLog.h"

void NyContactController::Creating()
{
    NyLog::instance()->trace("NyContactController - Creating\n");
}
