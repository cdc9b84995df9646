#pragma once

#include "widgets/boxes/NySettableLineWidget.h"

class NyButtonWidget;
class NyTextWidget;

// The bar over the web view: "< Back" and "Next >" buttons on the left and a
// status text on the right, on a gloss bar. Its owner connects the buttons
// and writes the status.
class NyWebBar_widget : public NySettableLineWidget
{
    Q_OBJECT
public:
    explicit NyWebBar_widget(QWidget* parent = nullptr);

    NyButtonWidget* backButton;
    NyButtonWidget* nextButton;
    NyTextWidget* statusText;

protected:
    void paintEvent(QPaintEvent* event) override;
};
