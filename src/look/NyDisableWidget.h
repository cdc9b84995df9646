#pragma once

#include "look/NyTimer.h"

#include <QColor>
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

    // The colour of a contact's name laid over the veil between those rows:
    // white, or a blocked contact's red in the shade that reads on the
    // theme's background under the veil at full strength.
    QColor nameColor(bool blocked, int top, int bottom) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private Q_SLOTS:
    void onTimeout(int elapsedMs);
};
