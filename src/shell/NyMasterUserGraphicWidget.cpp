/*
 * Binds a user card to one identity and relays its mouse events as identity signals. The
 * constructor creates the identity's status and photo menus, hangs them on the title label and the
 * photo, and binds the card. setMasterUser later rebinds the card and its idle menus together.
 * Release, enter and leave run the base handler first, then emit the card's signals; enter and
 * leave also ask the dynamic interface to show or hide.
 */
#include "shell/NyMasterUserGraphicWidget.h"

#include "core/NyLog.h"
#include "model/NyMasterUser.h"
#include "settings/NyPhoto_menuList.h"
#include "shell/NyStatus_menuList.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/text/NyLabelWidget.h"

#include <QPointer>

NyMasterUserGraphicWidget::NyMasterUserGraphicWidget(NyMasterUser* masterUser, QWidget* parent)
    : NyUserGraphicWidget(masterUser, parent)
    , statusMenu(new NyStatus_menuList(masterUser))
    , photoMenu(new NyPhoto_menuList(masterUser))
{
    titleLabel->popupPage = statusMenu;
    photo->setContextualPage(photoMenu);
    // Called even though the base got the identity, so that identity and both menus are set the
    // same way as on a later rebind.
    setMasterUser(masterUser);
}

NyMasterUserGraphicWidget::~NyMasterUserGraphicWidget()
{
    NyLog::instance()->trace("NyMasterUserGraphicWidget - dtor\n");
    delete statusMenu;
    delete photoMenu;
}

void NyMasterUserGraphicWidget::setMasterUser(NyMasterUser* masterUser)
{
    NyLog::instance()->trace("NyMasterUserGraphicWidget - setMasterUser\n");
    identity = masterUser;
    setUser(masterUser);
    if (!statusMenu->shown)
        statusMenu->identity = masterUser;
    if (!photoMenu->shown)
        photoMenu->identity = masterUser;
}

void NyMasterUserGraphicWidget::updateSubtitleVisibility()
{
    subtitleLabel->hide();
}

void NyMasterUserGraphicWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // The base release handler may delete the card, so the click signal goes out only if it still
    // exists.
    QPointer<NyMasterUserGraphicWidget> self(this);
    NyUserGraphicWidget::mouseReleaseEvent(event);
    if (self)
        Q_EMIT masterUserClick(*this);
}

void NyMasterUserGraphicWidget::enterEvent(QEnterEvent* event)
{
    NyUserGraphicWidget::enterEvent(event);
    Q_EMIT masterUserEntered(*this);
    Q_EMIT updateDynamicWidget(*this, DYNAMIC_INTERFACE_WIDGET_SHOW);
}

void NyMasterUserGraphicWidget::leaveEvent(QEvent* event)
{
    NyUserGraphicWidget::leaveEvent(event);
    Q_EMIT masterUserLeft(*this);
    Q_EMIT updateDynamicWidget(*this, DYNAMIC_INTERFACE_WIDGET_HIDE);
}
