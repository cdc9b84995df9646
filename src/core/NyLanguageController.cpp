/*
 * Fills the two parallel lists with English, then French, each name at the same index as its flag
 * picture.
 */
#include "core/NyLanguageController.h"

#include "core/NyLog.h"

void NyLanguageController::Creating()
{
    NyLog::instance()->trace("NyLanguageController - Creating\n");
    languageNames.append(QStringLiteral("English"));
    flagPaths.append(QStringLiteral("nyData/nyIcon/nyFlag/iconUSA.png"));
    languageNames.append(QStringLiteral("French"));
    flagPaths.append(QStringLiteral("nyData/nyIcon/nyFlag/iconFrance.png"));
}
