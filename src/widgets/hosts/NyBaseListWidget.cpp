/*
 * Hosts a page's widgets in one fixed-size column inside a scroll area, with hover scroller zones
 * at the top and bottom edges and a slide animation between pages. Every change of width goes
 * through fitItems, which sizes the column, its items and the scrollers, then calls
 * updateScrollers to show or hide the zones from the scroll bar's position. A page change takes
 * three steps: startTransition grabs a picture of the old page into snapshot and parks the scroll
 * area off-screen, the caller puts the new items in, and runTransition starts transitionTimer.
 * Each tick, onUpdateTransition moves the scroll area and the snapshot together until the scroll
 * area is back at (0, 0).
 */
#include "widgets/hosts/NyBaseListWidget.h"

#include "core/NyConnect.h"
#include "core/NyLog.h"
#include "look/NyPainterController.h"
#include "look/NyStyle.h"
#include "look/NyTheme.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/hosts/NyScrollAreaWidget.h"
#include "widgets/hosts/NyScrollBarWidget.h"
#include "widgets/hosts/NyScrollerWidget.h"
#include "widgets/boxes/NySettableColumnWidget.h"

#include <QPainter>

NyBaseListWidget::NyBaseListWidget(QWidget* parent)
    : QWidget(parent)
{
    upScroller = new NyScrollerWidget(10, false, this);
    downScroller = new NyScrollerWidget(10, true, this);
    itemColumn = new NySettableColumnWidget(this, QBoxLayout::TopToBottom);
    scrollArea = new NyScrollAreaWidget(this);
    scrollBar = new NyScrollBarWidget(this);

    // Raised so the hover zones lie over the scroll area and receive the mouse before it does.
    for (NyScrollerWidget* scroller : { upScroller, downScroller }) {
        scroller->setFixedHeight(70);
        scroller->hide();
        scroller->raise();
    }

    itemColumn->boxLayout()->setSpacing(0);
    // The column always takes its own size hint, so the scroll area's range follows the height of
    // the content.
    itemColumn->boxLayout()->setSizeConstraint(QLayout::SetFixedSize);

    scrollArea->setScrollBar(scrollBar);
    scrollArea->setWidget(itemColumn);
    scrollArea->move(0, 0);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    setBackgroundColor(NyStyle::instance()->getBackgroundColor());
    // The scroll area already has the theme colour; white in the member means "follow the theme",
    // which paintedColor and onThemeApplied read.
    backgroundColor = QColor(Qt::white);

    connect(upScroller, &NyScrollerWidget::scroll, this, &NyBaseListWidget::onUpScrollUpdate);
    connect(downScroller, &NyScrollerWidget::scroll, this, &NyBaseListWidget::onDownScrollUpdate);
    connect(scrollBar, &QScrollBar::valueChanged, this, &NyBaseListWidget::onValueChanged);
    connect(scrollBar, &QScrollBar::rangeChanged, this, &NyBaseListWidget::onRangeChanged);
    connect(scrollBar, &NyScrollBarWidget::scrollBarShown, this, &NyBaseListWidget::onScrollBarShown);
    connect(scrollBar, &NyScrollBarWidget::scrollBarHidden, this, &NyBaseListWidget::onScrollBarHidden);

    // The pictures of old pages stay out of the picture pool.
    snapshot = new NyPictureWidget(QString(), QSize(0, 0), this, false);
    snapshot->hide();
    transitionDirection = 0;

    connect(&transitionTimer, &NyTimer::timeout, this, &NyBaseListWidget::onUpdateTransition);
    connect(NyStyle::instance(), &NyStyle::themeApplied, this, &NyBaseListWidget::onThemeApplied);
}

NyBaseListWidget::~NyBaseListWidget()
{
    disconnect();
    if (NyStyle::exists())
        disconnect(NyStyle::instance(), nullptr, this, nullptr);
    transitionTimer.stop();
    disconnect(&transitionTimer, nullptr, this, nullptr);
    // Children still signal as the window they are in closes and hides them
    // (the scroll bar says it was hidden), after this part of the list is gone.
    disconnect(scrollBar, nullptr, this, nullptr);
    disconnect(upScroller, nullptr, this, nullptr);
    disconnect(downScroller, nullptr, this, nullptr);
}

void NyBaseListWidget::addItem(QWidget& widget, int stretch, Qt::Alignment alignment)
{
    // An index equal to the item count appends the widget at the end.
    insertItem(int(itemColumn->trackedWidgets().size()), widget, stretch, alignment);
}

void NyBaseListWidget::insertItem(int index, QWidget& widget, int stretch, Qt::Alignment alignment)
{
    NyLog::instance()->trace("NyBaseListWidget - Inserting item\n");
    // A negative index is clamped to 0 and inserts at the top.
    itemColumn->insertWidget(uint(qMax(index, 0)), &widget, stretch, alignment);
    widget.setVisible(true);
    fitItems();
}

void NyBaseListWidget::ClearBaseList()
{
    NyLog::instance()->trace("NyBaseListWidget - ClearBaseList\n");
    for (QWidget* widget : itemColumn->trackedWidgets())
        widget->hide();
    // Taken out, not deleted: the pages that made the widgets delete them.
    itemColumn->clear();
}

void NyBaseListWidget::fitItems()
{
    // The scroll area keeps the full width; only the content narrows. For example, at width 300
    // with a 12-pixel scroll bar and overflowing content, the items get 288.
    int w = width();
    scrollArea->setFixedWidth(w);
    if (height() < itemColumn->sizeHint().height())
        w -= scrollBar->sizeHint().width();
    for (QWidget* widget : itemColumn->trackedWidgets())
        widget->setFixedWidth(w);
    itemColumn->setFixedWidth(w);
    upScroller->setFixedWidth(w);
    downScroller->setFixedWidth(w);
    updateScrollers();
    update();
}

void NyBaseListWidget::scrollToTop()
{
    scrollBar->setSliderPosition(scrollBar->minimum());
}

int NyBaseListWidget::maxItemWidth() const
{
    int widest = 0;
    for (QWidget* widget : itemColumn->trackedWidgets()) {
        const QSize hint = widget->minimumSizeHint();
        // Widgets whose minimum size hint is invalid (negative) do not count.
        if (hint.width() >= 0 && hint.height() >= 0)
            widest = qMax(widest, hint.width());
    }
    return widest;
}

void NyBaseListWidget::selectItemAt(int index)
{
    const QVector<QWidget*>& items = itemColumn->trackedWidgets();
    if (index < 0 || index >= items.size())
        return;
    QWidget* widget = items.at(index);
    // No widget is obliged to have the slot: one without it is simply not told.
    if (widget->metaObject()->indexOfSlot("onSelect()") < 0)
        return;
    // The connection is temporary, so only this one widget hears the emit; the disconnect right
    // after keeps later emits from reaching it.
    NyConnect::text(this, SIGNAL(selectItem()), widget, SLOT(onSelect()));
    Q_EMIT selectItem();
    disconnect(this, SIGNAL(selectItem()), widget, SLOT(onSelect()));
}

int NyBaseListWidget::contentHeight() const
{
    return itemColumn->sizeHint().height();
}

void NyBaseListWidget::updateScrollers()
{
    const int position = scrollBar->sliderPosition();
    upScroller->setVisible(position != scrollBar->minimum());
    // The down zone is hidden at the bottom and shown only while scrollArea->speed is 0; otherwise
    // its visibility is left as it was.
    if (position == scrollBar->maximum())
        downScroller->hide();
    else if (scrollArea->speed == 0)
        downScroller->show();
}

void NyBaseListWidget::setBackgroundColor(const QColor& colour)
{
    backgroundColor = colour;
    scrollArea->setBackgroundColor(colour);
}

QSize NyBaseListWidget::sizeHint() const
{
    int widest = 0;
    for (QWidget* widget : itemColumn->trackedWidgets()) {
        const QSize hint = widget->sizeHint();
        if (hint.isValid())
            widest = qMax(widest, hint.width());
    }
    return QSize(widest, itemColumn->sizeHint().height());
}

QSize NyBaseListWidget::minimumSizeHint() const
{
    // The list never offers to shrink below its content.
    return sizeHint();
}

QColor NyBaseListWidget::paintedColor() const
{
    // White stands for the theme's colour, read fresh at each paint so a theme change shows at
    // once.
    return backgroundColor == QColor(Qt::white) ? NyStyle::instance()->getBackgroundColor() : backgroundColor;
}

void NyBaseListWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    NyPainterController::instance()->paintRect(painter, rect(), paintedColor(), false);
}

void NyBaseListWidget::resizeEvent(QResizeEvent*)
{
    upScroller->move(0, 0);
    downScroller->move(0, height() - downScroller->height());
    // A layout squeezing the list below its margins hands it a negative
    // height for a moment (a lower pane shown before its splitter sizes it).
    scrollArea->setFixedSize(qMax(0, width()), qMax(0, height()));
    fitItems();
}

void NyBaseListWidget::onUpScrollUpdate(int pixels)
{
    // When there is no scroll bar the content fits, so there is nothing to scroll.
    // setSliderPosition clamps to the bar's range.
    if (scrollBar->isVisible())
        scrollBar->setSliderPosition(scrollBar->sliderPosition() - pixels);
}

void NyBaseListWidget::onDownScrollUpdate(int pixels)
{
    if (scrollBar->isVisible())
        scrollBar->setSliderPosition(scrollBar->sliderPosition() + pixels);
}

void NyBaseListWidget::onValueChanged(int)
{
    updateScrollers();
}

void NyBaseListWidget::onRangeChanged(int, int)
{
    updateScrollers();
}

void NyBaseListWidget::onScrollBarShown()
{
    fitItems();
}

void NyBaseListWidget::onScrollBarHidden()
{
    fitItems();
}

void NyBaseListWidget::onThemeApplied()
{
    if (backgroundColor == QColor(Qt::white))
        scrollArea->setBackgroundColor(NyStyle::instance()->getBackgroundColor());
    itemColumn->update();
    update();
}

// --- Slides -------------------------------------------------------------------

void NyBaseListWidget::startTransition(int direction)
{
    // The timer is stopped and everything is reset to (0, 0) with the snapshot hidden first, so
    // the grab below shows only the old page.
    transitionDirection = direction;
    transitionTimer.stop();
    snapshot->hide();
    scrollArea->move(0, 0);
    snapshot->move(0, 0);
    // Direction 4 changes the page without a slide.
    if (direction == 4)
        return;

    snapshot->setPixmap(grab(rect()), QSize(0, 0), false);
    switch (direction) {
    case 0:
        // Direction 0: the new page starts one width to the right and slides left. Direction 1
        // mirrors it from the left.
        scrollArea->move(width(), 0);
        break;
    case 1:
        scrollArea->move(-width(), 0);
        break;
    case 3:
        // Direction 3: the new page comes up from below over the old picture, starting at the
        // lower of content height and list height.
        snapshot->lower();
        scrollArea->move(0, qMin(itemColumn->sizeHint().height(), height()));
        break;
    default:
        // Direction 2 needs the new page's height: placed when the slide runs.
        break;
    }
}

void NyBaseListWidget::runTransition()
{
    if (transitionDirection == 4)
        return;
    if (transitionDirection == 2) {
        // The old picture lies above the new page, which comes down from above. The height is read
        // here because the new items are only in place by now.
        snapshot->raise();
        scrollArea->move(0, -qMin(itemColumn->sizeHint().height(), height()));
    }
    placeScrollers();
    transitionTimer.start(10);
    snapshot->show();
}

void NyBaseListWidget::placeScrollers()
{
    // The scrollers follow the sliding scroll area so they move with the page.
    upScroller->move(scrollArea->pos());
    downScroller->move(scrollArea->x(), scrollArea->y() + scrollArea->height() - downScroller->height());
}

void NyBaseListWidget::endTransition()
{
    scrollArea->move(0, 0);
    transitionTimer.stop();
    snapshot->hide();
}

void NyBaseListWidget::onUpdateTransition(int elapsedMs)
{
    // Speed is half a pixel per elapsed millisecond. For example, 20 ms moves 10 pixels, while
    // under 2 ms the distance is below 1 and the tick is skipped.
    const float distance = float(elapsedMs) * 0.5f;
    if (distance < 1)
        return;
    const int d = int(distance);
    const QPoint at = scrollArea->pos();
    QPoint by;
    bool ends = false;
    switch (transitionDirection) {
    case 0:
        // The slide ends when the next step would reach or pass 0. For example, at x = 8 with d =
        // 10, 8 - 10 is not above 0, so endTransition snaps the scroll area to (0, 0) instead of
        // overshooting.
        if (at.x() - d > 0)
            by = QPoint(-d, 0);
        else
            ends = true;
        break;
    case 1:
        if (at.x() + d < 0)
            by = QPoint(d, 0);
        else
            ends = true;
        break;
    case 2:
        if (at.y() + d < 0)
            by = QPoint(0, d);
        else
            ends = true;
        break;
    case 3:
        if (at.y() - d > 0)
            by = QPoint(0, -d);
        else
            ends = true;
        break;
    default:
        break;
    }
    if (ends) {
        endTransition();
    } else if (!by.isNull()) {
        scrollArea->move(scrollArea->pos() + by);
        // The snapshot moves by the same step, so the old page is pushed out as the new one comes
        // in.
        snapshot->move(snapshot->pos() + by);
    }
    // Runs on every tick, including the last one, so the scrollers return to their resting places
    // once the slide ends.
    placeScrollers();
}
