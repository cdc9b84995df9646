#pragma once

#include "widgets/listmodel/NyBaseItem.h"
#include "widgets/listmodel/NyTextComponent.h"

#include <QTime>

// A centred, bold time stamp between the messages of a list: the time of
// day at which the row was made, as "h:mm", in the style's information
// colour of the theme shown.
class NyTimeItem : public NyBaseItem
{
    Q_OBJECT
public:
    // Shows that time of day, or the clock's time without one.
    explicit NyTimeItem(NyBaseModel* model, const QTime& time = QTime());
    ~NyTimeItem() override;

    void draw(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) override;
    int heightForWidth(int width) override;

    const NyTextComponent& text() const { return textPart; }

    // Where time rows and the lists that add them read the time of day;
    // tests put a fixed clock here.
    static QTime (*clock)();

private:
    NyTextComponent textPart;
};
