/*
 * Fills a box layout from outside while tracking the widgets and sub-layouts given to it. Every
 * add calls this class's own insert at the box's current count. An insert past the end turns into
 * that add, so an index too large, or a negative one cast to unsigned, appends. Removal by widget
 * or by tracked index takes the widget out of the box without deleting it.
 */
#include "widgets/boxes/NySettableListWidget.h"

#include <QLayoutItem>

NySettableListWidget::NySettableListWidget(QBoxLayout::Direction direction, QWidget* parent)
    : QWidget(parent)
    , box(new QBoxLayout(direction, this))
{
    box->setContentsMargins(0, 0, 0, 0);
}

NySettableListWidget::~NySettableListWidget()
{
    // Signals stop reaching receivers before the children and box go.
    disconnect();
    // The box goes with this widget and deletes what it holds, the layouts
    // given to it included: emptying it first would leave those to nobody.
}

bool NySettableListWidget::hasWidget(QWidget* widget) const
{
    return widgets.contains(widget);
}

// The adds go to this class's own insert on purpose: a derived box that
// redirects insert must not see every add twice.
void NySettableListWidget::addWidget(QWidget* widget, int stretch, Qt::Alignment alignment)
{
    NySettableListWidget::insertWidget(uint(box->count()), widget, stretch, alignment);
}

void NySettableListWidget::insertWidget(unsigned int index, QWidget* widget, int stretch, Qt::Alignment alignment)
{
    if (!widget)
        return;
    // With three items, insertWidget(7, w) becomes addWidget, which inserts at 3.
    if (index > uint(box->count())) {
        NySettableListWidget::addWidget(widget, stretch, alignment);
        return;
    }
    box->insertWidget(int(index), widget, stretch, alignment);
    widgets.append(widget);
}

void NySettableListWidget::addLayout(QLayout* layout, int stretch)
{
    NySettableListWidget::insertLayout(uint(box->count()), layout, stretch);
}

void NySettableListWidget::insertLayout(unsigned int index, QLayout* layout, int stretch)
{
    if (!layout)
        return;
    if (index > uint(box->count())) {
        NySettableListWidget::addLayout(layout, stretch);
        return;
    }
    box->insertLayout(int(index), layout, stretch);
    layouts.append(layout);
}

void NySettableListWidget::removeWidget(QWidget* widget)
{
    const int index = int(widgets.indexOf(widget));
    if (index >= 0)
        removeWidgetAt(index);
}

void NySettableListWidget::removeWidgetAt(int index)
{
    // The index counts tracked widgets only: with a spacing at box position 0 and a widget at 1,
    // removeWidgetAt(0) removes that widget.
    if (index < 0 || index >= widgets.size())
        return;
    box->removeWidget(widgets.at(index));
    widgets.remove(index);
}

void NySettableListWidget::removeItemAt(int index)
{
    // Here the index is a box position, spacings and stretches included, and deleting a widget's
    // item does not delete the widget.
    QLayoutItem* item = box->takeAt(index);
    if (!item)
        return;
    // A sub-layout is its own item: once deleted it must not stay tracked.
    if (QLayout* layout = item->layout())
        layouts.removeAll(layout);
    delete item;
}

void NySettableListWidget::clear()
{
    // Tracked widgets and sub-layouts leave the box without being deleted; the loop that follows
    // deletes only what is left, such as spacings and stretches.
    for (QWidget* widget : std::as_const(widgets))
        box->removeWidget(widget);
    for (QLayout* layout : std::as_const(layouts))
        box->removeItem(layout);
    while (QLayoutItem* item = box->takeAt(0))
        delete item;
    widgets.clear();
    layouts.clear();
}

int NySettableListWidget::count()
{
    // Counts box items, not tracked widgets: after addWidget, addSpacing and addStretch it returns
    // 3.
    return box->count();
}

void NySettableListWidget::addSpacing(int size)
{
    NySettableListWidget::insertSpacing(uint(box->count()), size);
}

void NySettableListWidget::insertSpacing(unsigned int index, int size)
{
    if (index > uint(box->count())) {
        NySettableListWidget::addSpacing(size);
        return;
    }
    box->insertSpacing(int(index), size);
}

void NySettableListWidget::addStretch(int stretch)
{
    NySettableListWidget::insertStretch(uint(box->count()), stretch);
}

void NySettableListWidget::insertStretch(unsigned int index, int stretch)
{
    if (index > uint(box->count())) {
        NySettableListWidget::addStretch(stretch);
        return;
    }
    box->insertStretch(int(index), stretch);
}

void NySettableListWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Q_EMIT layoutResize(*this);
}
