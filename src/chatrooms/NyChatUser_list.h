#pragma once

#include "model/NyChat.h"
#include "shell/NyDynamicInterface.h"
#include "shell/NyQuickView.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/pages/NyTitleFooter_pageList.h"

#include <QPointer>
#include <QSize>

class NyChatInvite_menuList;
class NyChatView_menuList;
class NyContactItem;
class NyContactView_widget;
class NyContactUser;

// The participants page of one open room: a header that counts the
// members, one contact row per member, and a footer with the button that
// opens the invitation picker and the "View" button that sets the size of
// the rows. The size is a setting of the room's identity, so every room of
// that identity opens with the size last chosen. Its widgets exist only
// while the page is shown; every showing rebuilds the list from the room.
class NyChatUser_list : public NyTitleFooter_pageList
{
    Q_OBJECT
public:
    explicit NyChatUser_list(NyChat* chat);
    ~NyChatUser_list() override;

    void setContactSize(int mode);
    void applyContactSize();
    void updateTitle();
    void addAllUsers();
    void addMember(NyContactUser& member);

    int getSizeMode() const { return sizeMode; }
    // The picture side of a size mode: 16, 32 or 48 pixels.
    static int pictureSide(int mode);
    // The minimum width of the host for a size mode.
    static int hostWidth(int mode);

    // What the current showing holds; null while the page is not shown.
    NyContactView_widget* getView() const;
    NyChatView_menuList* getViewMenu() const { return viewMenu; }
    NyChatInvite_menuList* getInviteMenu() const { return inviteMenu; }
    NyButtonWidget* getInviteButton() const { return inviteButton; }
    NyButtonWidget* getViewButton() const { return viewButton; }
    NyQuickView* getQuickView() const { return quickView; }
    // The text the header shows now.
    QString headerText() const;

public Q_SLOTS:
    void CreatePage(QObject* host, NyPageList* previous) override;
    void DeletePage(NyPageList* next) override;
    void onChatUserAdded(NyContactUser& member);
    void onChatUserRemoved(NyContactUser& member);
    void onContactAdded(NyContactItem& row);
    // Words the page again in the language now.
    void onLanguageChanged();

private:
    QPointer<NyChat> chat;
    QPointer<NyQuickView> quickView;
    QPointer<NyDynamicInterface> dynamicInterface;
    int sizeMode = 2;
    NyChatView_menuList* viewMenu = nullptr;
    NyChatInvite_menuList* inviteMenu = nullptr;
    QPointer<NyContactView_widget> view;
    QPointer<NyButtonWidget> inviteButton;
    QPointer<NyButtonWidget> viewButton;
};
