/*
 * Keeps one content widget in a vertical box with no margins or spacing. setWidget empties the box
 * before adding, and clear takes items out without deleting the widgets, which stay children.
 */
#include "widgets/boxes/NySettableLayout.h"

#include <QVBoxLayout>

NySettableLayout::NySettableLayout(QWidget* parent)
    : QWidget(parent)
    , box(new QVBoxLayout(this))
{
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
}

NySettableLayout::~NySettableLayout()
{
    clear();
    delete box;
    box = nullptr;
}

void NySettableLayout::setWidget(QWidget* widget, int stretch, Qt::Alignment alignment)
{
    clear();
    if (!widget)
        return;
    content = widget;
    box->addWidget(widget, stretch, alignment);
    // Shows a content that was explicitly hidden, which adding it to the box would not do.
    widget->setVisible(true);
    updateGeometry();
}

void NySettableLayout::clear()
{
    while (QLayoutItem* item = box->takeAt(0))
        delete item;
    content = nullptr;
}

void NySettableLayout::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Q_EMIT layoutResize(*this);
}
