#pragma once

#include "widgets/controls/NyItemWidget.h"

#include <QMetaType>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QStyleOptionViewItem>

class NyBaseModel;
class NyItemWidget;
class NyPageList;
class NyViewWidget;
class QAbstractItemModel;
class QEvent;
class QModelIndex;
class QPainter;

// One row of an item-model list: a plain object, not a widget. It keeps its
// hover, press and hidden states and its height; concrete rows paint
// themselves in draw() and measure themselves in heightForWidth().
class NyBaseItem : public QObject
{
    Q_OBJECT
public:
    explicit NyBaseItem(NyBaseModel* model);
    ~NyBaseItem() override;

    virtual void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index);
    virtual void draw(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index);
    virtual bool mouseEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                            const QModelIndex& index);

    virtual void onPress();
    virtual void onDoubleClick();
    virtual void onRelease();
    virtual void onEnter();
    virtual void onLeave();
    // Relative to the row's top.
    virtual void onMouseMove(const QPoint& point);

    virtual void updateWidgetGeometry(int width);
    // Drops every connection; the model calls it before the row goes.
    virtual void clear();
    virtual void onShown();
    virtual void onHidden();

    virtual int width();
    virtual int height();
    virtual int heightForWidth(int width);

    void update();
    void show();
    void hide();
    NyViewWidget* view() const;

    // A live widget laid over the row, made on first demand; while a row
    // carries one, the row is not painted and its height is the widget's.
    NyItemWidget* itemWidget(NyPageList* page);
    void setItemWidgetContent(NyPageList* page);
    void deleteItemWidget();
    void placeItemWidget();
    NyItemWidget* currentItemWidget() const { return widget; }
    bool isHidden() const { return hidden; }
    bool isHovered() const { return hovered; }
    bool isPressed() const { return pressed; }
    bool isDoubleClicked() const { return doubleClicked; }

public Q_SLOTS:
    void onItemEntered();

public:

    NyBaseModel* model;
    bool pressed = false;
    bool doubleClicked = false;
    bool hidden = false;
    bool hovered = false;
    int itemHeight = 0;
    // A child of the view: it dies with the view when the view goes first.
    QPointer<NyItemWidget> widget;
    bool acceptsButtons = false;
    bool acceptsMoves = false;
};

Q_DECLARE_METATYPE(NyBaseItem*)
