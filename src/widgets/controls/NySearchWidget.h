#pragma once

#include "widgets/boxes/NySettableLineWidget.h"

class NyLineEdit_widget;
class NyPictureWidget;

// The search field: a magnifier and a frameless line edit on white. Owners
// use the line edit directly (its text changes, the keyboard focus).
class NySearchWidget : public NySettableLineWidget
{
    Q_OBJECT
public:
    explicit NySearchWidget(QWidget* parent = nullptr);

    NyPictureWidget* icon;
    NyLineEdit_widget* lineEdit;

protected:
    void paintEvent(QPaintEvent* event) override;
};
