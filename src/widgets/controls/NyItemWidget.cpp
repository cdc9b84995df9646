/*
 * Implements a list line that forwards every settable operation to a main line and can swap that
 * line for a page line filled by a hosted NyPageList. The hosted page is held through a guarded
 * pointer. setPage, closePage, clearItem and the destructor each tell the current page to delete
 * itself before dropping it, while onPageDelete only forgets it. Mouse handlers keep the
 * highlighted, selected and pressed flags, which paintEvent turns into a background kind, and
 * entering and leaving also recolour the registered texts and signal listeners.
 */
#include "widgets/controls/NyItemWidget.h"

#include "core/NyLog.h"
#include "look/NyPainterController.h"
#include "look/NyStyle.h"
#include "widgets/pages/NyPageList.h"
#include "widgets/text/NyTextWidget.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

NyItemWidget::NyItemWidget(QWidget* parent)
    : NySettableLineWidget(parent)
{
    NyLog::instance()->trace("NyItemWidget - ctor\n");
    mainLine_ = new NySettableLineWidget(this);
    mainLine_->boxLayout()->setContentsMargins(3, 3, 3, 3);
    pageLine_ = new NySettableLineWidget(this);
    pageLine_->boxLayout()->setContentsMargins(3, 3, 3, 3);
    // The list base's addWidget is named directly because the item's own override forwards to the
    // main line, which would put the two lines inside the main line.
    NySettableListWidget::addWidget(mainLine_);
    NySettableListWidget::addWidget(pageLine_);
    // The item starts on its content, and only one of the two lines shows at a time.
    pageLine_->hide();
    NyLog::instance()->trace("NyItemWidget - ctor over\n");
}

NyItemWidget::~NyItemWidget()
{
    // The page deletes itself first, while the page line it filled still exists.
    if (NyPageList* page = currentPage.data()) {
        page->DeletePage(nullptr);
        currentPage = nullptr;
    }
    // The lines are not emptied: their boxes go with them and delete what
    // they hold, the layouts given to the item included.
    registeredTexts.clear();
    delete mainLine_;
    delete pageLine_;
    disconnect();
}

NyPageList* NyItemWidget::page() const
{
    return currentPage.data();
}

// --- Settable operations: the main line ------------------------------------------

void NyItemWidget::addWidget(QWidget* widget, int stretch, Qt::Alignment alignment)
{
    mainLine_->addWidget(widget, stretch, alignment);
}

void NyItemWidget::insertWidget(unsigned int index, QWidget* widget, int stretch, Qt::Alignment alignment)
{
    mainLine_->insertWidget(index, widget, stretch, alignment);
}

void NyItemWidget::addLayout(QLayout* layout, int stretch)
{
    mainLine_->addLayout(layout, stretch);
}

void NyItemWidget::insertLayout(unsigned int index, QLayout* layout, int stretch)
{
    mainLine_->insertLayout(index, layout, stretch);
}

void NyItemWidget::removeWidget(QWidget* widget)
{
    mainLine_->removeWidget(widget);
}

void NyItemWidget::removeWidgetAt(int index)
{
    mainLine_->removeWidgetAt(index);
}

void NyItemWidget::removeItemAt(int index)
{
    mainLine_->removeItemAt(index);
}

void NyItemWidget::clear()
{
    mainLine_->clear();
}

int NyItemWidget::count()
{
    return mainLine_->count();
}

void NyItemWidget::addSpacing(int size)
{
    mainLine_->addSpacing(size);
}

void NyItemWidget::insertSpacing(unsigned int index, int size)
{
    mainLine_->insertSpacing(index, size);
}

void NyItemWidget::addStretch(int stretch)
{
    mainLine_->addStretch(stretch);
}

void NyItemWidget::insertStretch(unsigned int index, int stretch)
{
    mainLine_->insertStretch(index, stretch);
}

// --- Hosting a page -----------------------------------------------------------------

void NyItemWidget::setPage(NyPageList& page)
{
    NyLog::instance()->trace("NyItemWidget - setting page\n");
    // The lines switch before the page is built, so the page fills a line that is already visible.
    mainLine_->hide();
    pageLine_->show();

    // The item passes no successor, so the page it replaces records no
    // forward page.
    NyPageList* previous = currentPage.data();
    if (previous) {
        previous->DeletePage(nullptr);
        currentPage = nullptr;
    }

    // Repaints are held off while the page fills the page line, and the single update below paints
    // the finished line.
    setUpdatesEnabled(false);
    page.CreatePage(this, previous);
    setUpdatesEnabled(true);

    currentPage = &page;
    update();
    // A page opened under the mouse emits entered again, as a fresh hover would.
    if (highlighted)
        Q_EMIT entered(*this);
}

void NyItemWidget::closePage()
{
    if (NyPageList* page = currentPage.data()) {
        page->DeletePage(nullptr);
        currentPage = nullptr;
    }
    // The main line comes back even when no page was hosted.
    mainLine_->show();
    pageLine_->hide();
}

void NyItemWidget::clearItem()
{
    // Only the main line is emptied, and visibility is left alone, so an item that was showing a
    // page stays on an empty page line.
    if (NyPageList* page = currentPage.data()) {
        page->DeletePage(nullptr);
        currentPage = nullptr;
    }
    clear();
}

void NyItemWidget::onAddWidget(QWidget& widget, int stretch, Qt::Alignment alignment)
{
    pageLine_->addWidget(&widget, stretch, alignment);
}

void NyItemWidget::onInsertWidget(uint index, QWidget& widget, int stretch, Qt::Alignment alignment)
{
    pageLine_->insertWidget(index, &widget, stretch, alignment);
}

void NyItemWidget::onRemoveWidget(QWidget& widget)
{
    pageLine_->removeWidget(&widget);
}

void NyItemWidget::onSetPage(NyPageList& page)
{
    setPage(page);
}

void NyItemWidget::onClear()
{
    pageLine_->clear();
}

void NyItemWidget::onPageDelete(NyPageList& page)
{
    // A delete notice from any page other than the current one is ignored.
    if (&page != currentPage.data())
        return;
    // Unlike closePage, this does not bring back the main line, so the page line stays shown and
    // empty.
    pageLine_->clear();
    currentPage = nullptr;
}

// --- Looks --------------------------------------------------------------------------

void NyItemWidget::setHighlight(bool on)
{
    NyLog::instance()->trace("NyItemWidget - setHighlight\n");
    // This base version only repaints, and the registered texts keep their colour until
    // updateTextColors runs.
    highlighted = on;
    update();
}

void NyItemWidget::setSelected(bool on)
{
    selected = on;
    updateTextColors();
    update();
}

void NyItemWidget::addTextWidget(NyTextWidget* text)
{
    if (!text || registeredTexts.contains(text))
        return;
    registeredTexts.append(text);
    updateTextColors();
}

void NyItemWidget::removeTextWidget(NyTextWidget* text)
{
    registeredTexts.removeAll(text);
}

void NyItemWidget::updateTextColors()
{
    // Highlighted or selected items give their texts the style's item text colour, and all other
    // items give them black.
    const QColor colour = (highlighted || selected) ? NyStyle::instance()->getItemTextColor() : QColor(Qt::black);
    for (NyTextWidget* text : std::as_const(registeredTexts))
        text->setColor(colour);
}

// --- Mouse --------------------------------------------------------------------------

void NyItemWidget::enterEvent(QEnterEvent* event)
{
    NySettableLineWidget::enterEvent(event);
    highlighted = true;
    Q_EMIT updateDynamicWidget(*this, DYNAMIC_INTERFACE_WIDGET_SHOW);
    updateTextColors();
    Q_EMIT entered(*this);
    update();
}

void NyItemWidget::leaveEvent(QEvent* event)
{
    // A null event skips only the base handler, and the reset and signals below still run.
    if (event)
        NySettableLineWidget::leaveEvent(event);
    highlighted = false;
    Q_EMIT updateDynamicWidget(*this, DYNAMIC_INTERFACE_WIDGET_HIDE);
    updateTextColors();
    // Leaving clears pressed, so a release delivered after a leave emits no itemClicked.
    pressed = false;
    Q_EMIT left(*this);
    update();
}

void NyItemWidget::hideEvent(QHideEvent* event)
{
    NySettableLineWidget::hideEvent(event);
    NyLog::instance()->trace("--- NyItemWidget - hideEvent ---\n");
    // An item hidden under the mouse ends its hover and hides its pop-up.
    QEvent leave(QEvent::Leave);
    leaveEvent(&leave);
}

void NyItemWidget::mousePressEvent(QMouseEvent* event)
{
    NyLog::instance()->trace("--- NyItemWidget - mousePressEvent ---\n");
    event->accept();
    Q_EMIT itemPressed(*this);
    pressed = true;
    update();
}

void NyItemWidget::mouseReleaseEvent(QMouseEvent* event)
{
    NyLog::instance()->trace("--- NyItemWidget - mouseReleaseEvent ---\n");
    event->accept();
    // A release counts only after a press on this item that no leave or hide has cancelled.
    if (!pressed)
        return;
    pressed = false;
    // A listener may take the item away (a list rebuilt on a choice).
    QPointer<NyItemWidget> self(this);
    Q_EMIT itemClicked(*this);
    if (self)
        update();
}

void NyItemWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    NyLog::instance()->trace("--- NyItemWidget - mouseDoubleClickEvent ---\n");
    event->accept();
    // Setting pressed here lets the release that ends a double click emit itemClicked too. Qt
    // delivers press, release, double click, release, so listeners get itemClicked twice around
    // one itemDoubleClicked.
    pressed = true;
    Q_EMIT itemDoubleClicked(*this);
}

void NyItemWidget::paintEvent(QPaintEvent*)
{
    if (!backgroundEnabled)
        return;
    // Kinds are 0 for nothing, 1 for highlighted, 2 for selected, 3 for pressed and 4 for selected
    // and highlighted. Pressed wins over the others, so a pressed selected item paints kind 3.
    int kind = 0;
    if (pressed)
        kind = 3;
    else if (selected)
        kind = highlighted ? 4 : 2;
    else if (highlighted)
        kind = 1;
    if (kind == 0)
        return;

    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    NyPainterController* paint = NyPainterController::instance();
    paint->paintItemBackground(painter, QRectF(0, 0, w, h), kind);
    // One-pixel lines edge the background at the top and bottom, and the bottom line is more
    // opaque.
    paint->paintRect(painter, QRect(0, 0, w, 1), QColor(100, 100, 100, 100), false);
    paint->paintRect(painter, QRect(0, h - 1, w, 1), QColor(100, 100, 100, 150), false);
}
