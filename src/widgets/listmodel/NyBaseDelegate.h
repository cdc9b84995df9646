#pragma once

#include <QItemDelegate>

class NyBaseItem;

// Hands painting, size and mouse events of an index to the row behind it.
class NyBaseDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit NyBaseDelegate(QObject* parent = nullptr);
    ~NyBaseDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    static NyBaseItem* itemOf(const QModelIndex& index);
};
