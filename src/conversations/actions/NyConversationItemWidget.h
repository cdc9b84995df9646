#pragma once

#include "core/NySafeHtml.h"
#include "core/NyTypes.h"
#include "widgets/controls/NyItemWidget.h"

#include <QColor>
#include <QPointer>
#include <QSize>

class NyBubbleWidget;
class NyButtonWidget;
class NyContactUser;
class NyContextualView;
class NyConvAction_menuList;
class NyConversation;
class NyPictureWidget;
class NySettableColumnWidget;
class NySettableLineWidget;
class NyTextWidget;

// The entry of one open conversation in the Actions page: its picture, a
// status ball and its title. While the entry is not the selected one, each
// new message shows below the title in a one-line bubble and the picture
// grows; any change of selection makes it compact again. Under the mouse it
// offers "+" (the conversation menu) and "x" (close). The title turns red
// while the partner is blocked.
class NyConversationItemWidget : public NyItemWidget
{
    Q_OBJECT
public:
    NyConversationItemWidget(NyConversation* conversation, QWidget* parent = nullptr);
    ~NyConversationItemWidget() override;

    NyConversation* getConversation() const { return conversation.data(); }
    QSize getPictureSize() const { return pictureSize; }
    NyTextWidget* getTitle() const { return title; }
    NyBubbleWidget* getBubble() const { return bubble; }
    NyPictureWidget* getStatusBall() const { return statusBall; }
    NyPictureWidget* getChatIcon() const { return chatIcon; }
    NyButtonWidget* getMoreButton() const { return moreButton; }
    NyButtonWidget* getCloseButton() const { return closeButton; }
    NyConvAction_menuList* getMenu() const { return menu; }
    NyContextualView* getPopup() const { return popup; }
    // The colour the title is painted in now.
    QColor titleColor() const;

    void setHighlight(bool on) override;
    void setSelected(bool on) override;

Q_SIGNALS:
    void conversationEntered(NyConversationItemWidget& item);
    void conversationLeft(NyConversationItemWidget& item);
    void conversationClicked(NyConversationItemWidget& item);
    void conversationClosed(NyConversationItemWidget& item);

public Q_SLOTS:
    void onConvPictureUpdated(const QString& path);
    void onConvTitleUpdated(const QString& text);
    void onConvMessageAdded(NyContactUser& author, const NySafeHtml& html, convMessageType type);
    void onConvStatusUpdated(Status status);
    void onButtonClosed(NyButtonWidget& button);
    void onMoreClick();
    virtual void onViewHidden(NyContextualView& view);
    void onContactUserBlocked(bool blocked);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void applyTitleColor();
    void resizePicture(const QSize& size);
    NyButtonWidget* makeButton(const QString& text);

    NyPictureWidget* picture;
    NyTextWidget* title;
    // Not owned: the conversation controller owns it.
    QPointer<NyConversation> conversation;
    QSize pictureSize = QSize(-1, -1);
    NySettableLineWidget* titleLine;
    NyButtonWidget* closeButton = nullptr;
    NyBubbleWidget* bubble;
    NySettableColumnWidget* column;
    // Transparent black: no override of the title colour.
    QColor textColor = QColor(0, 0, 0, 0);
    NyPictureWidget* statusBall;
    NyPictureWidget* chatIcon = nullptr;
    NyButtonWidget* moreButton = nullptr;
    NyConvAction_menuList* menu;
    NyContextualView* popup = nullptr;
};
