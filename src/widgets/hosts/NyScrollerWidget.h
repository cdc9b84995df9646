#pragma once

#include <QWidget>

// A translucent zone along the top or bottom edge of a list that scrolls it
// while the mouse rests on it: after a short wait it starts slowly and speeds
// up, faster the nearer the mouse is to the list's edge.
class NyScrollerWidget : public QWidget
{
    Q_OBJECT
public:
    NyScrollerWidget(int step, bool direction, QWidget* parent = nullptr);
    ~NyScrollerWidget() override;

    // false: along the top edge (scrolls up); true: along the bottom edge.
    bool direction;
    int percent = 0;
    float speed = 0;
    float step;
    int interval = 10;
    bool waiting = true;
    int accumulated = 0;

Q_SIGNALS:
    void scroll(int pixels);

public Q_SLOTS:
    void updateScroller(int elapsedMs);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
