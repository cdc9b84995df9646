/*
 * Builds a menu line on the item's main line in a fixed order: a check box if asked for, a
 * picture, a text that takes the stretch, and a right-aligned arrow. The picture is capped to an
 * icon box whose size later pictures reuse. Widgets added afterwards are inserted before the last
 * entry. The text and arrow turn white when the item is selected, or highlighted with its
 * background enabled.
 */
#include "widgets/controls/NyStandardItemWidget.h"

#include "core/NyLog.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QCheckBox>

namespace {

const int iconLimit = 16;

}

NyStandardItemWidget::NyStandardItemWidget(const QString& label, const QString& picturePath, bool withCheckBox,
                                           QWidget* parent)
    : NyItemWidget(parent)
{
    NyLog::instance()->trace("NyStandardItemWidget - ctor");
    text = new NyTextWidget(label, this, QSizePolicy(), Qt::AlignLeft | Qt::AlignVCenter);
    picture = new NyPictureWidget(picturePath, QSize(0, 0), this, true);
    arrow = new NyTextWidget(">", this, QSizePolicy(), Qt::AlignLeft | Qt::AlignVCenter);
    // Example: a 32 × 24 picture exceeds 16, so it gets a 16 × 16 box and scales to 16 × 12 inside
    // a 16 × 16 widget. A 12 × 12 picture keeps its own size.
    if (picture->width() > iconLimit || picture->height() > iconLimit)
        picture->setSize(QSize(iconLimit, iconLimit), false);
    // The size chosen here is stored, and setPicture and setPixmap reuse it.
    pictureSize = picture->size();
    arrow->setBold(true);
    if (withCheckBox)
        checkBox = new QCheckBox(this);

    if (checkBox)
        NyItemWidget::addWidget(checkBox, 0, Qt::AlignLeft);
    NyItemWidget::addWidget(picture, 0, Qt::AlignLeft);
    NyItemWidget::addWidget(text, 1, Qt::AlignLeft);
    NyItemWidget::addWidget(arrow, 0, Qt::AlignRight);

    // A hidden picture is still built, so setPicture can show it later.
    if (picturePath.isEmpty())
        picture->hide();
    if (label.isEmpty())
        text->hide();
    arrow->hide();
}

NyStandardItemWidget::~NyStandardItemWidget()
{
    NyLog::instance()->trace("NyStandardItemWidget - ~NyStandardItemWidget\n");
    // The hosted page is deleted while this class's members still exist.
    clearItem();
}

void NyStandardItemWidget::setText(const QString& label)
{
    text->setText(label);
}

void NyStandardItemWidget::setArrowVisible(bool on)
{
    if (on == arrowVisible)
        return;
    arrow->setVisible(on);
    arrowVisible = on;
}

void NyStandardItemWidget::setArrowText(const QString& label)
{
    // Text set while the arrow is hidden is dropped, not stored.
    if (arrowVisible)
        arrow->setText(label);
}

void NyStandardItemWidget::setPicture(const QString& path)
{
    if (path.isEmpty()) {
        picture->hide();
        return;
    }
    picture->setPixmap(path, pictureSize, false);
    picture->show();
}

void NyStandardItemWidget::setPixmap(const QPixmap& pixmap)
{
    picture->setPixmap(pixmap, pictureSize, false);
    picture->show();
}

void NyStandardItemWidget::setPictureSize(const QSize& size)
{
    pictureSize = size;
    picture->setSize(size, false);
    update();
}

void NyStandardItemWidget::addWidget(QWidget* widget, int stretch, Qt::Alignment alignment)
{
    // Inserting at count() - 1 puts the widget just before the last entry, the arrow; after
    // picture and text that index is 2. The stretch is scaled by 100, so an added widget with
    // stretch 1 takes nearly all spare room from the text's stretch of 1.
    NyItemWidget::insertWidget(uint(qMax(0, count() - 1)), widget, stretch * 100, alignment);
}

void NyStandardItemWidget::updateTextColors()
{
    NyItemWidget::updateTextColors();
    // Registered texts keep the base colour. This item's own text and arrow go white when
    // selected, or when highlighted with the background enabled.
    const bool light = selected || (highlighted && backgroundEnabled);
    const QColor colour = light ? QColor(Qt::white) : QColor(Qt::black);
    text->setColor(colour);
    arrow->setColor(colour);
}

void NyStandardItemWidget::setHighlight(bool on)
{
    NyItemWidget::setHighlight(on);
    updateTextColors();
    update();
}

void NyStandardItemWidget::setSelected(bool on)
{
    selected = on;
    updateTextColors();
    update();
    // Selection also bolds the text, after which the colours are set again.
    text->setBold(on);
    updateTextColors();
}

void NyStandardItemWidget::enterEvent(QEnterEvent* event)
{
    NyItemWidget::enterEvent(event);
}

void NyStandardItemWidget::leaveEvent(QEvent* event)
{
    NyItemWidget::leaveEvent(event);
    updateTextColors();
}
