#pragma once

#include "widgets/boxes/NySettableListWidget.h"

// A settable box used as a row.
class NySettableLineWidget : public NySettableListWidget
{
    Q_OBJECT
public:
    explicit NySettableLineWidget(QWidget* parent = nullptr, QBoxLayout::Direction direction = QBoxLayout::LeftToRight);
};
