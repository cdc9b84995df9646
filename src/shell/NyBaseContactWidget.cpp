/*
 * Builds a header card from a framed photo and two indented text lines, then derives every size
 * from the card's height. resizeEvent drives the updates: a change of height resizes and moves the
 * photo, rebuilds the status ball and shows or hides the subtitle, and every resize resets the
 * spacings and the close button's place. Entering the card creates the close button and leaving it
 * deletes it, so the button exists only during a hover. Press and release move state between 0, 1
 * and 2, and a release emits backClick.
 */
#include "shell/NyBaseContactWidget.h"

#include "core/NyLog.h"
#include "look/NyPainterController.h"
#include "look/NyStyle.h"
#include "shell/NyQuickViewController.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/text/NyLabelWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QResizeEvent>
#include <QSpacerItem>

// The photo starts at 0x0 and is a child of the card outside any layout; resizeEvent later gives
// it its size and position.
NyBaseContactWidget::NyBaseContactWidget(QWidget* parent, const QString& title, const QString& picturePath)
    : NySettableColumnWidget(parent, QBoxLayout::TopToBottom)
    , photo(new NyPictureWidget(picturePath, QSize(0, 0), this))
    , firstLine(new QHBoxLayout)
    , secondLine(new QHBoxLayout)
    , titleLabel(new NyLabelWidget(QString()))
    , subtitleLabel(new NyLabelWidget(QString()))
    , statusBall(new NyPictureWidget(QString(), QSize(16, 16)))
{
    NyLog::instance()->trace("NyBaseContactWidget - ctor %s\n", qPrintable(title));
    photo->setFramed(true);
    setMinimumHeight(55);
    setMaximumHeight(80);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    subtitleLabel->hide();

    // The status line: 10 pixels, the label's own 5, the text and the ball,
    // 2 pixels apart; the label's trailing spacing goes.
    titleLabel->insertSpacing(0, 10);
    titleLabel->removeItemAt(3);
    titleLabel->boxLayout()->setSpacing(2);
    titleLabel->addWidget(statusBall, 0);
    subtitleLabel->insertSpacing(0, 10);

    // The lines start 13 pixels before the photo's right edge, so the text overlaps the photo;
    // e.g. a photo at x 8 and 59 wide gives 54. Here the photo is still 0 wide, which is why
    // updateLayoutMetrics computes this again.
    const int indent = photo->x() + photo->width() - 13;
    firstLine->addSpacing(indent);
    firstLine->addWidget(titleLabel, 0, Qt::AlignLeft);
    secondLine->addSpacing(indent);
    secondLine->addWidget(subtitleLabel, 0, Qt::AlignLeft);

    // A placeholder first item: setLeadingSpacing later swaps it for the height-derived top
    // spacing.
    addSpacing(0);
    addLayout(firstLine);
    addLayout(secondLine);
    addStretch(10);

    // The photo overlaps the text lines, so it is raised to draw above them.
    photo->raise();
    updateLayoutMetrics();
}

NyBaseContactWidget::~NyBaseContactWidget()
{
    NyLog::instance()->trace("NyBaseContactWidget - dtor\n");
    disconnect();
}

void NyBaseContactWidget::setCloseButtonDisabled(bool disabled)
{
    NyLog::instance()->trace("%s - setCloseButtonDisabled %d\n", metaObject()->className(), int(disabled));
    closeButtonDisabled = disabled;
    // A button shown before it was disabled would otherwise outlive the hover.
    if (disabled && closeButton) {
        NyButtonWidget* button = closeButton;
        closeButton = nullptr;
        button->hide();
        button->deleteLater();
    }
}

void NyBaseContactWidget::setInteractive(bool on)
{
    interactive = on;
    titleLabel->expandable = on;
    photo->clickable = on;
}

void NyBaseContactWidget::resizePicture()
{
    const int h = height();
    // The photo takes about 73% of the height: at 80, 80-13 is 67 and 67-8 gives 59; at 55, 55-9
    // is 46 and 46-5 gives 41.
    const int s = (h - h / 6) - (h - h / 6) / 8;
    photo->setSize(QSize(s, s), false);
}

int NyBaseContactWidget::ballSide() const
{
    // A fifth of the height with a floor of 15: 16 at 80, 15 at 55.
    return qMax(height() / 5, 15);
}

void NyBaseContactWidget::updateStatusBall()
{
    const int side = ballSide();
    // The pixmap is rebuilt only when the side changes. It is always drawn in the Offline colour.
    if (statusBall->width() == side)
        return;
    const QPixmap ball = NyPainterController::instance()->statusBallPixmap(
        QRectF(0, 0, side, side), NyStyle::instance()->getStatusColor(Offline));
    statusBall->setPixmap(ball, QSize(side, side), false);
}

void NyBaseContactWidget::updateSubtitleVisibility()
{
    // Since the height is capped at 80, the subtitle shows only when the card is at its full
    // height.
    subtitleLabel->setVisible(height() >= 80);
}

// Replaces the first item of a line by a spacing of that size, unless it
// already is one.
void NyBaseContactWidget::setLeadingSpacing(QBoxLayout* line, int size)
{
    if (QLayoutItem* first = line->itemAt(0)) {
        QSpacerItem* spacer = first->spacerItem();
        // A spacing in a horizontal line has its size as width, so wanted is (size, 0) there and
        // (0, size) in the vertical box.
        const QSize wanted = line->direction() == QBoxLayout::TopToBottom ? QSize(0, size) : QSize(size, 0);
        if (spacer && spacer->sizeHint() == wanted)
            return;
        // A first item that is not a spacing, or a spacing of another size, is removed and deleted
        // before the new spacing goes in.
        delete line->takeAt(0);
    }
    line->insertSpacing(0, size);
}

void NyBaseContactWidget::updateLayoutMetrics()
{
    // While the height stays within its 80-pixel cap, m is 80, giving a top spacing of 26, a text
    // size of 8 and label margins of 2.
    const int m = qMax(height(), 80);
    setLeadingSpacing(box, m / 3);
    for (NyLabelWidget* label : { titleLabel, subtitleLabel }) {
        label->text->setSize(m / 10);
        const int margin = m / 40;
        label->boxLayout()->setContentsMargins(margin, margin, margin, margin);
    }
    const int indent = photo->x() + photo->width() - 13;
    setLeadingSpacing(firstLine, indent);
    setLeadingSpacing(secondLine, indent);
}

void NyBaseContactWidget::resizeEvent(QResizeEvent* event)
{
    NySettableColumnWidget::resizeEvent(event);
    const int h = height();
    // The photo, ball and subtitle depend on height alone, so a change of width alone leaves them
    // as they are.
    if (event->oldSize().height() != h) {
        resizePicture();
        // The photo sits a tenth of the height in from the top-left corner, at (8, 8) for a height
        // of 80.
        photo->move(h / 10, h / 10);
        updateStatusBall();
        updateSubtitleVisibility();
    }
    // The indent follows the photo's new size and the close button follows the width, so both run
    // on every resize.
    updateLayoutMetrics();
    placeCloseButton();
}

void NyBaseContactWidget::placeCloseButton()
{
    if (closeButton)
        closeButton->move(width() - closeButton->width() - 5, 5);
}

void NyBaseContactWidget::enterEvent(QEnterEvent*)
{
    // The button is created lazily, once per hover, and is positioned only after it is shown.
    if (!closeButtonDisabled && !closeButton) {
        closeButton = new NyButtonWidget(QStringLiteral("x"), this, QString());
        closeButton->textWidget->setBold(true);
        closeButton->show();
        placeCloseButton();
        connect(closeButton, &NyButtonWidget::buttonClicked, this, &NyBaseContactWidget::onCloseClick);
    }
    // Hover is entered only from the normal look, so a card that is still pressed keeps its
    // pressed look.
    if (interactive && state == 0)
        state = 2;
    hovered = true;
    Q_EMIT widgetEntered();
    update();
}

void NyBaseContactWidget::leaveEvent(QEvent*)
{
    if (!closeButtonDisabled && closeButton) {
        // Taken first: hiding a button under the pointer sends this card a
        // leave event at once, which must find no button left to drop.
        NyButtonWidget* button = closeButton;
        closeButton = nullptr;
        button->hide();
        button->deleteLater();
    }
    if (interactive && state == 2)
        state = 0;
    // widgetLeft is emitted while hovered is still true.
    Q_EMIT widgetLeft();
    hovered = false;
    update();
}

void NyBaseContactWidget::mousePressEvent(QMouseEvent* event)
{
    // Accepting the event keeps the press from reaching the parent widget.
    event->accept();
    if (interactive)
        state = 1;
    update();
}

void NyBaseContactWidget::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // A release with the pointer outside the card, or on a card that is not interactive, returns
    // to the normal look.
    state = hovered && interactive ? 2 : 0;
    // A listener may take the card down (a log-out that rebuilds the view).
    QPointer<NyBaseContactWidget> self(this);
    Q_EMIT backClick();
    // The quick-view controller is used only if it already exists, so a click never creates it.
    if (NyQuickViewController::exists())
        NyQuickViewController::instance()->hideOtherQuickViews(nullptr);
    if (self)
        update();
}

// Left empty, so the card draws nothing of its own behind its children.
void NyBaseContactWidget::paintEvent(QPaintEvent*)
{
}

void NyBaseContactWidget::onPictureUpdate(const QString& path)
{
    // The pixmap is loaded with no size; resizePicture then applies the height-derived size.
    photo->setPixmap(path, QSize(0, 0), true);
    resizePicture();
}

void NyBaseContactWidget::onCloseClick()
{
    // Relays the hover button's click as the card's closeClick signal.
    Q_EMIT closeClick();
}

void NyBaseContactWidget::onUpdateGraphic()
{
    update();
}
