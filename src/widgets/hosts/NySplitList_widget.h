#pragma once

#include "widgets/hosts/NyListWidget.h"

class NySettableLayout;
class NySplitterWidget;

// A page host whose list sits over a second pane in a vertical splitter. The
// shown page hands the pane one widget and shows, hides and refits it; every
// page change hides the pane and lets go of its widget.
class NySplitList_widget : public NyListWidget
{
    Q_OBJECT
public:
    explicit NySplitList_widget(QWidget* parent = nullptr);

    NySplitterWidget* splitter;
    NySettableLayout* lowerPane;

public Q_SLOTS:
    void setPage(NyPageList* page) override;

    void onSetSplitter(QWidget& widget);
    void onShowSplitter();
    void onHideSplitter();
    void onUpdateSplitter();

private:
    void fitPane();
};
