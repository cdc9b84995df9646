#pragma once

#include "widgets/boxes/NySettableLayout.h"

#include <QTime>

class NyTextWidget;

// The time of its making as "h:mm", never updated afterwards.
class NyTimeWidget : public NySettableLayout
{
    Q_OBJECT
public:
    explicit NyTimeWidget(QWidget* parent = nullptr);

    NyTextWidget* text;

    // Where the widget reads the time; tests put a fixed clock here.
    static QTime (*clock)();
};
