#include "widgets/boxes/NySettableDynamicWidget.h"

#include "widgets/boxes/NySmartFrame_widget.h"

NySettableDynamicWidget::NySettableDynamicWidget(QWidget* parent)
    : QWidget(parent)
    , frame(new NySmartFrame_widget(this, 0, -1))
{
}

NySettableDynamicWidget::~NySettableDynamicWidget()
{
    NySettableDynamicWidget::clear();
    delete frame;
    frame = nullptr;
}

int NySettableDynamicWidget::count() const
{
    return frame->count();
}

void NySettableDynamicWidget::addWidget(QWidget* widget, int stretch, Qt::Alignment alignment)
{
    // A flow has no stretch and no alignment: the widget goes to the end.
    Q_UNUSED(stretch);
    Q_UNUSED(alignment);
    if (!widget)
        return;
    frame->addWidget(widget);
    widgets.append(widget);
}

void NySettableDynamicWidget::insertWidget(unsigned int index, QWidget* widget, int stretch, Qt::Alignment alignment)
{
    // A flow keeps the order of addition; nothing is inserted.
    Q_UNUSED(index);
    Q_UNUSED(widget);
    Q_UNUSED(stretch);
    Q_UNUSED(alignment);
}

void NySettableDynamicWidget::removeWidget(QWidget* widget)
{
    const int index = int(widgets.indexOf(widget));
    if (index >= 0)
        removeWidgetAt(index);
}

void NySettableDynamicWidget::removeWidgetAt(int index)
{
    if (index < 0 || index >= widgets.size())
        return;
    frame->removeWidget(widgets.at(index));
    widgets.remove(index);
}

void NySettableDynamicWidget::removeItemAt(int index)
{
    // The widget stays a child of the box, neither hidden nor deleted.
    if (QLayoutItem* item = frame->takeAt(index)) {
        delete item;
        frame->invalidate();
    }
}

void NySettableDynamicWidget::clear()
{
    for (QWidget* widget : std::as_const(widgets))
        frame->removeWidget(widget);
    widgets.clear();
}
