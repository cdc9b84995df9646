#include "widgets/hosts/NySplitList_widget.h"

#include "core/NyLog.h"
#include "widgets/boxes/NySettableLayout.h"
#include "widgets/boxes/NySettableLineWidget.h"
#include "widgets/boxes/NySplitterWidget.h"

NySplitList_widget::NySplitList_widget(QWidget* parent)
    : NyListWidget(parent)
    , splitter(new NySplitterWidget(Qt::Vertical, this))
    , lowerPane(new NySettableLayout(this))
{
    NyLog::instance()->trace("NySplitList_widget - ctor\n");
    removeWidget(bodyLine);
    splitter->addWidget(bodyLine);
    splitter->addWidget(lowerPane);
    splitter->setCollapsible(0, false);
    splitter->setCollapsible(1, false);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    addWidget(splitter, 10);
    // Nothing to show until a page hands over its widget.
    lowerPane->hide();
}

void NySplitList_widget::setPage(NyPageList* page)
{
    if (lowerPane->contentWidget())
        lowerPane->clear();
    lowerPane->hide();
    NyListWidget::setPage(page);
}

void NySplitList_widget::onSetSplitter(QWidget& widget)
{
    if (lowerPane->contentWidget() != &widget)
        lowerPane->setWidget(&widget, 0);
}

void NySplitList_widget::onShowSplitter()
{
    if (!lowerPane->contentWidget())
        return;
    lowerPane->show();
    fitPane();
}

void NySplitList_widget::onHideSplitter()
{
    lowerPane->hide();
}

void NySplitList_widget::onUpdateSplitter()
{
    fitPane();
}

// The pane gets what its widget asks for, but is never pressed below a
// third of the list; a widget taller than the whole list is left alone.
void NySplitList_widget::fitPane()
{
    QWidget* content = lowerPane->contentWidget();
    if (!isVisible() || !content)
        return;
    const int wanted = content->sizeHint().height();
    const int total = height();
    if (total < wanted || wanted <= 0 || total == 0)
        return;
    content->setMinimumHeight(qMin(wanted, total / 3));
    splitter->setSizes({ 0, wanted });
}
