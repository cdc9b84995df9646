#pragma once

#include "core/NyTypes.h"
#include "widgets/controls/NyItemWidget.h"

#include <QColor>
#include <QSize>
#include <QTimer>

class NyButtonWidget;
class NyConfirmItemList;
class NyContextualView;
class NyPictureWidget;
class NyTextWidget;
class NyUser;

// The one-line row lists show for a person: status dot, bold nick and a
// small photo. It follows the user's nick, status and picture and marks each
// change by showing the nick in green for ten seconds. While hovered it
// shows a "+" button that opens the row's pop-up menu.
class NyUserWidget : public NyItemWidget
{
    Q_OBJECT
public:
    NyUserWidget(NyUser* user, QWidget* parent = nullptr);
    ~NyUserWidget() override;

    void setPhotoSize(int width, int height);
    void setStatusIcon(Status status);
    void flashTextColor(const QColor& colour, int milliseconds);
    virtual void updateTextColor();
    virtual void setNoDelete(bool on);

    void setHighlight(bool on) override;
    void setSelected(bool on) override;

    NyPictureWidget* photo;
    NyTextWidget* nickText;
    NyUser* user;
    NyPictureWidget* statusDot;
    QSize photoSize = QSize(16, 16);
    NyButtonWidget* moreButton = nullptr;
    bool noMoreButton = false;
    bool noDelete = false;
    QColor flashColor = QColor(0, 0, 0, 0);
    NyConfirmItemList* confirmPage;
    NyContextualView* menuView = nullptr;
    int moreButtonIndex = 0;
    QColor overrideColor = QColor(0, 0, 0, 0);
    bool noFlash = false;

Q_SIGNALS:
    void userEntered(NyUserWidget& row);
    void userLeft(NyUserWidget& row);
    void userClicked(NyUserWidget& row);
    void userDeleted(NyUserWidget& row);

public Q_SLOTS:
    virtual void onUserNickUpdate(const QString& nick);
    virtual void onUserStatusUpdate(Status status);
    virtual void onPictureUpdate(const QString& path);
    void onResetTempColor();
    virtual void onConfirmDeleteClicked(uint answer);
    virtual void onMoreClicked();
    virtual void onViewHidden(NyContextualView& view);

protected:
    virtual void onClicked();
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    static bool isSet(const QColor& colour) { return colour != QColor(0, 0, 0, 0); }
    void flashChange();

    QTimer flashTimer;
};
