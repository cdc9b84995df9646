#include "contacts/NyContactFlow.h"

NyContactFlow::NyContactFlow(NyGlobalUser* profile, QWidget* parent)
    : QWidget(parent)
    , globalUser(profile)
{
}
