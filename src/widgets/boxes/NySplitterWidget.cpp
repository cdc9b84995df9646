/*
 * Overrides createHandle so every handle the splitter makes is an unpainted handle in the
 * splitter's orientation.
 */
#include "widgets/boxes/NySplitterWidget.h"

#include "widgets/boxes/NySplitterHandleWidget.h"

NySplitterWidget::NySplitterWidget(Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent)
{
}

QSplitterHandle* NySplitterWidget::createHandle()
{
    return new NySplitterHandleWidget(orientation(), this);
}
