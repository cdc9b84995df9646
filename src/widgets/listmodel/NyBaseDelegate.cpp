/*
 * Routes each index's painting, sizing and mouse events to the NyBaseItem stored in the model's
 * display role, which itemOf reads back.
 */
#include "widgets/listmodel/NyBaseDelegate.h"

#include "widgets/listmodel/NyBaseItem.h"

NyBaseDelegate::NyBaseDelegate(QObject* parent)
    : QItemDelegate(parent)
{
}

NyBaseDelegate::~NyBaseDelegate()
{
    disconnect();
}

// Returns null for an index without a model. Otherwise it returns the row pointer that the model's
// data() puts in the display role.
NyBaseItem* NyBaseDelegate::itemOf(const QModelIndex& index)
{
    if (!index.model())
        return nullptr;
    return index.model()->data(index, Qt::DisplayRole).value<NyBaseItem*>();
}

void NyBaseDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    NyBaseItem* item = itemOf(index);
    // A row under a live widget is not painted.
    if (!item || item->isHidden() || item->currentItemWidget())
        return;
    item->paint(painter, option, index);
}

QSize NyBaseDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    NyBaseItem* item = itemOf(index);
    // Width comes from the base delegate and height from the row, so a hidden row collapses to 0
    // and a row with a widget takes the widget's height.
    return QSize(QItemDelegate::sizeHint(option, index).width(), item ? item->height() : 0);
}

bool NyBaseDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                 const QModelIndex& index)
{
    NyBaseItem* item = itemOf(index);
    return item ? item->mouseEvent(event, model, option, index) : false;
}
