#pragma once

#include "look/NyTimer.h"

#include <QColor>
#include <QWidget>

class NyPictureWidget;
class NyScrollAreaWidget;
class NyScrollBarWidget;
class NyScrollerWidget;
class NySettableColumnWidget;

// The body of a page host: a column of the page's widgets in a frameless
// scroll area, hover zones at both edges that scroll it, and the slide that
// moves the old page out and the new one in when the host changes page.
class NyBaseListWidget : public QWidget
{
    Q_OBJECT
public:
    explicit NyBaseListWidget(QWidget* parent = nullptr);
    ~NyBaseListWidget() override;

    void addItem(QWidget& widget, int stretch = 0, Qt::Alignment alignment = Qt::Alignment());
    void insertItem(int index, QWidget& widget, int stretch = 0, Qt::Alignment alignment = Qt::Alignment());
    void ClearBaseList();
    void fitItems();
    void scrollToTop();
    void startTransition(int direction);
    void runTransition();
    int maxItemWidth() const;
    void selectItemAt(int index);
    int contentHeight() const;
    void updateScrollers();
    void setBackgroundColor(const QColor& colour);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    NyScrollerWidget* upScroller;
    NyScrollerWidget* downScroller;
    NySettableColumnWidget* itemColumn;
    // Qt::white: the body follows the theme's background colour.
    QColor backgroundColor;
    NyScrollAreaWidget* scrollArea;
    NyScrollBarWidget* scrollBar;
    int transitionDirection = 0;
    NyTimer transitionTimer;
    NyPictureWidget* snapshot;

Q_SIGNALS:
    void selectItem();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private Q_SLOTS:
    void onUpScrollUpdate(int pixels);
    void onDownScrollUpdate(int pixels);
    void onValueChanged(int value);
    void onRangeChanged(int min, int max);
    void onScrollBarShown();
    void onScrollBarHidden();
    void onUpdateTransition(int elapsedMs);
    void onThemeApplied();

private:
    QColor paintedColor() const;
    void placeScrollers();
    void endTransition();
};
