#include "widgets/boxes/NySeparatorWidget.h"

#include "look/NyStyle.h"

#include <QPainter>

NySeparatorWidget::NySeparatorWidget(QWidget* parent, bool horizontal)
    : QWidget(parent)
    , horizontal(horizontal)
{
    if (horizontal)
        setFixedHeight(1);
    else
        setFixedWidth(1);
    // The hint repeats the long side the widget has; before any box has
    // given it one, that would be Qt's default size of a new widget (640 px
    // for one made without parent), which would stretch whatever holds it.
    resize(horizontal ? QSize(0, 1) : QSize(1, 0));
}

// Only the thin side is asked for: the long side is whatever the box gives.
QSize NySeparatorWidget::sizeHint() const
{
    return horizontal ? QSize(width(), 1) : QSize(1, height());
}

void NySeparatorWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    QColor colour = NyStyle::instance()->borderColor;
    colour.setAlpha(200);
    painter.fillRect(rect(), colour);
}
