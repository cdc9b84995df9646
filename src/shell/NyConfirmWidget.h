#pragma once

#include "shell/NyEventItemWidget.h"

class NyConfirmEvent;
class NySettableLineWidget;

// The row of a confirm record: the plain row with "Yes" and "No" below the
// text. An answer reaches the receiver's slot, then the row asks to close.
class NyConfirmWidget : public NyEventItemWidget
{
    Q_OBJECT
public:
    NyConfirmWidget(NyConfirmEvent* event, QWidget* parent = nullptr);

    NySettableLineWidget* answers;
    NyButtonWidget* yesButton;
    NyButtonWidget* noButton;
    // Not owned.
    NyConfirmEvent* confirmEvent;

public Q_SLOTS:
    void onOk();
    void onCancel();

private:
    void answer(bool yes);
    QString yesText() const;
    // The answers in the language now.
    void showAnswers();
};
