#pragma once

#include "widgets/boxes/NySettableLayout.h"

#include <QColor>

// A one-child holder drawn as a filled box with a thin border.
class NyFrameWidget : public NySettableLayout
{
    Q_OBJECT
public:
    explicit NyFrameWidget(QWidget* parent = nullptr);

    // The transparent (4, 4, 4) stands for the style's background colour, so
    // a frame left at it follows the theme; any other value is painted as is.
    QColor frameColor;

    // The resolved colour the frame paints with now.
    QColor paintedColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    // A frame does not report its resizes as a box does.
    void resizeEvent(QResizeEvent* event) override;
};
