/*
 * Passes the direction, top to bottom by default, on to the list box.
 */
#include "widgets/boxes/NySettableColumnWidget.h"

NySettableColumnWidget::NySettableColumnWidget(QWidget* parent, QBoxLayout::Direction direction)
    : NySettableListWidget(direction, parent)
{
}
