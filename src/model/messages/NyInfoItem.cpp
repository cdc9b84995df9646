#include "model/messages/NyInfoItem.h"

#include "look/NyMessageDocument.h"
#include "widgets/text/NyTextWidget.h"

NyInfoItem::NyInfoItem(const NySafeHtml& text, NyBaseModel* model)
    : NyTextRowItem(model)
{
    // The text has no colour of its own: it is painted in the information
    // colour of the theme shown, also after a theme change.
    textPart.setColor(NyTextWidget::softTextPseudoColor);
    textPart.setText(text, true);
}

NyInfoItem::~NyInfoItem() = default;

int NyInfoItem::heightForWidth(int width)
{
    if (width == measured)
        return itemHeight;
    documentWidth = width - 4;
    itemHeight = int(textDocument(true)->size().height());
    measured = width;
    return itemHeight;
}

void NyInfoItem::draw(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex&)
{
    textPart.drawDocument(painter, QPoint(option.rect.left() + 2, option.rect.top()), textDocument(false));
}
