/*
 * Hosts one page at a time in a column whose middle line holds the scrolling body. Header and
 * footer widgets sit above and below that line, and side widgets sit left and right of the body.
 * setPage wraps the body's transition around tearing down the old page and building the new one,
 * then emits pageSet. The page then reaches back through the host slots to add, insert, remove and
 * select items and to place header, footer, side and front widgets. currentPage is a QPointer that
 * deletePage, onPageDelete and clearList keep clear when a page goes. Key presses are accepted
 * here and re-emitted once through keyPressed.
 */
#include "widgets/hosts/NyListWidget.h"

#include "core/NyConnect.h"
#include "core/NyLog.h"
#include "look/NyPainterController.h"
#include "widgets/hosts/NyBaseListWidget.h"
#include "widgets/hosts/NyFrontBuffer.h"
#include "widgets/pages/NyPageList.h"
#include "widgets/boxes/NySettableLineWidget.h"

#include <QKeyEvent>
#include <QLayoutItem>
#include <QPainter>

NyListWidget::NyListWidget(QWidget* parent)
    : NySettableColumnWidget(parent, QBoxLayout::TopToBottom)
{
    // The 1-pixel margin is the inset resizeEvent uses for the floating layers, and paintEvent
    // passes a true flag only while it is non-zero.
    box->setContentsMargins(1, 1, 1, 1);
    box->setSpacing(0);
    body = new NyBaseListWidget(this);
    bodyLine = new NySettableLineWidget(this, QBoxLayout::LeftToRight);
    bodyLine->boxLayout()->setSpacing(0);
    bodyLine->addWidget(body, 10, Qt::Alignment());
    NySettableListWidget::addWidget(bodyLine, 10, Qt::Alignment());
    // The front buffer is a child but not in the layout. resizeEvent keeps it over the inside, and
    // it starts hidden.
    frontBuffer = new NyFrontBuffer(this);
    frontBuffer->hide();
}

NyListWidget::~NyListWidget()
{
    NyLog::instance()->trace("Deleting list widget\n");
    // The page is torn down first. backWidget needs its own disconnect because a bare disconnect()
    // drops only this object's outgoing connections.
    clearList();
    disconnect();
    if (backWidget)
        disconnect(backWidget, nullptr, this, nullptr);
    NyLog::instance()->trace("Deleting list widget over\n");
}

void NyListWidget::setPage(NyPageList* page)
{
    if (!page)
        return;
    NyLog::instance()->trace("NyListWidget - setting page\n");
    NyPageList* previous = currentPage;
    // Direction 4 is used for a first page or for the same page set again. Otherwise the leaving
    // page's backDirection is used if it is going back, and the new page's enterDirection if not.
    int direction = 4;
    if (previous && previous != page)
        direction = int(previous->goingBack ? previous->backDirection : page->enterDirection);
    // The body's transition brackets the whole swap: it is started before the old page is torn
    // down and run only after the new page is built and the items are fitted.
    body->startTransition(direction);
    body->scrollToTop();
    // The new page is passed as next. If the same page is set again, it is deleted and then
    // recreated with itself as previous.
    deletePage(page);
    page->CreatePage(this, previous);
    currentPage = page;
    body->fitItems();
    body->runTransition();
    Q_EMIT pageSet(*this);
    NyLog::instance()->trace("NyListWidget - setting page over\n");
}

void NyListWidget::deletePage(NyPageList* next)
{
    if (!currentPage)
        return;
    NyPageList* leaving = currentPage;
    // currentPage is cleared only after DeletePage, so an onPageDelete callback during it still
    // matches and empties the body.
    leaving->DeletePage(next);
    currentPage = nullptr;
}

void NyListWidget::clearList()
{
    NyLog::instance()->trace("Clear list\n");
    deletePage(nullptr);
    body->ClearBaseList();
}

void NyListWidget::setBackWidget(QObject* widget)
{
    if (backWidget)
        disconnect(backWidget, nullptr, this, nullptr);
    backWidget = widget;
    if (widget)
        NyConnect::text(widget, SIGNAL(backClick()), this, SLOT(onBackClick()));
}

bool NyListWidget::hasItem(QWidget* widget) const
{
    return body->itemColumn->hasWidget(widget);
}

void NyListWidget::setFrontWidget(QWidget* widget)
{
    if (!widget)
        return;
    // An earlier front widget is only forgotten: the page that set it owns it.
    frontWidget = widget;
    // The widget is reparented to this host if needed, raised over the body and placed 1 pixel in
    // from each edge; resizeEvent keeps it fitted afterwards.
    if (widget->parentWidget() != this)
        widget->setParent(this);
    widget->raise();
    widget->move(1, 1);
    widget->resize(width() - 2, height() - 2);
    widget->show();
}

void NyListWidget::clearFrontWidget()
{
    // The widget is neither hidden nor deleted; resizeEvent only stops fitting it.
    frontWidget = nullptr;
}

QSize NyListWidget::sizeHint() const
{
    // Starting at 2 for the margins, width becomes the widest child hint and height the sum of all
    // hints. A 100x30 header over a body hinting 200x400 gives 200x432. Layout items without a
    // widget are skipped.
    int width = 2;
    int height = 2;
    for (int i = 0; i < box->count(); ++i) {
        QWidget* widget = box->itemAt(i)->widget();
        if (!widget)
            continue;
        // Side widgets count for nothing: only the body speaks for its line.
        const QSize hint = widget == bodyLine ? body->sizeHint() : widget->sizeHint();
        width = qMax(width, hint.width());
        height += hint.height();
    }
    return QSize(width, height);
}

void NyListWidget::keyPressEvent(QKeyEvent* event)
{
    // A page may hand the key to a field inside this host (its search
    // field); a key that field does not take comes back up here and goes
    // no further, neither round again nor to the window.
    event->accept();
    if (passingKey)
        return;
    passingKey = true;
    // The QPointer guards the reset: a keyPressed handler may delete this host, and then
    // passingKey must not be written.
    const QPointer<NyListWidget> alive(this);
    Q_EMIT keyPressed(event);
    if (alive)
        passingKey = false;
}

void NyListWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Fills with transparent; the last argument is true only while the inside margin is non-zero.
    NyPainterController::instance()->paintRect(painter, rect(), QColor(Qt::transparent),
                                               box->contentsMargins().left() != 0);
}

void NyListWidget::resizeEvent(QResizeEvent*)
{
    // Both floating layers are raised and refitted inside the margin on every resize. With m = 1,
    // a 300x200 host gives each layer 298x198 at (1,1), and qMax keeps the sizes from going
    // negative for tiny hosts.
    const int m = box->contentsMargins().left();
    for (QWidget* layer : { static_cast<QWidget*>(frontWidget.data()), static_cast<QWidget*>(frontBuffer) }) {
        if (!layer)
            continue;
        layer->raise();
        layer->move(m, m);
        layer->resize(qMax(0, width() - 2 * m), qMax(0, height() - 2 * m));
    }
}

// --- Host slots ---------------------------------------------------------------

void NyListWidget::onBackClick()
{
    if (!currentPage)
        return;
    NyLog::instance()->trace("back click\n");
    // The click goes to the current page with argument 0; with no page it is ignored.
    currentPage->GoBack(0);
}

void NyListWidget::onAddWidget(QWidget& widget, int stretch, Qt::Alignment alignment)
{
    body->addItem(widget, stretch, alignment);
}

void NyListWidget::onInsertWidget(unsigned int index, QWidget& widget, int stretch, Qt::Alignment alignment)
{
    // The unsigned index is clamped to INT_MAX before it is narrowed to the body's int, so a huge
    // index cannot wrap to a negative one.
    body->insertItem(int(qMin(index, unsigned(INT_MAX))), widget, stretch, alignment);
}

void NyListWidget::onRemoveWidget(QWidget& widget)
{
    // A widget not in the item column is skipped, but the items are refitted either way.
    if (body->itemColumn->hasWidget(&widget))
        body->itemColumn->removeWidget(&widget);
    body->fitItems();
}

void NyListWidget::onSetPage(NyPageList& page)
{
    setPage(&page);
}

void NyListWidget::onClear()
{
    // Empties the body only; currentPage is kept.
    body->ClearBaseList();
}

void NyListWidget::onPageDelete(NyPageList& page)
{
    if (&page != currentPage.data())
        return;
    body->ClearBaseList();
    currentPage = nullptr;
}

void NyListWidget::onSelectWidget(int index)
{
    body->selectItemAt(index);
}

void NyListWidget::onSetHeader(QWidget& widget, int stretch, Qt::Alignment alignment)
{
    // Headers go in at index 0 of the host's own column, above the body line, so the newest header
    // is topmost. Footers are appended at the bottom.
    NySettableListWidget::insertWidget(0, &widget, stretch, alignment);
}

void NyListWidget::onRemoveHeader(QWidget& widget)
{
    NySettableListWidget::removeWidget(&widget);
}

void NyListWidget::onSetFooter(QWidget& widget, int stretch, Qt::Alignment alignment)
{
    NySettableListWidget::addWidget(&widget, stretch, alignment);
}

void NyListWidget::onRemoveFooter(QWidget& widget)
{
    NySettableListWidget::removeWidget(&widget);
}

// Stretch and alignment are ignored, since a front widget floats outside the layout.
void NyListWidget::onSetFrontWidget(QWidget& widget, int, Qt::Alignment)
{
    setFrontWidget(&widget);
}

void NyListWidget::onRemoveFrontWidget()
{
    clearFrontWidget();
}

void NyListWidget::onSetLeft_widget(QWidget& widget, int stretch, Qt::Alignment alignment)
{
    // Left widgets are inserted at index 0 of the body line, before the body; right widgets are
    // appended after it.
    bodyLine->insertWidget(0, &widget, stretch, alignment);
}

void NyListWidget::onRemoveLeft_widget(QWidget& widget)
{
    bodyLine->removeWidget(&widget);
}

void NyListWidget::onSetRight_widget(QWidget& widget, int stretch, Qt::Alignment alignment)
{
    bodyLine->addWidget(&widget, stretch, alignment);
}

void NyListWidget::onRemoveRight_widget(QWidget& widget)
{
    bodyLine->removeWidget(&widget);
}
