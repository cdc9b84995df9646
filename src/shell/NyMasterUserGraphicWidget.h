#pragma once

#include "shell/NyDynamicInterface.h"
#include "shell/NyUserGraphicWidget.h"

class NyMasterUser;
class NyPhoto_menuList;
class NyStatus_menuList;

// The identity card at the top of the main window: a user card bound to an
// identity, whose status line opens the identity's status menu and whose
// photo opens its photo menu. It never shows a second line.
class NyMasterUserGraphicWidget : public NyUserGraphicWidget
{
    Q_OBJECT
public:
    explicit NyMasterUserGraphicWidget(NyMasterUser* identity, QWidget* parent = nullptr);
    ~NyMasterUserGraphicWidget() override;

    // Binds the card and its menus to another identity; a menu that is open
    // keeps the identity it was opened for.
    void setMasterUser(NyMasterUser* identity);
    NyMasterUser* getMasterUser() const { return identity; }

    void updateSubtitleVisibility() override;

    // Owned by the card.
    NyStatus_menuList* statusMenu;
    NyPhoto_menuList* photoMenu;

Q_SIGNALS:
    void masterUserClick(NyMasterUserGraphicWidget& card);
    void masterUserEntered(NyMasterUserGraphicWidget& card);
    void masterUserLeft(NyMasterUserGraphicWidget& card);
    void updateDynamicWidget(QObject& source, dynamicInterfaceOption option);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // Not owned; the same object as the bound user.
    NyMasterUser* identity = nullptr;
};
