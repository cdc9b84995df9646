#pragma once

#include "widgets/listmodel/NyBaseItem.h"
#include "widgets/listmodel/NyTextComponent.h"

class NyUser;

// The nick header of a room's messages: a small dark pill with the sender's
// nick on the sender's side, and a thin rule from the pill to the other
// side. The nick is copied when the row is made, as plain text.
class NyUserName_item : public NyBaseItem
{
    Q_OBJECT
public:
    // side 1 puts the pill at the left, any other side at the right.
    NyUserName_item(NyUser* user, int side, NyBaseModel* model);
    ~NyUserName_item() override;

    void draw(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) override;
    int heightForWidth(int width) override;

    QString getNick() const { return nick.text(); }
    int getSide() const { return side; }
    NyUser* getUser() const { return user; }

private:
    NyTextComponent nick;
    NyUser* user;
    int side;
};
