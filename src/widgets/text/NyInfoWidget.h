#pragma once

#include "widgets/boxes/NySettableLineWidget.h"

class NyParagraphWidget;
class NySafeHtml;

// A row with one information text in the soft text colour.
class NyInfoWidget : public NySettableLineWidget
{
    Q_OBJECT
public:
    explicit NyInfoWidget(const NySafeHtml& html, QWidget* parent = nullptr);

    void setText(const NySafeHtml& html);

    NyParagraphWidget* paragraph;
};
