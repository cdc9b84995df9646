#include "shell/NyEventManager.h"

#include "core/NyLog.h"


