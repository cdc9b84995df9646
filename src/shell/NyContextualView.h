#pragma once

#include "widgets/hosts/NyListWidget.h"

#include <QPoint>
#include <QSize>

// A pop-up window that shows one page next to an anchor widget. The listener
// given at construction owns the view: it hears viewHidden and releases it.
class NyContextualView : public NyListWidget
{
    Q_OBJECT
public:
    explicit NyContextualView(QObject* listener);
    ~NyContextualView() override;

    void showAt(QWidget* anchor, int x, int y);

    // A menu shown here closes the view when one of its items is chosen.
    void setPage(NyPageList* page) override;
    void deletePage(NyPageList* next) override;

    // Where the view lies against its anchor, set by the creator:
    // 0 right edges aligned at the anchor's top, 1 below and right-aligned,
    // 2 below and left-aligned, 3 above and right-aligned.
    int placement = 0;

Q_SIGNALS:
    void viewHidden(NyContextualView& view);

protected:
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QPoint anchorPoint;
    QSize anchorSize;
};
