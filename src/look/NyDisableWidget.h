#pragma once

#include "look/NyTimer.h"

#include <QWidget>

// Translucent black veil over a window or panel while it is disabled or busy.
// Only its first showing fades in; after any hide it comes back at full
// strength. The owner places, sizes, raises and shows it.
class NyDisableWidget : public QWidget
{
    Q_OBJECT
public:
    explicit NyDisableWidget(QWidget* parent);
    ~NyDisableWidget() override;

    // The fade's own 10 ms timer; tests replay chosen tick lengths through it.
    NyTimer timer;
    // Strength of the veil, 0 to 50.
    unsigned int alpha = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private Q_SLOTS:
    void onTimeout(int elapsedMs);
};
