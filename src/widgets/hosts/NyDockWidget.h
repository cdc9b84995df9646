#pragma once

#include "widgets/boxes/NySettableColumnWidget.h"

class NySettableLineWidget;

// The bar of a tab widget: a row of tab buttons, left-aligned between two
// small spacings, over a small spacing. It draws nothing itself so the
// window behind it shows through.
class NyDockWidget : public NySettableColumnWidget
{
    Q_OBJECT
public:
    explicit NyDockWidget(QWidget* parent = nullptr);

    NySettableLineWidget* row;

protected:
    void paintEvent(QPaintEvent* event) override;
};
