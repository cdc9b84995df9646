#pragma once

#include "widgets/boxes/NySettableListWidget.h"

// A settable box used as a column.
class NySettableColumnWidget : public NySettableListWidget
{
    Q_OBJECT
public:
    explicit NySettableColumnWidget(QWidget* parent = nullptr, QBoxLayout::Direction direction = QBoxLayout::TopToBottom);
};
