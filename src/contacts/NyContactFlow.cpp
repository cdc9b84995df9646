#include "contacts/NyContactFlow.h"

#include "core/NyLog.h"

NyContactFlow::NyContactFlow(NyGlobalUser* profile, QWidget* parent)
    : QWidget(parent)
    , globalUser(profile)
{
}

void NyContactFlow::onContactHighlight(NyContactUser&)
{
    NyLog::instance()->trace("NyContactFlow - onContactHighlight\n");
}
