#pragma once

#include "widgets/boxes/NySettableLineWidget.h"

class NyParagraphWidget;

// A row with one information text in the soft text colour.
class NyInfoWidget : public NySettableLineWidget
{
    Q_OBJECT
public:
    explicit NyInfoWidget(const QString& html, QWidget* parent = nullptr);

    void setText(const QString& html);

    NyParagraphWidget* paragraph;
};
