#pragma once

#include "widgets/boxes/NySettableLineWidget.h"

class NyTextWidget;

// A gloss bar with one centred bold white text and a grey bottom line.
class NyTitle : public NySettableLineWidget
{
    Q_OBJECT
public:
    explicit NyTitle(const QString& text, QWidget* parent = nullptr);
    ~NyTitle() override;

    void setText(const QString& text);

    NyTextWidget* title;

protected:
    void paintEvent(QPaintEvent* event) override;
};
