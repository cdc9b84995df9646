/*
 * An empty paintEvent hides the grip while QSizeGrip keeps its dragging.
 */
#include "widgets/boxes/NySizeGripWidget.h"

NySizeGripWidget::NySizeGripWidget(QWidget* parent)
    : QSizeGrip(parent)
{
}

void NySizeGripWidget::paintEvent(QPaintEvent*)
{
}
