/*
 * Shows a NyBaseModel's rows in a list view with no frame, background or scroll bars, whose size
 * hint is the model's total height, so an outer layout gives it room for every row. Until
 * setModelDelegate runs, baseModel is null and every handler leaves the model alone. Pointer entry
 * and exit go to the model, and width changes reach it through pushWidth, throttled by
 * lastWidthPush and finished off by widthTimer.
 */
#include "widgets/listmodel/NyViewWidget.h"

#include "widgets/listmodel/NyBaseModel.h"

#include <QCursor>
#include <QEnterEvent>
#include <QScrollBar>

NyViewWidget::NyViewWidget(QWidget* parent)
    : QListView(parent)
{
    // Restarted at each resize, so it fires only once the width has kept still for 100 ms;
    // onResizeModel stops it so it fires once and does not repeat.
    widthTimer.setInterval(100);
    connect(&widthTimer, &QTimer::timeout, this, &NyViewWidget::onResizeModel);
}

NyViewWidget::~NyViewWidget()
{
    widthTimer.stop();
    disconnect();
}

void NyViewWidget::setModelDelegate(NyBaseModel* model, QAbstractItemDelegate* delegate)
{
    baseModel = model;
    baseDelegate = delegate;
    setModel(model);
    setResizeMode(QListView::Adjust);
    setItemDelegate(delegate);
    setFrameStyle(0);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette colours = palette();
    colours.setBrush(QPalette::All, QPalette::Base, Qt::transparent);
    setPalette(colours);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_MouseTracking, true);
    if (model)
        model->refreshView();
}

void NyViewWidget::setContentHeight(int)
{
    updateGeometry();
}

QSize NyViewWidget::sizeHint() const
{
    // A negative total height reads as 0; the width is the one the view already has, so only the
    // height is asked of the layout.
    return QSize(width(), baseModel ? std::max(baseModel->totalHeight, 0) : 0);
}

QSize NyViewWidget::minimumSizeHint() const
{
    // The same as sizeHint, so no layout can squeeze the view below the height of its rows.
    return sizeHint();
}

void NyViewWidget::enterEvent(QEnterEvent* event)
{
    QListView::enterEvent(event);
    // The pointer position is read at entry, in the view's own coordinates, so the model has it
    // before any move event.
    if (baseModel)
        baseModel->mouseMoveAt(mapFromGlobal(QCursor::pos()));
}

void NyViewWidget::leaveEvent(QEvent* event)
{
    QListView::leaveEvent(event);
    if (baseModel)
        baseModel->leaveItems();
}

void NyViewWidget::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // While the width keeps changing the rows are measured again at most
    // every 100 ms, and once more when it settles.
    if (!lastWidthPush.isValid() || lastWidthPush.elapsed() > 100)
        pushWidth();
    // Example: with resizes every 30 ms from t=0, the push at 0 is followed by none at 30, 60 or
    // 90, one at 120 (elapsed 120 > 100), and a last one 100 ms after the final resize.
    widthTimer.start(100);
}

void NyViewWidget::onResizeModel()
{
    widthTimer.stop();
    pushWidth();
}

void NyViewWidget::pushWidth()
{
    // Started before the model is told, so the throttle in resizeEvent counts from this push.
    lastWidthPush.start();
    if (baseModel)
        baseModel->setWidth(width());
}
