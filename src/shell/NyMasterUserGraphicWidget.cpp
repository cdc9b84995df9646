#include "shell/NyMasterUserGraphicWidget.h"

#include "core/NyLog.h"

NyMasterUserGraphicWidget::NyMasterUserGraphicWidget(NyMasterUser* identity, QWidget* parent)
    : QWidget(parent)
    , masterUser(identity)
{
}

void NyMasterUserGraphicWidget::setMasterUser(NyMasterUser* identity)
{
    NyLog::instance()->trace("NyMasterUserGraphicWidget - setMasterUser\n");
    masterUser = identity;
    update();
}

void NyMasterUserGraphicWidget::setCloseButtonDisabled(bool disabled)
{
    NyLog::instance()->trace("NyMasterUserGraphicWidget - setCloseButtonDisabled %d\n", int(disabled));
    closeButtonDisabled = disabled;
}
