/*
 * A compact contact row with a status dot, a bold nick and a 16 by 16 photo that follows the
 * user's nick, status and picture signals. Each change flashes the nick green for ten seconds
 * through a single-shot timer. updateTextColor chooses the nick colour from, in order, the
 * override, highlight or selection, the flash and default black. Unless noMoreButton is set,
 * hovering adds a "+" button that opens a contextual view, and leaving removes it. A click emits
 * userClicked, and the confirm page's answer decides userDeleted.
 */
#include "shell/NyUserWidget.h"

#include "core/NyLog.h"
#include "look/NyStyle.h"
#include "model/NyUser.h"
#include "shell/NyConfirmItemList.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/text/NyTextWidget.h"

#include <QMouseEvent>

namespace {
const QColor changeColor(0, 200, 0, 255);
const int changeFlashTime = 10000;
}

NyUserWidget::NyUserWidget(NyUser* shownUser, QWidget* parent)
    : NyItemWidget(parent)
    , photo(new NyPictureWidget(shownUser->getPicture(), QSize(16, 16), this))
    , nickText(new NyTextWidget(shownUser->getNick(), this, QSizePolicy(), Qt::AlignLeft | Qt::AlignVCenter))
    , user(shownUser)
    , statusDot(new NyPictureWidget(NyStyle::instance()->getSmallStatusIcon(shownUser->getStatus()), QSize(0, 0), this))
    , confirmPage(new NyConfirmItemList(this, QStringLiteral("1onConfirmDeleteClicked(unsigned int)"),
                                        tr("Are you sure ?"), QString()))
{
    nickText->setBold(true);
    // The timer is single-shot, so each flash ends with one onResetTempColor call.
    flashTimer.setSingleShot(true);
    connect(&flashTimer, &QTimer::timeout, this, &NyUserWidget::onResetTempColor);

    // The nick's stretch of 10 keeps the dot at the left and pushes the photo to the right edge.
    addWidget(statusDot, 0, Qt::Alignment());
    addWidget(nickText, 10, Qt::AlignLeft);
    addWidget(photo, 0, Qt::AlignRight);
    mainLine()->boxLayout()->setContentsMargins(2, 2, 2, 2);
    mainLine()->boxLayout()->setSpacing(4);
    setStatusIcon(user->getStatus());
    setPhotoSize(16, 16);
    updateTextColor();

    connect(user, &NyUser::userNickUpdate, this, &NyUserWidget::onUserNickUpdate);
    connect(user, &NyUser::userStatusUpdate, this, &NyUserWidget::onUserStatusUpdate);
    connect(user, &NyUser::userPictureUpdate, this, &NyUserWidget::onPictureUpdate);
}

NyUserWidget::~NyUserWidget()
{
    // The user may already be gone; Qt drops the connections from it.
    disconnect();
    if (menuView) {
        menuView->disconnect(this);
        menuView->deleteLater();
        menuView = nullptr;
    }
    // The confirm page is owned by the row and deleted with it.
    delete confirmPage;
}

void NyUserWidget::setPhotoSize(int width, int height)
{
    photoSize = QSize(width, height);
    photo->setSize(photoSize, false);
}

void NyUserWidget::setStatusIcon(Status status)
{
    const QPixmap& dot = NyStyle::instance()->getSmallStatusIcon(status);
    statusDot->setPixmap(dot, dot.size(), false);
}

void NyUserWidget::flashTextColor(const QColor& colour, int milliseconds)
{
    // A running flash is not prolonged.
    if (isSet(flashColor) || noFlash)
        return;
    flashColor = colour;
    updateTextColor();
    flashTimer.start(milliseconds);
}

void NyUserWidget::onResetTempColor()
{
    flashColor = QColor(0, 0, 0, 0);
    updateTextColor();
    update();
}

void NyUserWidget::updateTextColor()
{
    QColor colour = Qt::black;
    // The override comes first, then the item colour while highlighted or selected, then a running
    // flash. A selected row whose user changes nick stays in the item colour and turns green only
    // if it is deselected before the ten seconds end.
    if (isSet(overrideColor))
        colour = overrideColor;
    else if (highlighted || selected)
        colour = NyStyle::instance()->getItemTextColor();
    else if (isSet(flashColor))
        colour = flashColor;
    nickText->setColor(colour);
}

void NyUserWidget::setNoDelete(bool on)
{
    noDelete = on;
}

void NyUserWidget::setHighlight(bool on)
{
    // The base state is set first so that updateTextColor reads the new value.
    NyItemWidget::setHighlight(on);
    updateTextColor();
}

void NyUserWidget::setSelected(bool on)
{
    NyItemWidget::setSelected(on);
    updateTextColor();
}

void NyUserWidget::flashChange()
{
    flashTextColor(changeColor, changeFlashTime);
    update();
}

void NyUserWidget::onUserNickUpdate(const QString& nick)
{
    nickText->setText(nick);
    flashChange();
}

void NyUserWidget::onUserStatusUpdate(Status status)
{
    setStatusIcon(status);
    flashChange();
}

void NyUserWidget::onPictureUpdate(const QString& path)
{
    photo->setPixmap(path, photoSize, false);
    flashChange();
}

void NyUserWidget::onConfirmDeleteClicked(uint answer)
{
    // Only answer 0 deletes the user; every answer closes the page.
    if (answer == 0)
        Q_EMIT userDeleted(*this);
    closePage();
}

void NyUserWidget::onMoreClicked()
{
    // Only one contextual view is open at a time; a click while it is open does nothing.
    if (menuView)
        return;
    menuView = new NyContextualView(this);
    menuView->setMaximumWidth(200);
}

void NyUserWidget::onViewHidden(NyContextualView& view)
{
    view.disconnect(this);
    view.deleteLater();
    // Any hidden view is deleted, but the pointer is cleared only when that view is the current
    // one.
    if (&view == menuView)
        menuView = nullptr;
}

void NyUserWidget::onClicked()
{
    Q_EMIT userClicked(*this);
}

void NyUserWidget::enterEvent(QEnterEvent* event)
{
    NyItemWidget::enterEvent(event);
    updateTextColor();
    Q_EMIT userEntered(*this);
    if (!noMoreButton && !moreButton) {
        moreButton = new NyButtonWidget(tr("+"));
        if (moreButton->textWidget)
            moreButton->textWidget->setBold(true);
        connect(moreButton, &NyButtonWidget::buttonClicked, this, &NyUserWidget::onMoreClicked);
        // When moreButtonIndex is 0, the button goes before the last widget. With only the
        // constructor's dot, nick and photo, a count of 3 gives index 2, between nick and photo.
        // qMax keeps an empty line at index 0.
        const int index = moreButtonIndex != 0 ? moreButtonIndex : mainLine()->count() - 1;
        insertWidget(unsigned(qMax(0, index)), moreButton, 0, Qt::AlignLeft);
    }
    update();
}

void NyUserWidget::leaveEvent(QEvent* event)
{
    NyItemWidget::leaveEvent(event);
    updateTextColor();
    Q_EMIT userLeft(*this);
    if (moreButton) {
        // Taken first: hiding a button under the pointer sends this row a
        // leave event at once, which must find no button left to drop.
        NyButtonWidget* button = moreButton;
        moreButton = nullptr;
        removeWidget(button);
        button->disconnect(this);
        button->hide();
        button->deleteLater();
    }
    update();
}

void NyUserWidget::mouseReleaseEvent(QMouseEvent* event)
{
    NyItemWidget::mouseReleaseEvent(event);
    // Any release over the row counts as a click, after the base class has handled the event.
    onClicked();
}
