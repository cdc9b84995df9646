/*
 * Paints nothing, so the handle is invisible while QSplitterHandle keeps dragging the splitter.
 */
#include "widgets/boxes/NySplitterHandleWidget.h"

NySplitterHandleWidget::NySplitterHandleWidget(Qt::Orientation orientation, QSplitter* splitter)
    : QSplitterHandle(orientation, splitter)
{
}

void NySplitterHandleWidget::paintEvent(QPaintEvent*)
{
}
