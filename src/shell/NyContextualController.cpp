/*
 * Creating only writes a trace line; the controller keeps no state.
 */
#include "shell/NyContextualController.h"

#include "core/NyLog.h"

void NyContextualController::Creating()
{
    NyLog::instance()->trace("NyContextualController - Creating\n");
}
