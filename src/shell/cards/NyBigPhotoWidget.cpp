/*
 * Builds a hover-panel card with a picture above a label. Both constructors create the label and
 * its line before buildCard makes the picture, frames it and lays out picture over label. The user
 * constructor also makes the status ball, which buildCard puts in front of the nick. The slots
 * refresh the ball, the nick and the picture in place. The user is held in a QPointer, so getUser
 * gives null once that object is gone.
 */
#include "shell/cards/NyBigPhotoWidget.h"

#include "core/NyLog.h"
#include "look/NyPainterController.h"
#include "core/pictures/NyPictureCheck.h"
#include "look/NyStyle.h"
#include "model/NyUser.h"
#include "widgets/boxes/NySettableLineWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/text/NyLabelWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// The 16 x 16 area the status ball pixmap is drawn in.
const QRectF ballRect(0, 0, 16, 16);

}

NyBigPhotoWidget::NyBigPhotoWidget(const QString& picturePath, const QString& labelText, QWidget* parent, QSize shownSize)
    : NySettableColumnWidget(parent)
    , label(new NyLabelWidget(labelText, this))
    , labelLine(new NySettableLineWidget(this))
    , size(shownSize)
{
    // No status icon exists in this constructor, so buildCard leaves the label's leading item
    // alone.
    buildCard(picturePath);
}

NyBigPhotoWidget::NyBigPhotoWidget(NyUser* shown, QWidget* parent, QSize shownSize)
    : NySettableColumnWidget(parent)
    , label(new NyLabelWidget(shown ? shown->getNick() : QString(), this))
    , user(shown)
    , labelLine(new NySettableLineWidget(this))
    , statusIcon(new NyPictureWidget(QString(), QSize(0, 0), this))
    , size(shownSize)
{
    // A null user gives an empty label, an Offline ball and an empty picture path; statusIcon
    // already exists from the initialiser list.
    setStatusBall(shown ? shown->getStatus() : Offline);
    buildCard(shown ? shown->getPicture() : QString());
}

NyBigPhotoWidget::~NyBigPhotoWidget()
{
    disconnect();
}

void NyBigPhotoWidget::buildCard(const QString& path)
{
    boxLayout()->setContentsMargins(10, 10, 10, 10);
    // Only 0 x 0 means the file's own size: QSize(0, 0) with a 120 x 80 file shows 120 x 80, while
    // QSize(64, 0) is used as given.
    const QSize shown = size.width() != 0 || size.height() != 0 ? size : NyPictureCheck::fileSize(path);
    picture = new NyPictureWidget(path, shown, this);
    // frame must follow the picture's creation because it reads picture->item.
    frame(shown.width(), shown.height());

    if (statusIcon) {
        // The ball takes the place of the label's leading space.
        label->removeItemAt(0);
        label->insertWidget(0, statusIcon, 0, Qt::Alignment());
        // The ball and the nick get 3-pixel margins and 2 pixels between them.
        label->boxLayout()->setContentsMargins(3, 3, 3, 3);
        label->boxLayout()->setSpacing(2);
    }
    labelLine->addWidget(label, 0, Qt::AlignCenter);
    addWidget(picture, 0, Qt::AlignCenter);
    addWidget(labelLine, 0, Qt::AlignCenter);
    // An empty label hides its whole line; onUserNickUpdate keeps this in step later.
    if (label->text->getText().isEmpty())
        labelLine->hide();
}

void NyBigPhotoWidget::frame(int width, int height)
{
    // The shadow comes from the item's height, not from the height argument. For a 120 x 80 item
    // the shadow is 13 and the widget becomes 122 x 95.
    const int shadow = picture->item.height() / 6;
    picture->setFramed(true);
    picture->setShadowHeight(shadow);
    picture->setSize(QSize(width + 2, height + shadow + 2), false);
}

void NyBigPhotoWidget::setStatusBall(Status status)
{
    // Cards built from a path have no status icon, so there is nothing to update.
    if (!statusIcon)
        return;
    const QPixmap ball =
        NyPainterController::instance()->statusBallPixmap(ballRect, NyStyle::instance()->getStatusColor(status));
    // The ball is redrawn on each call, in the style's colour for that status.
    statusIcon->setPixmap(ball, QSize(0, 0), false);
}

void NyBigPhotoWidget::onUserStatusUpdate(Status status)
{
    NyLog::instance()->trace("NyBigPhotoWidget - onUserStatusUpdate\n");
    setStatusBall(status);
    update();
}

void NyBigPhotoWidget::onUserNickUpdate(const QString& nick)
{
    NyLog::instance()->trace("NyBigPhotoWidget - onUserNickUpdate\n");
    label->setText(nick);
    labelLine->setVisible(!nick.isEmpty());
    update();
}

void NyBigPhotoWidget::onPictureUpdate(const QString& path)
{
    NyLog::instance()->trace("NyBigPhotoWidget - onPictureUpdate\n");
    // The frame and shadow are cleared first; frame then measures the newly set item and applies
    // them again.
    picture->setFramed(false);
    picture->setShadowHeight(0);
    picture->setPixmap(path, size, false);
    frame(picture->item.width(), picture->item.height());
    update();
}

// Presses and releases end here: the card sits over other widgets in the
// hover panel and must not click them.
void NyBigPhotoWidget::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void NyBigPhotoWidget::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void NyBigPhotoWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
}
