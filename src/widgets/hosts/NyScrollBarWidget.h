#pragma once

#include <QScrollBar>

// A scroll bar that says when it appears and disappears, so that the list
// around it can give its items the width the bar frees or takes.
class NyScrollBarWidget : public QScrollBar
{
    Q_OBJECT
public:
    explicit NyScrollBarWidget(QWidget* parent = nullptr);
    NyScrollBarWidget(Qt::Orientation orientation, QWidget* parent = nullptr);

Q_SIGNALS:
    void scrollBarShown();
    void scrollBarHidden();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};
