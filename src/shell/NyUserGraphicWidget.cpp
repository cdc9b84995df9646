/*
 * A contact card bound to one NyUser. setUser moves the change-signal connections from the old
 * user to the new one and refreshes the photo, status ball, status text and login line. The nick
 * is drawn in paintEvent on the painted name plate, so nick and colour updates only repaint, while
 * status and status-message updates rebuild the status line first.
 */
#include "shell/NyUserGraphicWidget.h"

#include "app/NyGlobalController.h"
#include "core/NyLog.h"
#include "look/NyPainterController.h"
#include "look/NyStyle.h"
#include "model/NyUser.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/text/NyLabelWidget.h"

#include <QPainter>

NyUserGraphicWidget::NyUserGraphicWidget(NyUser* boundUser, QWidget* parent)
    : NyBaseContactWidget(parent, QStringLiteral("Unknown"), QStringLiteral("nyData/nyPictures/defaultOfflinePicture.png"))
{
    setUser(boundUser);
    // A status shown by its name ("Offline") is named in the language now.
    if (NyGlobalController::exists())
        connect(NyGlobalController::instance(), &NyGlobalController::languageChanged, this,
                &NyUserGraphicWidget::updateStatusText);
}

NyUserGraphicWidget::~NyUserGraphicWidget()
{
    if (user)
        disconnect(user, nullptr, this, nullptr);
}

NyUser* NyUserGraphicWidget::getUser() const
{
    return user.data();
}

void NyUserGraphicWidget::setUser(NyUser* newUser)
{
    NyLog::instance()->trace("NyUserGraphicWidget - setUser\n");
    // The old user's connections are dropped first, so its later updates cannot reach a card that
    // now shows someone else.
    if (user)
        disconnect(user, nullptr, this, nullptr);
    user = newUser;
    // A null user leaves the card's display as it was, with nothing connected.
    if (!newUser)
        return;

    photo->setPixmap(newUser->getPicture(), QSize(0, 0), false);
    resizePicture();

    connect(newUser, &NyUser::userNickUpdate, this, &NyUserGraphicWidget::onUserNickUpdate);
    connect(newUser, &NyUser::userStatusUpdate, this, &NyUserGraphicWidget::onUserStatusUpdate);
    connect(newUser, &NyUser::userStatusStringUpdate, this, &NyUserGraphicWidget::onUserStatusStringUpdate);
    connect(newUser, &NyUser::userPictureUpdate, this, &NyBaseContactWidget::onPictureUpdate);
    connect(newUser, &NyUser::userColorUpdate, this, &NyUserGraphicWidget::onUserColorUpdate);

    if (closeButton)
        closeButton->hide();
    // state is what paintEvent hands to the name plate; binding a user resets it to 0.
    state = 0;

    updateStatusBall();
    updateSubtitleVisibility();
    update();
}

// Status 6 hides the whole status line. Any other status shows it with the
// ball in the status colour; the ball is painted again whenever its size or
// its colour changes.
void NyUserGraphicWidget::updateStatusBall()
{
    if (!user)
        return;
    const Status status = user->getStatus();
    if (status == NoStatus) {
        titleLabel->hide();
        return;
    }
    const int side = ballSide();
    const QColor colour = NyStyle::instance()->getStatusColor(status);
    // The ball pixmap is rebuilt only when its side or its colour differs: a change between two
    // statuses of the same colour keeps the old pixmap.
    if (statusBall->width() != side || statusBall->height() != side || colour != ballColor) {
        const QPixmap ball = NyPainterController::instance()->statusBallPixmap(QRectF(0, 0, side, side), colour);
        statusBall->setPixmap(ball, QSize(side, side), false);
        ballColor = colour;
    }
    updateStatusText();
    titleLabel->show();
}

void NyUserGraphicWidget::updateStatusText()
{
    if (!user)
        return;
    QString text = user->getStatusString(false);
    // An empty message falls back to the status name, and the languageChanged connection names it
    // again in the new language.
    if (text.isEmpty())
        text = user->getCurrentStatusName();
    titleLabel->setText(text);
}

void NyUserGraphicWidget::updateSubtitleVisibility()
{
    NyBaseContactWidget::updateSubtitleVisibility();
    // With no user or an empty login, the second line is hidden after the base class has set its
    // visibility.
    if (!user || user->getLogin().isEmpty())
        subtitleLabel->hide();
    else
        subtitleLabel->setText(user->getLogin());
}

void NyUserGraphicWidget::onUserNickUpdate(const QString&)
{
    update();
}

void NyUserGraphicWidget::onUserStatusUpdate(Status)
{
    updateStatusBall();
    // updateStatusBall returns before the text for NoStatus, so this call still refreshes the text
    // in that case.
    updateStatusText();
    update();
}

void NyUserGraphicWidget::onUserStatusStringUpdate(const QString&)
{
    updateStatusText();
    update();
}

void NyUserGraphicWidget::onUserColorUpdate(const QColor&)
{
    update();
}

void NyUserGraphicWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The double click is accepted so it does not go on to the parent.
    event->accept();
    Q_EMIT doubleClick();
}

void NyUserGraphicWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Without a user, the plate is drawn with an empty nick.
    NyPainterController::instance()->paintNamePlate(painter, QRect(0, 0, width() - 1, height() - 1),
                                                    user ? user->getNick() : QString(), photo->width(),
                                                    QColor(Qt::white), state);
}
