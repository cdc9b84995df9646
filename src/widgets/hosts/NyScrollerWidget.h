#pragma once

#include <QPointer>
#include <QWidget>

// A translucent zone along the top or bottom edge of a list that scrolls it
// while the mouse rests on it: after a short wait it starts slowly and speeds
// up, faster the nearer the mouse is to the list's edge. The rows under the
// zone stay within reach: a click there stops the scrolling and goes to the
// widget under the pointer, as if the zone were not there.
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
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The widget of the list under a point of the zone.
    QWidget* widgetBeneath(const QPointF& at);
    void passOn(QWidget* target, QMouseEvent* event);

    // The widget that took the press a button is held down on: the move and
    // the release of that button go to it too.
    QPointer<QWidget> pressTarget;
};
