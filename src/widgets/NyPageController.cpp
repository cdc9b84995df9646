/*
 * Singleton whose init only writes a trace line to the log.
 */
#include "widgets/NyPageController.h"

#include "core/NyLog.h"

void NyPageController::init()
{
    NyLog::instance()->trace("NyPageController - init\n");
}
