#pragma once

#include "core/NyTypes.h"
#include "model/NyChat.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyItemWidget.h"
#include "widgets/hosts/NyContextualView.h"

#include <QPointer>

class NyBubbleWidget;
class NyChatAction_menuList;
class NyPictureWidget;
class NySettableColumnWidget;
class NySettableLineWidget;
class NyTextWidget;
class NyUser;

// The line of one open room in the conversation window's side list: the
// account's icon and "room - own name". While the line is not selected,
// each new message of the room is previewed under it on one line, with the
// sender's picture. While the pointer is over it, "+" opens the room's menu
// and "x" asks to leave the room.
class NyChatItem_widget : public NyItemWidget
{
    Q_OBJECT
public:
    NyChatItem_widget(NyChat* chat, QWidget* parent = nullptr);
    ~NyChatItem_widget() override;

    void setSelected(bool on) override;

    NyChat* getChat() const { return chat.data(); }
    NyTextWidget* getTitle() const { return title; }
    NyPictureWidget* getIcon() const { return icon; }
    NyBubbleWidget* getBubble() const { return bubble; }
    NyPictureWidget* getSenderPicture() const { return senderPicture; }
    NyButtonWidget* getMoreButton() const { return moreButton; }
    NyButtonWidget* getCloseButton() const { return closeButton; }
    NyChatAction_menuList* getActionMenu() const { return actionMenu; }
    NyContextualView* getContextualView() const { return contextualView; }

Q_SIGNALS:
    void chatClose(NyChatItem_widget& item);

public Q_SLOTS:
    void onMoreClick();
    void onCloseClick();
    void onChatMessageAdded(NyUser* sender, const QString& nick, const NySafeHtml& html, convMessageType type);
    virtual void onViewHidden(NyContextualView& view);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QPointer<NyChat> chat;
    NySettableLineWidget* titleLine;
    NySettableColumnWidget* column;
    NyPictureWidget* icon;
    NyTextWidget* title;
    QPointer<NyButtonWidget> moreButton;
    QPointer<NyButtonWidget> closeButton;
    NyBubbleWidget* bubble;
    NyPictureWidget* senderPicture;
    NyChatAction_menuList* actionMenu;
    QPointer<NyContextualView> contextualView;
};
