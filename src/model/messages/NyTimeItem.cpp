/*
 * A time stamp row. The constructor formats its time once, so the text never changes afterwards.
 * "h:mm" has no leading zero for the hour, as in 9:05.
 */
#include "model/messages/NyTimeItem.h"

#include "widgets/text/NyTextWidget.h"

QTime (*NyTimeItem::clock)() = &QTime::currentTime;

NyTimeItem::NyTimeItem(NyBaseModel* model, const QTime& time)
    : NyBaseItem(model)
    , textPart((time.isValid() ? time : clock()).toString(QStringLiteral("h:mm")), this, false)
{
    // Looked up at every paint: the row follows a theme change.
    textPart.setColor(NyTextWidget::softTextPseudoColor);
    textPart.setBold(true);
}

NyTimeItem::~NyTimeItem() = default;

void NyTimeItem::draw(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex&)
{
    textPart.draw(painter, option.rect, Qt::AlignCenter);
}

int NyTimeItem::heightForWidth(int)
{
    // Ignores the width: font height plus 2 pixels.
    const int height = textPart.fontHeight() + 2;
    if (height != itemHeight)
        itemHeight = height;
    return itemHeight;
}
