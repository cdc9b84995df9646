/*
 * Builds a collapsible section as a column of header, content column and separator rule, and sends
 * box operations and page host requests into the content column. Given a title and picture, it
 * makes its own NyExpandItemWidget header and wires it both ways: a click on the header toggles
 * the section through onChangeMode, and expandModeUpdated keeps the header's icon and text in
 * step. Given any other header widget, only the layout is built. A hosted page is tracked through
 * a QPointer and is asked to take its widgets down when it is replaced or cleared, or when the
 * section is destroyed.
 */
#include "widgets/hosts/NyExpandWidget.h"

#include "core/NyLog.h"
#include "widgets/pages/NyPageList.h"
#include "widgets/boxes/NySeparatorWidget.h"

NyExpandWidget::NyExpandWidget(const QString& title, const QString& picturePath, QWidget* parent)
    : NySettableColumnWidget(parent)
    , content(new NySettableColumnWidget(this))
{
    // headerItem is set before createExpandWidget so that the setLocked(false) call at its end
    // reaches the header.
    headerItem = new NyExpandItemWidget(title, picturePath, this);
    createExpandWidget(headerItem);
    connect(headerItem, &NyExpandItemWidget::expandClicked, this, &NyExpandWidget::onChangeMode);
    connect(this, &NyExpandWidget::expandModeUpdated, headerItem, &NyExpandItemWidget::onExpandModeUpdated);
    // createExpandWidget has just set mode to expanded, so the header starts with the expanded
    // icon and a bold title.
    headerItem->setExpandMode(mode);
    headerItem->update();
}

NyExpandWidget::NyExpandWidget(QWidget* headerWidget, QWidget* parent)
    : NySettableColumnWidget(parent)
    , content(new NySettableColumnWidget(this))
{
    // headerItem stays null here, so setLocked and mode changes have no header to update.
    createExpandWidget(headerWidget);
}

NyExpandWidget::~NyExpandWidget()
{
    // The page takes its widgets down with no next page. A page already deleted elsewhere leaves
    // the QPointer null and is skipped.
    if (page)
        page->DeletePage(nullptr);
    page = nullptr;
}

NyPageList* NyExpandWidget::currentPage() const
{
    return page.data();
}

void NyExpandWidget::createExpandWidget(QWidget* headerWidget)
{
    NyLog::instance()->trace("NyExpandWidget - createExpandWidget\n");
    separator = new NySeparatorWidget(this, true);
    separatorHidden = false;
    header = headerWidget;
    // The section's own box holds header, content with stretch 10, then separator. These go
    // through the base addWidget because this class's addWidget sends widgets into content.
    NySettableListWidget::addWidget(header);
    NySettableListWidget::addWidget(content, 10);
    NySettableListWidget::addWidget(separator);
    box->setSpacing(0);
    content->boxLayout()->setSpacing(0);
    mode = EXPAND_WIDGET_EXPANDED;
    page = nullptr;
    setLocked(false);
    NyLog::instance()->trace("NyExpandWidget - createExpandWidget over\n");
}

void NyExpandWidget::expand()
{
    if (mode == EXPAND_WIDGET_EXPANDED)
        return;
    content->show();
    mode = EXPAND_WIDGET_EXPANDED;
    Q_EMIT expandModeUpdated(EXPAND_WIDGET_EXPANDED);
    // The separator returns only if setSeparatorHidden has not hidden it; collapse always hides
    // it.
    if (!separatorHidden)
        separator->show();
}

void NyExpandWidget::collapse()
{
    if (mode == EXPAND_WIDGET_COLLAPSED)
        return;
    content->hide();
    mode = EXPAND_WIDGET_COLLAPSED;
    Q_EMIT expandModeUpdated(EXPAND_WIDGET_COLLAPSED);
    separator->hide();
}

void NyExpandWidget::onChangeMode()
{
    // A locked section is opened and closed by its owner only.
    if (locked)
        return;
    if (mode == EXPAND_WIDGET_COLLAPSED)
        expand();
    else
        collapse();
}

void NyExpandWidget::setLocked(bool on)
{
    locked = on;
    // Only a section with its own header item passes the lock on. Locking does not change the
    // section's own mode or content visibility.
    if (headerItem)
        headerItem->setLocked(on);
}

void NyExpandWidget::setSeparatorHidden(bool hidden)
{
    if (hidden == separatorHidden)
        return;
    separatorHidden = hidden;
    separator->setVisible(!hidden);
}

void NyExpandWidget::addWidget(QWidget* widget, int stretch, Qt::Alignment alignment)
{
    content->addWidget(widget, stretch, alignment);
}

void NyExpandWidget::insertWidget(unsigned int index, QWidget* widget, int stretch, Qt::Alignment alignment)
{
    content->insertWidget(index, widget, stretch, alignment);
}

void NyExpandWidget::removeWidget(QWidget* widget)
{
    content->removeWidget(widget);
}

void NyExpandWidget::setPage(NyPageList& newPage)
{
    NyLog::instance()->trace("NyExpandWidget - setting page\n");
    // previous stays a raw pointer after page is cleared, so CreatePage can be told which page it
    // follows. page is set only once the new page has built itself.
    NyPageList* previous = page;
    if (previous) {
        previous->DeletePage(nullptr);
        page = nullptr;
    }
    // The page's widgets arrive one by one: show them all at once.
    setUpdatesEnabled(false);
    newPage.CreatePage(this, previous);
    setUpdatesEnabled(true);
    page = &newPage;
}

void NyExpandWidget::clear(NyPageList* next)
{
    if (page) {
        // page is cleared before DeletePage, so an onPageDelete callback for the same page during
        // it finds no match.
        NyPageList* leaving = page;
        page = nullptr;
        leaving->DeletePage(next);
    }
    content->clear();
}

void NyExpandWidget::onAddWidget(QWidget& widget, int stretch, Qt::Alignment alignment)
{
    addWidget(&widget, stretch, alignment);
}

void NyExpandWidget::onInsertWidget(unsigned int index, QWidget& widget, int stretch, Qt::Alignment alignment)
{
    insertWidget(index, &widget, stretch, alignment);
}

void NyExpandWidget::onRemoveWidget(QWidget& widget)
{
    removeWidget(&widget);
}

void NyExpandWidget::onSetPage(NyPageList& newPage)
{
    setPage(newPage);
}

void NyExpandWidget::onClear()
{
    // Unlike clear, this leaves the hosted page in place and only empties the content.
    content->clear();
}

void NyExpandWidget::onPageDelete(NyPageList& dying)
{
    // Notices about any page other than the hosted one are ignored.
    if (&dying != page.data())
        return;
    // The page is going: empty the content without calling it back.
    content->clear();
    page = nullptr;
}
