/*
 * Builds a message line: a top spacing, then a row holding the picture and a column with the
 * bubble. The row runs the other way for right-side lines. The constructor that takes a sender
 * gets colour and picture from NyKitServices::sender. Only when that reports a live object does it
 * keep the user and possibly follow the user's picture changes. onUserPictureUpdate shows each new
 * picture and drops all connections from the sender object once the picture is no longer a
 * default.
 */
#include "widgets/text/NyMessageWidget.h"

#include "look/NyKitServices.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/text/NyBubbleWidget.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

NyMessageWidget::NyMessageWidget(const NySafeHtml& html, const QColor& colour, const QString& picturePath,
                                 bool rightSide, int stretch, QWidget* parent)
    : NySettableColumnWidget(parent, QBoxLayout::TopToBottom)
    , text(html)
    , rightSide(rightSide)
{
    bubble = new NyBubbleWidget(html, colour, rightSide, 2, this);
    picture = new NyPictureWidget(picturePath, QSize(32, 32), this, true);
    build(stretch);
}

NyMessageWidget::NyMessageWidget(const NySafeHtml& html, NyUser* user, bool rightSide, int stretch, QWidget* parent,
                                 bool followPicture)
    : NySettableColumnWidget(parent, QBoxLayout::TopToBottom)
    , text(html)
    , rightSide(rightSide)
{
    const NyKitServices::Sender shown = NyKitServices::sender(user);
    bubble = new NyBubbleWidget(html, shown.colour, rightSide, 2, this);
    picture = new NyPictureWidget(shown.picture, QSize(32, 32), this, true);
    build(stretch);
    // With no sender object the line keeps the picture looked up and follows nothing.
    if (!shown.object)
        return;
    sender = user;
    senderObject = shown.object;
    if (followPicture)
        NyKitServices::followPicture(user, this);
}

// Transparent black is the colour the bubble treats as none and replaces with the style's default
// bubble colour.
NyMessageWidget::NyMessageWidget(const NySafeHtml& html, const QString& picturePath, bool rightSide, int stretch,
                                 QWidget* parent)
    : NyMessageWidget(html, QColor(0, 0, 0, 0), picturePath, rightSide, stretch, parent)
{
}

NyMessageWidget::~NyMessageWidget()
{
    disconnect();
}

void NyMessageWidget::build(int stretch)
{
    NySettableListWidget::addSpacing(5);
    row = new QHBoxLayout;
    // A right-side line runs from the right edge: picture, then bubble.
    row->setDirection(rightSide ? QBoxLayout::RightToLeft : QBoxLayout::LeftToRight);
    row->addSpacing(5);
    row->addWidget(picture, 0, Qt::AlignBottom);
    column = new QVBoxLayout;
    column->addSpacing(2);
    column->addWidget(bubble, 0, Qt::AlignBottom);
    // The bubble column has stretch 100 against the trailing stretch, so with stretch 100 the free
    // width splits evenly.
    row->addLayout(column, 100);
    row->addSpacing(5);
    row->addStretch(stretch);
    NySettableListWidget::addLayout(row, 0);
}

void NyMessageWidget::setText(const NySafeHtml& html, bool animated)
{
    bubble->setText(html, animated);
    update();
}

void NyMessageWidget::setPicture(const QString& path)
{
    picture->setPixmap(path, QSize(32, 32), true);
}

void NyMessageWidget::removeTopSpacing()
{
    // Item 0 is the 5-pixel spacing that build added first; it is replaced by a 1-pixel spacing.
    NySettableListWidget::removeItemAt(0);
    NySettableListWidget::insertSpacing(0, 1);
}

void NyMessageWidget::onUserPictureUpdate(const QString& path)
{
    if (!senderObject)
        return;
    setPicture(path);
    // A line follows its sender only while the picture is a status default:
    // the first real photo is where it stops.
    if (!NyKitServices::sender(sender).defaultPicture)
        disconnect(senderObject, nullptr, this, nullptr);
}
