/*
 * Paints a room's nick header: the sender's nick in a dark pill at the left for side 1, otherwise
 * at the right, then a faint rule across the row's middle toward the other edge. The row's height
 * is fixed once, from the 7-point nick font.
 */
#include "chatrooms/NyUserName_item.h"

#include "look/NyPainterController.h"
#include "look/NyStyle.h"
#include "model/NyUser.h"

#include <QPainter>

NyUserName_item::NyUserName_item(NyUser* sender, int userSide, NyBaseModel* owner)
    : NyBaseItem(owner)
    , nick(sender ? sender->getNick() : QString(), this, false)
    , user(sender)
    , side(userSide)
{
    nick.setPointSize(7);
    // The 8 pixels over the font height leave room for the pill area's 2-pixel insets at top and
    // bottom.
    itemHeight = nick.fontHeight() + 8;
}

NyUserName_item::~NyUserName_item() = default;

// The font never changes: the height measured at construction holds.
int NyUserName_item::heightForWidth(int)
{
    return itemHeight;
}

void NyUserName_item::draw(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex&)
{
    const QRect& r = option.rect;
    const int x1 = r.left(), y1 = r.top(), x2 = r.right(), y2 = r.bottom();
    const QRect tagArea(QPoint(x1 + 3, y1 + 2), QPoint(x2 - 3, y2 - 2));
    const Qt::Alignment tagSide = side == 1 ? Qt::AlignLeft : Qt::AlignRight;
    const int d = NyPainterController::instance()->paintNameTag(*painter, nick.text(), tagArea, QColor(0, 0, 0, 150),
                                                               Qt::white, &nick.font, tagSide);
    QColor rule = NyStyle::instance()->borderColor;
    rule.setAlpha(200);
    const int y = y1 + (y2 - y1 + 1) / 2;
    // The rule leaves d plus 3 pixels free on the pill's side; a row from x 0 to 199 with side 1
    // and d 40 gets a rule from 43 to 196.
    const int from = side == 1 ? x1 + d + 3 : x1 + 3;
    const int to = side == 1 ? x2 - 3 : x2 - d - 3;
    // A row too narrow for pill and rule gets the pill alone.
    if (to < from)
        return;
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(rule);
    // Both corners share y, so the rule is one pixel high.
    painter->drawRect(QRect(QPoint(from, y), QPoint(to, y)));
    painter->restore();
}
