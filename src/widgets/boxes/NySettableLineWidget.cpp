/*
 * Passes the direction, left to right by default, on to the list box.
 */
#include "widgets/boxes/NySettableLineWidget.h"

NySettableLineWidget::NySettableLineWidget(QWidget* parent, QBoxLayout::Direction direction)
    : NySettableListWidget(direction, parent)
{
}
