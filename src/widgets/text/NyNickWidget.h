#pragma once

#include "widgets/boxes/NySettableLineWidget.h"

class NyLabelWidget;
class NySeparatorWidget;

// A small name plate with a rule running from it to the far end, on the
// right of the text, or on its left when the separator comes first.
class NyNickWidget : public NySettableLineWidget
{
    Q_OBJECT
public:
    NyNickWidget(const QString& text, bool separatorFirst, QWidget* parent = nullptr);

    NyLabelWidget* label;
    NySeparatorWidget* separator;
};
