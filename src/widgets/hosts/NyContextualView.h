#pragma once

#include "widgets/hosts/NyListWidget.h"

#include <QPoint>
#include <QSize>
#include <QString>

class NyButtonWidget;
class NyExpandItemWidget;
class NySettableListWidget;

// The pop-up window every menu page opens in, beside the widget that opened
// it. A menu with a title gets a header with that title and a close button
// "x". While the view is visible the main windows wear their veil.
//
// The listener given at construction owns the view: it hears viewHidden
// (slot "onViewHidden(NyContextualView &)") and releases the view with a
// deferred delete. A view serves one showing.
class NyContextualView : public NyListWidget
{
    Q_OBJECT
public:
    explicit NyContextualView(QObject* listener);
    ~NyContextualView() override;

    // Places the view against the anchor's rectangle, offset by (x, y) from
    // the anchor's top-left corner, and shows it.
    void showAt(QWidget& anchor, int x, int y);
    void hideView();
    void placeAtAnchor();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Null while no titled menu is shown.
    NyButtonWidget* closeButton = nullptr;
    NyExpandItemWidget* header = nullptr;
    QString title;
    // Where the view lies against its anchor, set by the creator before
    // showing: 1 below and right-aligned, 2 below and left-aligned, 3 above
    // and right-aligned, anything else over the anchor and right-aligned.
    int placement = 0;
    QPoint anchorPoint = QPoint(-1, -1);
    QSize anchorSize = QSize(-1, -1);

public Q_SLOTS:
    void setPage(NyPageList* page) override;
    void deletePage(NyPageList* next) override;
    void onCloseMenu();
    void onLayoutResize(NySettableListWidget& column);

Q_SIGNALS:
    void viewHidden(NyContextualView& view);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void placeCloseButton();
    void linkCloseMenu(NyPageList* page, bool connecting);
};
