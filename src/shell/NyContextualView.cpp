/*
 * A pop-up view remembers an anchor's global position and size. It shows itself at its size hint,
 * bounded by 1000 by 1000, and moves next to the anchor by placement, again on each resize. A menu
 * page set here hides the view on closeMenu. Hiding clears the list and emits viewHidden.
 */
#include "shell/NyContextualView.h"

#include "core/NyConnect.h"
#include "widgets/pages/NyMenuList.h"

NyContextualView::NyContextualView(QObject* listener)
    : NyListWidget(nullptr)
{
    setWindowFlags(Qt::Popup);
    setMaximumSize(1000, 1000);
    setMouseTracking(true);
    if (listener)
        NyConnect::text(this, SIGNAL(viewHidden(NyContextualView&)), listener,
                        SLOT(onViewHidden(NyContextualView&)));
}

NyContextualView::~NyContextualView()
{
    disconnect();
}

void NyContextualView::showAt(QWidget* anchor, int x, int y)
{
    if (anchor) {
        // A null anchor keeps the last point and size; a first show without one places against the
        // origin with a null size.
        anchorPoint = anchor->mapToGlobal(QPoint(x, y));
        anchorSize = anchor->size();
    }
    setVisible(true);
    resize(sizeHint().boundedTo(maximumSize()));
    place();
}

void NyContextualView::setPage(NyPageList* page)
{
    NyListWidget::setPage(page);
    // UniqueConnection keeps a menu set twice from being connected twice.
    if (auto* menu = qobject_cast<NyMenuList*>(page))
        connect(menu, &NyMenuList::closeMenu, this, &QWidget::hide, Qt::UniqueConnection);
}

void NyContextualView::deletePage(NyPageList* next)
{
    if (auto* menu = qobject_cast<NyMenuList*>(currentPage.data()))
        disconnect(menu, &NyMenuList::closeMenu, this, &QWidget::hide);
    NyListWidget::deletePage(next);
}

void NyContextualView::place()
{
    // The size the view really took: a layout may not let it be smaller
    // than its hint says.
    const int w = width();
    const int h = height();
    const int ax = anchorPoint.x();
    const int ay = anchorPoint.y();
    switch (placement) {
    case 1:
        // Example: for an anchor at (100, 50) sized 40 by 20 and a 200-wide view, placement 1
        // moves to (-60, 70), right edges aligned.
        move(ax + anchorSize.width() - w, ay + anchorSize.height());
        break;
    case 2:
        move(ax, ay + anchorSize.height());
        break;
    case 3:
        move(ax + anchorSize.width() - w, ay - h);
        break;
    default:
        move(ax + anchorSize.width() - w, ay);
        break;
    }
}

void NyContextualView::resizeEvent(QResizeEvent* event)
{
    NyListWidget::resizeEvent(event);
    place();
}

void NyContextualView::hideEvent(QHideEvent* event)
{
    NyListWidget::hideEvent(event);
    clearList();
    Q_EMIT viewHidden(*this);
}
