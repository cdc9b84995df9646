#include "widgets/hosts/NyContextualView.h"

#include "core/NyConnect.h"
#include "core/NyLog.h"
#include "look/NyKitServices.h"
#include "widgets/boxes/NySettableColumnWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/hosts/NyBaseListWidget.h"
#include "widgets/hosts/NyContextualController.h"
#include "widgets/hosts/NyExpandItemWidget.h"
#include "widgets/pages/NyMenuList.h"
#include "widgets/text/NyTextWidget.h"

#include <QHideEvent>
#include <QShowEvent>

NyContextualView::NyContextualView(QObject* listener)
    : NyListWidget(nullptr)
{
    NyLog::instance()->trace("NyContextualView - ctor\n");
    setMaximumSize(1000, 1000);
    connect(body->itemColumn, &NySettableListWidget::layoutResize, this, &NyContextualView::onLayoutResize);
    setMouseTracking(true);
    setWindowFlags(Qt::Popup);
    if (listener)
        NyConnect::text(this, SIGNAL(viewHidden(NyContextualView&)), listener,
                        SLOT(onViewHidden(NyContextualView&)));
    NyContextualController::instance()->addView(this);
}

NyContextualView::~NyContextualView()
{
    NyLog::instance()->trace("NyContextualView - dtor\n");
    // Nobody hears of a view that dies: its listener is the one deleting it.
    disconnect();
    // The controller goes first at shut-down; it must not come back here.
    if (NyContextualController::exists())
        NyContextualController::instance()->removeView(this);
    if (isVisible())
        NyKitServices::veilWindows(false);
    // While this class's own step still runs, so header and close button go
    // with the page.
    deletePage(nullptr);
}

void NyContextualView::showAt(QWidget& anchor, int x, int y)
{
    anchorPoint = anchor.mapToGlobal(QPoint(x, y));
    anchorSize = anchor.size();
    setVisible(true);
    // The content normally reports its size when it is laid out; when its
    // size did not change on showing, no report comes, so the view takes its
    // place here as well.
    onLayoutResize(*body->itemColumn);
}

void NyContextualView::hideView()
{
    setVisible(false);
}

void NyContextualView::onCloseMenu()
{
    setVisible(false);
}

void NyContextualView::onLayoutResize(NySettableListWidget&)
{
    // Only the minimum stays fixed at the hint; the maximum is the creator's.
    const QSize maximum = maximumSize();
    setFixedSize(sizeHint());
    setMaximumSize(maximum);
    placeAtAnchor();
}

QSize NyContextualView::sizeHint() const
{
    int w = body->maxItemWidth() + 12;
    if (header && header->minimumSizeHint().width() > w)
        w = header->minimumSizeHint().width() + 12;
    const int h = NyListWidget::sizeHint().height();
    return QSize(qMin(w, maximumWidth()), qMin(h, maximumHeight()));
}

QSize NyContextualView::minimumSizeHint() const
{
    return sizeHint();
}

void NyContextualView::placeAtAnchor()
{
    if (anchorPoint == QPoint(-1, -1))
        return;
    const QSize size = sizeHint();
    const int ax = anchorPoint.x();
    const int ay = anchorPoint.y();
    const int aw = anchorSize.width();
    const int ah = anchorSize.height();
    switch (placement) {
    case 1:
        move(ax + aw - size.width(), ay + ah);
        break;
    case 2:
        move(ax, ay + ah);
        break;
    case 3:
        move(ax + aw - size.width(), ay - size.height());
        break;
    default:
        move(ax + aw - size.width(), ay);
        break;
    }
}

void NyContextualView::linkCloseMenu(NyPageList* page, bool connecting)
{
    auto* menu = qobject_cast<NyMenuList*>(page);
    if (!menu)
        return;
    if (connecting)
        connect(menu, &NyMenuList::closeMenu, this, &NyContextualView::onCloseMenu, Qt::UniqueConnection);
    else
        disconnect(menu, &NyMenuList::closeMenu, this, &NyContextualView::onCloseMenu);
}

void NyContextualView::setPage(NyPageList* page)
{
    if (!page)
        return;
    NyLog::instance()->trace("NyContextualView - setPage\n");
    auto* menu = qobject_cast<NyMenuList*>(page);
    title = menu ? menu->menuTitle : QString();
    linkCloseMenu(currentPage.data(), false);

    NyListWidget::setPage(page);

    delete header;
    header = nullptr;
    if (closeButton) {
        NyButtonWidget* button = closeButton;
        closeButton = nullptr;
        button->hide();
        button->deleteLater();
    }

    if (!title.isEmpty()) {
        header = new NyExpandItemWidget(title, QString(), nullptr);
        header->addSpacing(15);
        header->setLocked(true);
        onSetHeader(*header, 0, Qt::Alignment());
        header->show();

        closeButton = new NyButtonWidget(tr("x"), this, QString());
        closeButton->textWidget->setBold(true);
        closeButton->rectangular = true;
        connect(closeButton, &NyButtonWidget::buttonClicked, this, &NyContextualView::onCloseMenu);
        placeCloseButton();
        closeButton->show();
    }

    linkCloseMenu(page, true);
}

void NyContextualView::deletePage(NyPageList* next)
{
    if (!currentPage)
        return;
    NyLog::instance()->trace("NyContextualView - deletePage\n");
    if (header) {
        onRemoveHeader(*header);
        delete header;
        header = nullptr;
    }
    if (closeButton) {
        // It may be the button being clicked right now; hiding it may bring
        // a leave event here at once.
        NyButtonWidget* button = closeButton;
        closeButton = nullptr;
        button->hide();
        button->deleteLater();
    }
    linkCloseMenu(currentPage.data(), false);
    NyListWidget::deletePage(next);
}

void NyContextualView::placeCloseButton()
{
    if (closeButton)
        closeButton->move(width() - 1 - closeButton->sizeHint().width(), 1);
}

void NyContextualView::resizeEvent(QResizeEvent* event)
{
    NyListWidget::resizeEvent(event);
    placeCloseButton();
}

void NyContextualView::showEvent(QShowEvent* event)
{
    NyListWidget::showEvent(event);
    NyKitServices::veilWindows(true);
}

void NyContextualView::hideEvent(QHideEvent* event)
{
    NyListWidget::hideEvent(event);
    clearList();
    Q_EMIT viewHidden(*this);
    // The listener may have deleted the view by now only through a deferred
    // delete, so the view is still whole here.
    NyKitServices::veilWindows(false);
}
