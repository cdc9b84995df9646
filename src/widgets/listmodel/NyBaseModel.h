#pragma once

#include "widgets/listmodel/NyViewWidget.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QTimer>
#include <QVector>

class NyBaseItem;
class NyViewWidget;

// The rows of an item-model list, in display order, with the hovered row and
// the summed height of the visible rows. It owns its rows (as their Qt
// parent) and announces exactly the rows it inserts or removes.
class NyBaseModel : public QAbstractListModel
{
    Q_OBJECT
public:
    NyBaseModel(NyViewWidget* view, QObject* parent = nullptr);
    ~NyBaseModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    virtual void refreshView();
    virtual void updateIndex(const QModelIndex& index);
    virtual void updateItem(NyBaseItem* item);
    virtual void appendItem(NyBaseItem* item);
    virtual void insertItem(int index, NyBaseItem* item);
    virtual void removeItem(NyBaseItem* item);
    virtual void removeItemAt(unsigned int index);
    virtual void Clear();
    virtual int count();
    virtual void leaveItems();
    virtual void setWidth(int width);
    virtual void mouseMoveAt(const QPoint& point);
    // Runs at the start of every refresh.
    virtual void prepareRefresh();

    // The summed height of the visible rows above the row.
    int itemTop(NyBaseItem* item) const;
    NyBaseItem* itemAt(int row) const;

    QVector<NyBaseItem*> items;
    // -1 until the first refresh, so that one always reports.
    int totalHeight = -1;
    // The view may be deleted before the model: it then reads as null.
    QPointer<NyViewWidget> view;
    NyBaseItem* hoveredItem = nullptr;
    QTimer refreshTimer;

public Q_SLOTS:
    void onRefreshView();
    void onItemEntered(const QModelIndex& index);

protected:
    // Measures the visible rows for the width and announces a changed total
    // height to the view.
    void relayout(int width);
    // For lists that own their rows themselves rather than as their Qt
    // parent: a parent's list of children is walked for every child that
    // leaves it, which lists of thousands of rows cannot pay. placeItem
    // inserts and announces a row; takeItems takes the rows first to last
    // out, announced as one removal, and leaves them to the caller;
    // moveItem moves one row, announced as a move.
    void placeItem(int index, NyBaseItem* item);
    void takeItems(int first, int last);
    void moveItem(int from, int to);
};
