#include "shell/NyEvent.h"

NyEvent::NyEvent(NyMasterUser* identity, const QString& text, const QString& icon, const QString& eventTitle)
    : masterUser(identity)
    , description(text)
    , iconPath(icon)
    , title(eventTitle)
{
}
