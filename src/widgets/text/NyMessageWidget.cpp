#include "widgets/text/NyMessageWidget.h"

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
    NySettableListWidget::removeItemAt(0);
    NySettableListWidget::insertSpacing(0, 1);
}
