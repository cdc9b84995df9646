/*
 * Keeps the ordered row list behind an item view and turns row changes into the model signals that
 * views need. Each row is exposed as a pointer in the display role, which the delegate reads back.
 * Insert and remove announce exactly the rows touched. Then refreshView recomputes the summed
 * height of the visible rows, emitting a layout change and resizing the view's content only when
 * that total differs. Hover is tracked here too: the view's entered signal selects one row to
 * enter while every other row leaves.
 */
#include "widgets/listmodel/NyBaseModel.h"

#include "core/NyLog.h"
#include "widgets/listmodel/NyBaseItem.h"
#include "widgets/listmodel/NyViewWidget.h"

namespace {

// Rows travel in the model's data as the row pointer. Item views and model
// checkers expect the display role to read as text, so the pointer also
// converts to one: the row's object name.
int itemMetaType()
{
    // The static initialiser runs once, so the type and its converter are registered a single time
    // however often data() is called.
    static const int id = [] {
        const int type = qRegisterMetaType<NyBaseItem*>("NyBaseItem *");
        QMetaType::registerConverter<NyBaseItem*, QString>(
            [](NyBaseItem* item) { return item ? item->objectName() : QString(); });
        return type;
    }();
    return id;
}

}

NyBaseModel::NyBaseModel(NyViewWidget* view, QObject* parent)
    : QAbstractListModel(parent)
    , view(view)
{
    if (view)
        connect(view, &NyViewWidget::entered, this, &NyBaseModel::onItemEntered);
    connect(&refreshTimer, &QTimer::timeout, this, &NyBaseModel::onRefreshView);
}

NyBaseModel::~NyBaseModel()
{
    // Rows are cleared here; those this model parents are deleted by QObject once this destructor
    // ends.
    for (NyBaseItem* item : std::as_const(items))
        item->clear();
    items.clear();
    hoveredItem = nullptr;
}

int NyBaseModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : int(items.size());
}

QVariant NyBaseModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() != 0 || index.row() < 0 || index.row() >= items.size())
        return QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    // Builds the variant from the type id and the address of the stored pointer, so it holds the
    // row pointer itself.
    return QVariant(QMetaType(itemMetaType()), &items.at(index.row()));
}

void NyBaseModel::refreshView()
{
    onRefreshView();
}

void NyBaseModel::updateIndex(const QModelIndex& index)
{
    Q_EMIT dataChanged(index, index);
}

void NyBaseModel::updateItem(NyBaseItem* item)
{
    const qsizetype row = items.indexOf(item);
    if (row < 0)
        return;
    const QModelIndex at = index(int(row), 0);
    Q_EMIT dataChanged(at, at);
}

void NyBaseModel::appendItem(NyBaseItem* item)
{
    insertItem(count(), item);
}

void NyBaseModel::insertItem(int index, NyBaseItem* item)
{
    // Only rows this model parents can be among its rows: others need no scan.
    if (!item || (item->parent() == this && items.contains(item)))
        return;
    // Out-of-range positions are clamped, e.g. index 10 into 3 rows appends at row 3 and -2
    // inserts at row 0.
    const int row = std::clamp(index, 0, int(items.size()));
    beginInsertRows(QModelIndex(), row, row);
    items.insert(row, item);
    item->setParent(this);
    endInsertRows();
    refreshView();
}

void NyBaseModel::placeItem(int index, NyBaseItem* item)
{
    const int row = std::clamp(index, 0, int(items.size()));
    beginInsertRows(QModelIndex(), row, row);
    items.insert(row, item);
    endInsertRows();
    refreshView();
}

void NyBaseModel::takeItems(int first, int last)
{
    first = std::max(first, 0);
    // Clamped to the list, so takeItems(2, 99) on 5 rows removes rows 2 to 4.
    last = std::min(last, int(items.size()) - 1);
    if (first > last)
        return;
    // A taken row can no longer be the hovered one.
    for (int i = first; i <= last; ++i)
        if (items.at(i) == hoveredItem)
            hoveredItem = nullptr;
    beginRemoveRows(QModelIndex(), first, last);
    items.remove(first, last - first + 1);
    endRemoveRows();
    refreshView();
}

void NyBaseModel::moveItem(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= items.size() || to >= items.size())
        return;
    // Qt names the destination as the row the moved one goes before, in the
    // list as it was.
    if (!beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to))
        return;
    // For example, moving row 1 to 3 in five rows is announced with destination 4, and the vector
    // move leaves it at index 3.
    items.move(from, to);
    endMoveRows();
}

void NyBaseModel::removeItem(NyBaseItem* item)
{
    const qsizetype row = items.indexOf(item);
    if (row < 0)
        return;
    if (hoveredItem == item)
        hoveredItem = nullptr;
    beginRemoveRows(QModelIndex(), int(row), int(row));
    items.removeAt(row);
    endRemoveRows();
    // The row is cleared after the removal is announced and deleted later, so callers higher on
    // the stack can still touch it.
    item->clear();
    refreshView();
    item->deleteLater();
}

void NyBaseModel::removeItemAt(unsigned int index)
{
    if (index < unsigned(items.size()))
        removeItem(items.at(index));
}

void NyBaseModel::Clear()
{
    for (NyBaseItem* item : std::as_const(items)) {
        item->clear();
        // Deletion is deferred, so the pointers stay valid while the removal below is announced.
        item->deleteLater();
    }
    hoveredItem = nullptr;
    if (!items.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, int(items.size()) - 1);
        items.clear();
        endRemoveRows();
    }
    refreshView();
}

int NyBaseModel::count()
{
    return int(items.size());
}

void NyBaseModel::leaveItems()
{
    hoveredItem = nullptr;
    for (NyBaseItem* item : std::as_const(items))
        item->onLeave();
}

void NyBaseModel::setWidth(int width)
{
    for (NyBaseItem* item : std::as_const(items))
        item->updateWidgetGeometry(width);
}

void NyBaseModel::mouseMoveAt(const QPoint& point)
{
    // Walks the visible rows summing heights to find the one containing y. For example, heights 20
    // and 30 with y 35 hit the second row at y 15. A negative x or in-row y stops without a call.
    int sum = 0;
    for (NyBaseItem* item : std::as_const(items)) {
        if (item->isHidden())
            continue;
        const int top = sum;
        sum += item->height();
        if (point.y() <= sum) {
            const QPoint inRow(point.x(), point.y() - top);
            if (point.x() < 0 || inRow.y() < 0)
                return;
            item->onMouseMove(inRow);
            return;
        }
    }
}

void NyBaseModel::prepareRefresh() {}

int NyBaseModel::itemTop(NyBaseItem* item) const
{
    int top = 0;
    for (NyBaseItem* row : items) {
        if (row == item)
            return top;
        if (!row->isHidden())
            top += row->height();
    }
    // An unknown row also reads as top 0, the same as the first row.
    return 0;
}

NyBaseItem* NyBaseModel::itemAt(int row) const
{
    return row >= 0 && row < items.size() ? items.at(row) : nullptr;
}

void NyBaseModel::onRefreshView()
{
    NyLog::instance()->trace("NyBaseModel - onRefreshView\n");
    refreshTimer.stop();
    prepareRefresh();
    relayout(view ? view->width() : 0);
}

void NyBaseModel::relayout(int width)
{
    int total = 0;
    for (NyBaseItem* item : std::as_const(items))
        if (!item->isHidden())
            total += item->heightForWidth(width);
    if (total == totalHeight)
        return;
    // Views take a layout change only between its two announcements; no row
    // moves, so no persistent index needs changing in between.
    Q_EMIT layoutAboutToBeChanged();
    totalHeight = total;
    if (view)
        view->setContentHeight(total);
    Q_EMIT layoutChanged();
}

void NyBaseModel::onItemEntered(const QModelIndex& index)
{
    const QVariant value = data(index, Qt::DisplayRole);
    if (!value.isValid())
        return;
    NyBaseItem* item = value.value<NyBaseItem*>();
    // Re-entering the hovered row does nothing; otherwise every other row leaves before the new
    // one enters.
    if (!item || item == hoveredItem)
        return;
    hoveredItem = item;
    NyLog::instance()->trace("NyBaseModel - onItemEntered\n");
    for (NyBaseItem* other : std::as_const(items))
        if (other != item)
            other->onLeave();
    item->onEnter();
}
