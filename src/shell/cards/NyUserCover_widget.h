#pragma once

#include "core/NyTypes.h"
#include "widgets/boxes/NySettableLineWidget.h"

#include <QPointer>
#include <QSize>

class NyPictureWidget;
class NySettableColumnWidget;
class NyTextWidget;
class NyUser;

// The lower half of the user pop-up: the person's picture fitted into
// 96 x 96 pixels, framed with a drop shadow, beside the nick, the status
// text with the status dot, and the login with the account's service icon.
// It follows the user's picture, nick and status while it exists.
class NyUserCover_widget : public NySettableLineWidget
{
    Q_OBJECT
public:
    NyUserCover_widget(NyUser* user, QWidget* parent = nullptr);
    ~NyUserCover_widget() override;

    // Shows the user's picture fitted into 96 x 96 pixels, with a frame and
    // a shadow of a sixth of its height.
    void fitPicture(bool fadeIn);

    // The size a picture of that size is shown at; 0 x 0 for no picture.
    static QSize fittedSize(QSize pictureSize);
    // The same fitting to another square of the given side, in whole-percent
    // steps until both sides fit (the contact flow's larger card uses it).
    static QSize fittedSize(QSize pictureSize, int side);

    NyPictureWidget* getPicture() const { return picture; }
    NyPictureWidget* getStatusIcon() const { return statusIcon; }
    NyPictureWidget* getServiceIcon() const { return serviceIcon; }
    NyTextWidget* getNickText() const { return nickText; }
    NyTextWidget* getStatusText() const { return statusText; }
    NyTextWidget* getLoginText() const { return loginText; }
    NySettableLineWidget* getStatusLine() const { return statusLine; }
    NySettableLineWidget* getLoginLine() const { return loginLine; }
    NySettableColumnWidget* getTextColumn() const { return textColumn; }

    static constexpr int fitSide = 96;

public Q_SLOTS:
    void onUpdateUser();

private:
    void showTexts();
    void showIcons();

    QPointer<NyUser> user;
    NySettableColumnWidget* textColumn;
    NySettableLineWidget* statusLine;
    NySettableLineWidget* loginLine;
    NyPictureWidget* picture;
    NyPictureWidget* statusIcon;
    NyPictureWidget* serviceIcon;
    NyTextWidget* nickText;
    NyTextWidget* statusText;
    NyTextWidget* loginText;
};
