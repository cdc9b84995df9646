#pragma once

#include "model/messages/NyTextRowItem.h"

class NySafeHtml;

// A system line of a conversation, such as a notice from the server: rich
// text across the whole row in the style's information colour of the theme
// shown, typed out like a message.
class NyInfoItem : public NyTextRowItem
{
    Q_OBJECT
public:
    NyInfoItem(const NySafeHtml& text, NyBaseModel* model);
    ~NyInfoItem() override;

    void draw(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) override;
    int heightForWidth(int width) override;
};
