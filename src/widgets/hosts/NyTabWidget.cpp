/*
 * Keeps a tab row inside a dock above a page area that holds the current tab's page. Each tab is
 * kept at the same position in two lists, tabs and pages, and is also mapped to its page in
 * pagesByButton. The button's click reaches onSwitchTab, and switchTo broadcasts tabSelected,
 * which every button receives through onSelect. All selection paths pass through switchTo. Removal
 * first cuts both directions of that signal link.
 */
#include "widgets/hosts/NyTabWidget.h"

#include "core/NyConnect.h"
#include "core/NyLog.h"
#include "widgets/hosts/NyDockWidget.h"
#include "widgets/boxes/NySettableLayout.h"
#include "widgets/boxes/NySettableLineWidget.h"

NyTabWidget::NyTabWidget(QWidget* parent)
    : NySettableColumnWidget(parent)
    , dock(new NyDockWidget(this))
    , area(new NySettableLayout(this))
{
    box->setSpacing(0);
    // The bar keeps its height; the page area takes the rest.
    NySettableListWidget::addWidget(dock, 0);
    NySettableListWidget::addWidget(area, 10);
}

NyTabWidget::~NyTabWidget()
{
    disconnect();
}

void NyTabWidget::AddTab(QWidget* tab, QWidget* page, int stretch, Qt::Alignment alignment)
{
    // The row's last item comes after the tabs, so a new tab goes before it.
    InsertTab(tabBar()->count() - 1, tab, page, stretch, alignment);
}

void NyTabWidget::InsertTab(int index, QWidget* tab, QWidget* page, int stretch, Qt::Alignment alignment)
{
    NyLog::instance()->trace("NyTabWidget - InsertTab %d\n", index);
    // A tab already present is refused, which keeps every key in pagesByButton unique.
    if (!tab || hasTab(tab))
        return;
    // Outside this range the row and the tab list would disagree (or the
    // button would land among the bar's spacings).
    if (index < 2 || index > tabBar()->count() - 1)
        return;

    // Row positions and list positions are offset by one and two from index. For example, index 4
    // puts the button at row position 3 and at position 2 of tabs and pages.
    tabBar()->insertWidget(uint(index - 1), tab, stretch, alignment);
    pagesByButton.insert(tab, page);
    if (page)
        page->hide();
    NyConnect::text(tab, SIGNAL(clicked(QWidget&)), this, SLOT(onSwitchTab(QWidget&)));
    NyConnect::text(this, SIGNAL(tabSelected(QWidget&)), tab, SLOT(onSelect(QWidget&)));
    tabs.insert(index - 2, tab);
    pages.insert(index - 2, page);

    // Connected first, so the new button already hears its own selection.
    if (firstTab) {
        switchTo(tab);
        firstTab = false;
    }
}

void NyTabWidget::RemoveTab(int index)
{
    NyLog::instance()->trace("NyTabWidget - RemoveTab %d\n", index);
    if (index < 0 || index >= tabs.size())
        return;
    QWidget* tab = tabs.at(index);
    // The link is cut first, so the removed button can no longer switch tabs or hear selections.
    unlink(tab);
    tabBar()->removeWidget(tab);
    pagesByButton.remove(tab);
    // No other tab is chosen: the owner decides what comes next.
    if (tab == current) {
        area->clear();
        current = nullptr;
    }
    tabs.remove(index);
    // Both lists drop the same position, which keeps tab i paired with page i.
    pages.remove(index);
}

void NyTabWidget::RemoveTabButton(QWidget* tab)
{
    const int index = indexOfTab(tab);
    if (index >= 0)
        RemoveTab(index);
}

void NyTabWidget::SelectTab(QWidget* tab)
{
    if (hasTab(tab))
        switchTo(tab);
}

void NyTabWidget::SelectTabAt(int index)
{
    if (QWidget* tab = tabAt(index))
        switchTo(tab);
}

void NyTabWidget::onSwitchTab(QWidget& tab)
{
    if (hasTab(&tab))
        switchTo(&tab);
}

void NyTabWidget::clear()
{
    for (QWidget* tab : std::as_const(tabs)) {
        unlink(tab);
        tabBar()->removeWidget(tab);
        if (tab == current)
            current = nullptr;
    }
    pagesByButton.clear();
    tabs.clear();
    pages.clear();
    area->clear();
    // The first-tab flag keeps its value: after a clear nothing is selected
    // by itself.
}

void NyTabWidget::switchTo(QWidget* tab)
{
    // Selecting the current tab again emits nothing.
    if (tab == current)
        return;
    NyLog::instance()->trace("NyTabWidget - Switching tab\n");
    // Emitted before anything changes, so listeners still see the old page in the area.
    Q_EMIT tabChanging(*tab);

    QWidget* page = qobject_cast<QWidget*>(pagesByButton.value(tab));
    if (page)
        area->setWidget(page, 0);
    else
        area->clear();

    if (current) {
        QWidget* previous = qobject_cast<QWidget*>(pagesByButton.value(current));
        // Two tabs may share a page; the one just shown must stay visible.
        if (previous && previous != page)
            previous->hide();
    }
    current = tab;
    // Every button hears this, and onSelect marks only the one that matches.
    Q_EMIT tabSelected(*tab);
}

void NyTabWidget::unlink(QWidget* tab)
{
    QObject::disconnect(tab, nullptr, this, nullptr);
    QObject::disconnect(this, nullptr, tab, nullptr);
}

NySettableLineWidget* NyTabWidget::tabBar() const
{
    return dock->row;
}

QWidget* NyTabWidget::currentPage() const
{
    return area->contentWidget();
}

int NyTabWidget::indexOfTab(QWidget* tab) const
{
    // Answers -1 for a tab that is not in the bar.
    return int(tabs.indexOf(tab));
}

int NyTabWidget::currentIndex() const
{
    return current ? indexOfTab(current) : -1;
}

QWidget* NyTabWidget::tabAt(int index) const
{
    if (index < 0 || index >= tabs.size())
        return nullptr;
    return tabs.at(index);
}

QWidget* NyTabWidget::hasTab(QWidget* tab) const
{
    // Answers the pointer itself, or null for a null or unknown tab.
    return tab && tabs.contains(tab) ? tab : nullptr;
}

void NyTabWidget::showAllTabs()
{
    for (QWidget* tab : std::as_const(tabs))
        tab->show();
}

void NyTabWidget::hideAllTabs()
{
    for (QWidget* tab : std::as_const(tabs))
        tab->hide();
}

void NyTabWidget::showTabAt(int index)
{
    if (QWidget* tab = tabAt(index))
        tab->show();
}

void NyTabWidget::hideTabAt(int index)
{
    if (QWidget* tab = tabAt(index))
        tab->hide();
}

void NyTabWidget::showPageTab(QWidget* page)
{
    if (page)
        if (QWidget* tab = qobject_cast<QWidget*>(pagesByButton.key(page)))
            tab->show();
}

void NyTabWidget::hidePageTab(QWidget* page)
{
    if (page)
        if (QWidget* tab = qobject_cast<QWidget*>(pagesByButton.key(page)))
            tab->hide();
}
