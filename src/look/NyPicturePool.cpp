#include "look/NyPicturePool.h"

#include "core/NyLog.h"

void NyPicturePool::Creating()
{
    NyLog::instance()->trace("NyPicturePool - Creating\n");
}
