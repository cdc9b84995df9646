#include "widgets/hosts/NyDockWidget.h"

#include "widgets/boxes/NySettableLineWidget.h"

#include <QPainter>

NyDockWidget::NyDockWidget(QWidget* parent)
    : NySettableColumnWidget(parent)
    , row(new NySettableLineWidget(this))
{
    // The buttons go between the two spacings; the stretch keeps them left.
    row->addSpacing(5);
    row->addSpacing(5);
    row->addStretch(1);
    row->boxLayout()->setSpacing(3);
    NySettableListWidget::addWidget(row);
    NySettableListWidget::addSpacing(5);
}

void NyDockWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
}
