#pragma once

#include "widgets/boxes/NySettableColumnWidget.h"
#include "widgets/hosts/NyVectorMap.h"

#include <QVector>

class NyDockWidget;
class NySettableLayout;
class NySettableLineWidget;

// A bar of tab buttons over a page area that shows the current tab's page.
// A tab button is any widget with the signal clicked(QWidget&) and the slot
// onSelect(QWidget&). The tab widget owns neither buttons nor pages: whoever
// adds a tab deletes both after removing it.
class NyTabWidget : public NySettableColumnWidget
{
    Q_OBJECT
public:
    explicit NyTabWidget(QWidget* parent = nullptr);
    ~NyTabWidget() override;

    void AddTab(QWidget* tab, QWidget* page, int stretch = 0, Qt::Alignment alignment = Qt::Alignment());
    // The index counts the items of the tab row: 2 puts the tab first, the
    // row's count - 1 appends it, the row's count - 2 goes before the last tab.
    void InsertTab(int index, QWidget* tab, QWidget* page, int stretch = 0,
                   Qt::Alignment alignment = Qt::Alignment());
    void RemoveTab(int index);
    void RemoveTabButton(QWidget* tab);
    void SelectTab(QWidget* tab);
    void SelectTabAt(int index);

    NySettableLineWidget* tabBar() const;
    QWidget* currentTab() const { return current; }
    QWidget* currentPage() const;
    int indexOfTab(QWidget* tab) const;
    int currentIndex() const;
    QWidget* tabAt(int index) const;
    QWidget* hasTab(QWidget* tab) const;
    int tabCount() const { return int(tabs.size()); }
    NySettableLayout* pageArea() const { return area; }

    void showAllTabs();
    void hideAllTabs();
    void showTabAt(int index);
    void hideTabAt(int index);
    void showPageTab(QWidget* page);
    void hidePageTab(QWidget* page);

public Q_SLOTS:
    void onSwitchTab(QWidget& tab);
    void clear() override;

Q_SIGNALS:
    // Before the switch: currentTab() still answers the previous tab.
    void tabChanging(QWidget& tab);
    void tabSelected(QWidget& tab);

private:
    void switchTo(QWidget* tab);
    void unlink(QWidget* tab);

    NyDockWidget* dock;
    NySettableLayout* area;
    bool firstTab = true;
    NyVectorMap pagesByButton;
    QWidget* current = nullptr;
    QVector<QWidget*> tabs;
    QVector<QWidget*> pages;
};
