/*
 * A scroll bar, vertical by default or in a given orientation, that reports showing and hiding
 * through scrollBarShown and scrollBarHidden.
 */
#include "widgets/hosts/NyScrollBarWidget.h"

NyScrollBarWidget::NyScrollBarWidget(QWidget* parent)
    : QScrollBar(Qt::Vertical, parent)
{
}

NyScrollBarWidget::NyScrollBarWidget(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent)
{
}

void NyScrollBarWidget::showEvent(QShowEvent*)
{
    Q_EMIT scrollBarShown();
}

void NyScrollBarWidget::hideEvent(QHideEvent*)
{
    Q_EMIT scrollBarHidden();
}
