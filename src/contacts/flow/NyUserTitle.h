#pragma once

#include "core/NyTypes.h"
#include "widgets/boxes/NySettableLineWidget.h"

#include <QPointer>

class NyContactUser;
class NyPictureWidget;
class NyTextWidget;

// The bar that floats over the contact flow and names the contact at its
// centre: a chat icon for a room member, the nick and the status dot, on a
// dark translucent pill. It follows the contact's nick and status. Until a
// contact is set it paints nothing.
class NyUserTitle : public NySettableLineWidget
{
    Q_OBJECT
public:
    explicit NyUserTitle(QWidget* parent = nullptr);
    ~NyUserTitle() override;

    void setUser(NyContactUser* contact);

    NyContactUser* getUser() const;
    NyPictureWidget* getChatIcon() const { return chatIcon; }
    NyPictureWidget* getStatusIcon() const { return statusIcon; }
    NyTextWidget* getNickText() const { return nick; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private Q_SLOTS:
    void onUserNickUpdate(const QString& text);
    void onUserStatusUpdate(Status status);

private:
    void showStatus(Status status);

    // Not owned; a contact that goes away leaves the pointer null.
    QPointer<NyContactUser> contact;
    NyPictureWidget* chatIcon;
    NyPictureWidget* statusIcon;
    NyTextWidget* nick;
};
