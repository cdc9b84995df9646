#include "model/messages/NyInfoItem.h"

#include "look/NyMessageDocument.h"
#include "look/NyStyle.h"

NyInfoItem::NyInfoItem(const NySafeHtml& text, NyBaseModel* model)
    : NyTextRowItem(model)
{
    textPart.setText(text.inColour(NyStyle::instance()->softTextColor), true);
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
