#include "services/NyServiceController.h"

#include "core/NyLog.h"
#include "core/NyTypes.h"
void NyServiceController::Create()
{
    NyLog::instance()->trace("NyServiceController - Create\n");
    qRegisterMetaType<serviceStatus>("serviceStatus");
    qRegisterMetaType<serviceNotify>("serviceNotify");
}
