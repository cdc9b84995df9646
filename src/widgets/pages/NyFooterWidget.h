#pragma once

#include "widgets/boxes/NySettableLineWidget.h"

class NyButtonWidget;

// The footer bar of a footed page: left buttons, a stretch, right buttons.
// The buttons are children of the bar and go with it.
class NyFooterWidget : public NySettableLineWidget
{
    Q_OBJECT
public:
    explicit NyFooterWidget(QWidget* parent = nullptr);
    ~NyFooterWidget() override;

    // The caller connects the button's buttonClicked. Pages add their left
    // buttons before their right ones: a left button goes in front of the
    // last item of the bar.
    NyButtonWidget* addRightButton(const QString& text, const QString& iconPath = QString());
    NyButtonWidget* addLeftButton(const QString& text, const QString& iconPath = QString());

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NyButtonWidget* makeButton(const QString& text, const QString& iconPath);
};
