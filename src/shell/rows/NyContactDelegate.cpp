#include "shell/rows/NyContactDelegate.h"

#include "widgets/listmodel/NyBaseItem.h"
#include "widgets/listmodel/NyBaseModel.h"

NyContactDelegate::NyContactDelegate(QObject* parent)
    : NyBaseDelegate(parent)
{
}

NyContactDelegate::~NyContactDelegate() = default;

QSize NyContactDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // Straight from the list's rows: no item data is made for a size.
    const auto* list = qobject_cast<const NyBaseModel*>(index.model());
    NyBaseItem* item = list ? list->itemAt(index.row()) : itemOf(index);
    return QSize(0, item ? item->height() : 0);
}
