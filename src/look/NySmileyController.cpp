#include "look/NySmileyController.h"

#include "core/NyLog.h"

void NySmileyController::Creating()
{
    NyLog::instance()->trace("NySmileyController - Creating\n");
}

void NySmileyController::insertSmileys(QTextDocument* document)
{
    Q_UNUSED(document);
}
