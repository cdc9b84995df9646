#pragma once

#include "shell/NyDynamicInterface.h"
#include "shell/NyUserWidget.h"

#include <QPointer>

class NyBigPhotoWidget;
class NyContactUser;
class NyMenuList;
class NyUserPopUpWidget;
class QBoxLayout;

// A contact as a real widget row: status dot, nick and photo on one line
// (mode 0), or the photo beside the bold nick and a status line (mode 1),
// with the login between them (mode 2). The nick is red while the contact
// is blocked and green for ten seconds after a change; the status dot
// becomes a chat bubble while a conversation with the contact is open. The
// hover "+" opens the contact menu, and deleting the contact is confirmed
// inside the row. Used where a few contacts are shown among other widgets
// (the start-conversation form, the identity options preview).
class NyContactWidget : public NyUserWidget
{
    Q_OBJECT
public:
    NyContactWidget(NyContactUser* contact, QWidget* parent, bool noPopUp, NyDynamicInterface* dynamicInterface);
    ~NyContactWidget() override;

    void setFixedPhotoSize(QSize size);
    // -1 follows the identity's contact detail; takes effect at the next layout.
    void setDisplayMode(int mode);
    // Lays the row out again for a photo of size pixels a side (0: the
    // identity's photo size, or the fixed size when one is set).
    void updateLayout(int size);
    void setConversationIcon(int state);

    void updateTextColor() override;

    // Null once the contact is gone: it belongs to its account.
    NyContactUser* getContact() const;
    int getEffectiveMode() const { return effectiveMode; }
    // The contact menu the views hand the row (NyViewServices); null without one.
    NyMenuList* getUserMenu() const;
    NyTextWidget* getStatusText() const { return statusText; }
    NyTextWidget* getLoginText() const { return loginText; }
    QBoxLayout* getDetailColumn() const { return detailColumn; }
    NyUserPopUpWidget* getUserPopUp() const;

Q_SIGNALS:
    void contactClicked(NyContactWidget& row);
    void contactStatusUpdated(NyContactWidget& row);
    void contactSimpleClicked(NyContactWidget& row);

public Q_SLOTS:
    void onUserStatusUpdate(Status status) override;
    void onUserStatusStringUpdate(const QString& text);
    void onContactUserBlocked(bool blocked);
    void onDeleteClicked();
    void onConfirmDeleteClicked(uint answer) override;
    void onShowUserDetail(QObject& source, NyDynamicInterface& host);
    void onHideUserDetail(QObject& source, NyDynamicInterface& host);
    void onShowUserPhoto(QObject& source, NyDynamicInterface& host);
    void onHideUserPhoto(QObject& source, NyDynamicInterface& host);
    void onMoreClicked() override;
    void onContact_in_conversation();
    void onContact_notIn_conversation();

protected:
    void onClicked() override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QPointer<NyMenuList> userMenu;
    // The contact belongs to its account and may go first.
    QPointer<NyContactUser> contact;
    // The details live in the hover panel, which may take them down first.
    QPointer<NyUserPopUpWidget> userPopUp;
    QPointer<NyBigPhotoWidget> bigPhoto;
    QBoxLayout* detailColumn = nullptr;
    QBoxLayout* statusLine = nullptr;
    NyTextWidget* loginText = nullptr;
    NyTextWidget* statusText = nullptr;
    bool fixedPhotoSize = false;
    int displayMode = -1;
    int effectiveMode = 0;
    QPointer<NyDynamicInterface> dynamicInterface;
};
