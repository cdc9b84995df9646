#pragma once

#include <QScrollArea>

class QScrollBar;
class QTimer;

// Frameless scroll area that can follow the end of growing content: when the
// content grows while the view shows its end, it glides down to the new end
// on the global tick, or jumps there while the area is being resized.
class NyScrollAreaWidget : public QScrollArea
{
    Q_OBJECT
public:
    explicit NyScrollAreaWidget(QWidget* parent = nullptr);
    ~NyScrollAreaWidget() override;

    void setScrollBar(QScrollBar* bar);
    void setBackgroundColor(const QColor& colour);

    // Set by the owner of the list body; nothing here changes it.
    bool followsEnd = false;
    // The follow animation's speed, 0 while none runs.
    float speed = 0;

public Q_SLOTS:
    void onRangeChanged(int min, int max);
    void onUpdateRange();
    void onUpdateResize();
    void onInstantUpdateRange();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void stopAnimation();

    int lastMaximum = -1;
    bool resizing = false;
    QTimer* resizeTimer;
    bool firstShow = true;
    QTimer* endTimer;
};
