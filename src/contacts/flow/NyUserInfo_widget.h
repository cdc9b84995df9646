#pragma once

#include "widgets/boxes/NySettableLineWidget.h"

#include <QPointer>
#include <QSize>
#include <QTimer>

class NyButtonWidget;
class NyContactUser;
class NyDisableWidget;
class NyParagraphWidget;
class NyPictureWidget;
class NySettableColumnWidget;
class NyTextWidget;
class NyUser_menuList;

// The panel under the contact flow that details one contact: its picture
// (a click opens the contact's menu), its nick (red while blocked), a chat
// icon for a room member, status and login with their icons, and the
// buttons "Send a message", "Add contact" (for a contact its account has
// not accepted yet) and "Block contact" or "Unblock contact". It redraws
// itself a moment after a change: 200 ms after it moves to another contact,
// 100 ms after a change of the contact or of its account, every change
// putting the redraw off again.
class NyUserInfo_widget : public NySettableLineWidget
{
    Q_OBJECT
public:
    NyUserInfo_widget(NyContactUser* contact, QWidget* parent = nullptr);
    ~NyUserInfo_widget() override;

    void setContactUser(NyContactUser* contact);
    // Words the buttons and the contact's lines again in the language now.
    void onLanguageChanged();

    // The size a picture of that size is shown at: fitted into 192 x 192 in
    // whole percent steps, so 500 x 500 comes out 192 x 190.
    static QSize fittedSize(QSize pictureSize);

    NyContactUser* getContact() const;
    NyPictureWidget* getPicture() const { return picture; }
    NyPictureWidget* getChatIcon() const { return chatIcon; }
    NyPictureWidget* getStatusIcon() const { return statusIcon; }
    NyPictureWidget* getServiceIcon() const { return serviceIcon; }
    NyTextWidget* getNickText() const { return nick; }
    NyParagraphWidget* getStatusText() const { return statusText; }
    NyParagraphWidget* getLoginText() const { return loginText; }
    NyButtonWidget* getSendButton() const { return sendButton; }
    NyButtonWidget* getAddButton() const { return addButton; }
    NyButtonWidget* getBlockButton() const { return blockButton; }
    NyButtonWidget* getCloseButton() const { return closeButton; }
    NyDisableWidget* getVeil() const { return veil; }
    NyUser_menuList* getMenu() const { return menu; }
    bool isRefreshPending() const { return refreshTimer.isActive(); }

    static constexpr int fitSide = 192;
    static constexpr int moveDelay = 200;
    static constexpr int updateDelay = 100;
    static constexpr int blockGuard = 500;

Q_SIGNALS:
    void closeInfo();

protected:
    void resizeEvent(QResizeEvent* event) override;

private Q_SLOTS:
    void onUpdateUser();
    void onSendMessage();
    void onBlockContact();
    void onAddContact();
    void onDeleteClicked();
    void onClose();
    void onRefresh();

private:
    // The nick's colour on the veil, for the contact's state and the theme.
    void colourNick();
    void updateInfo(bool fade);
    void updatePicture(bool fade);
    // The contact when it is still in the registry, else null: a contact
    // that left it may be on its way out and is not read.
    NyContactUser* registeredContact() const;
    bool isAccepted(const NyContactUser* shown) const;

    QPointer<NyContactUser> contact;
    // Created first, so that it lies beneath every other child.
    NyDisableWidget* veil;
    NySettableLineWidget* nickLine;
    NySettableLineWidget* statusLine;
    NySettableLineWidget* loginLine;
    NySettableColumnWidget* infoColumn;
    NySettableColumnWidget* buttonColumn;
    NyPictureWidget* picture;
    NyPictureWidget* chatIcon;
    NyPictureWidget* statusIcon;
    NyPictureWidget* serviceIcon;
    NyTextWidget* nick;
    NyParagraphWidget* statusText;
    NyParagraphWidget* loginText;
    NyButtonWidget* sendButton;
    NyButtonWidget* addButton;
    NyButtonWidget* blockButton;
    NyButtonWidget* closeButton;
    NyUser_menuList* menu = nullptr;
    QTimer refreshTimer;
    bool fadeNext = false;
    // What the block button offers since the last redraw: true for
    // "Unblock contact". A click acts only while the contact is still in
    // the state the button was drawn for.
    bool offersUnblock = false;
};
