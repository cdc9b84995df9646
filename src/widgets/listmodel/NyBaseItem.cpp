/*
 * Holds one list row's interaction state and forwards its changes to the model. Mouse events
 * arrive through the delegate and flip the hover and press flags. Each flip calls update(), which
 * has the model emit dataChanged for that row. Show and hide change the height the model sums, so
 * they trigger a refresh. A row may carry a live NyItemWidget placed at its top in view
 * coordinates, which replaces painting.
 */
#include "widgets/listmodel/NyBaseItem.h"

#include "core/NyLog.h"
#include "widgets/listmodel/NyBaseModel.h"
#include "widgets/controls/NyItemWidget.h"
#include "widgets/pages/NyPageList.h"
#include "widgets/listmodel/NyViewWidget.h"

#include <QMouseEvent>

NyBaseItem::NyBaseItem(NyBaseModel* model)
    : model(model)
{
    NyLog::instance()->trace("NyBaseItem - ctor\n");
}

NyBaseItem::~NyBaseItem()
{
    NyLog::instance()->trace("NyBaseItem - dtor\n");
    disconnect();
    if (widget) {
        // Deletion is deferred; the QPointer already reads null if the view, its parent, went
        // first.
        widget->deleteLater();
        widget = nullptr;
    }
    NyLog::instance()->trace("NyBaseItem - dtor over\n");
}

void NyBaseItem::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    draw(painter, option, index);
}

void NyBaseItem::draw(QPainter*, const QStyleOptionViewItem&, const QModelIndex&) {}

bool NyBaseItem::mouseEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem&, const QModelIndex&)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (!acceptsButtons)
            event->ignore();
        onPress();
        break;
    case QEvent::MouseButtonDblClick:
        if (!acceptsButtons)
            event->ignore();
        onDoubleClick();
        break;
    case QEvent::MouseButtonRelease:
        if (!acceptsButtons)
            event->ignore();
        onRelease();
        break;
    case QEvent::MouseMove: {
        if (!acceptsMoves)
            event->ignore();
        // The view reports positions in its own coordinates; subtracting the row's top gives row
        // coordinates, e.g. y 75 on a row whose top is 60 becomes 15.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        onMouseMove(QPoint(at.x(), at.y() - (model ? model->itemTop(this) : 0)));
        break;
    }
    default:
        break;
    }
    return false;
}

void NyBaseItem::onPress()
{
    // Repeated presses cause no extra repaint.
    if (pressed)
        return;
    pressed = true;
    update();
}

void NyBaseItem::onDoubleClick()
{
    if (doubleClicked)
        return;
    doubleClicked = true;
    // Pressed is set too, so a single release clears both flags.
    pressed = true;
    update();
}

void NyBaseItem::onRelease()
{
    if (!pressed && !doubleClicked)
        return;
    pressed = false;
    doubleClicked = false;
    update();
}

void NyBaseItem::onEnter()
{
    if (hovered)
        return;
    hovered = true;
    update();
}

void NyBaseItem::onLeave()
{
    if (!hovered)
        return;
    hovered = false;
    // Leaving drops any press, so a row left while held does not stay drawn pressed.
    doubleClicked = false;
    pressed = false;
    update();
}

void NyBaseItem::onMouseMove(const QPoint&)
{
    if (!hovered)
        onEnter();
}

void NyBaseItem::updateWidgetGeometry(int)
{
    if (widget)
        placeItemWidget();
}

void NyBaseItem::clear()
{
    disconnect();
}

void NyBaseItem::onShown() {}

void NyBaseItem::onHidden() {}

int NyBaseItem::width()
{
    NyViewWidget* v = view();
    return v ? v->width() : 0;
}

int NyBaseItem::height()
{
    // A widget's height wins even over the hidden flag.
    if (widget)
        return widget->height();
    return hidden ? 0 : itemHeight;
}

int NyBaseItem::heightForWidth(int)
{
    return itemHeight;
}

void NyBaseItem::update()
{
    if (model)
        model->updateItem(this);
}

void NyBaseItem::show()
{
    // Only a real change refreshes the model's layout; onShown runs either way.
    if (hidden) {
        hidden = false;
        if (model)
            model->refreshView();
    }
    onShown();
}

void NyBaseItem::hide()
{
    if (!hidden) {
        hidden = true;
        if (model)
            model->refreshView();
    }
    onHidden();
}

NyViewWidget* NyBaseItem::view() const
{
    return model ? model->view : nullptr;
}

NyItemWidget* NyBaseItem::itemWidget(NyPageList* page)
{
    if (!widget) {
        widget = new NyItemWidget(view());
        // Connected once, at creation, so the widget's entered signal reaches onItemEntered
        // without duplicates.
        connect(widget, &NyItemWidget::entered, this, &NyBaseItem::onItemEntered);
    }
    if (page) {
        widget->setPage(*page);
        widget->setVisible(true);
    }
    return widget;
}

void NyBaseItem::setItemWidgetContent(NyPageList* page)
{
    if (!widget)
        return;
    if (page)
        widget->setPage(*page);
    widget->setVisible(true);
    placeItemWidget();
}

void NyBaseItem::deleteItemWidget()
{
    if (!widget)
        return;
    // Disconnecting before the deferred delete keeps a late entered signal from reaching this row.
    disconnect(widget, nullptr, this, nullptr);
    widget->deleteLater();
    widget = nullptr;
}

void NyBaseItem::placeItemWidget()
{
    if (!widget)
        return;
    // A child of the view: its place is in the view's own coordinates,
    // wherever the view sits in its parent.
    widget->move(0, model ? model->itemTop(this) : 0);
    // Keeps the widget's own height and stretches it to the view's width.
    widget->resize(width(), widget->height());
}

void NyBaseItem::onItemEntered()
{
    // The item widget shows its own hover; the painted rows show none.
    if (model)
        model->leaveItems();
}
