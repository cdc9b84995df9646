#pragma once

#include <QItemDelegate>

class NyChatRoom_data;
class NyChatRoom_model;

// Paints a room of a server's list at the profile's row size (one, two or
// three lines beside the room picture) and joins the room on a double click.
// Made with its list view as parent, it also watches the view's releases.
class NyChatRoom_delegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit NyChatRoom_delegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static NyChatRoom_data* roomAt(const QModelIndex& index);
    static const NyChatRoom_model* modelOf(const QModelIndex& index);
};
