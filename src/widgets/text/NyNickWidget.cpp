/*
 * Builds a name plate from a 7-point label and a separator with stretch 10, vertically centred.
 * The separator goes before the label or after it, as separatorFirst asks.
 */
#include "widgets/text/NyNickWidget.h"

#include "widgets/text/NyLabelWidget.h"
#include "widgets/boxes/NySeparatorWidget.h"
#include "widgets/text/NyTextWidget.h"

NyNickWidget::NyNickWidget(const QString& text, bool separatorFirst, QWidget* parent)
    : NySettableLineWidget(parent)
    , label(new NyLabelWidget(text))
    , separator(new NySeparatorWidget(nullptr, true))
{
    label->text->setSize(7);
    box->setContentsMargins(3, 3, 3, 3);
    box->setSpacing(0);
    if (separatorFirst) {
        addWidget(separator, 10, Qt::AlignVCenter);
        addWidget(label);
    } else {
        addWidget(label);
        addWidget(separator, 10, Qt::AlignVCenter);
    }
}
