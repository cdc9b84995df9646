/*
 * Builds a row holding a small label and a horizontal rule; the rule takes stretch 10 and fills
 * the spare width, before or after the label as separatorFirst asks.
 */
#include "widgets/NyNickWidget.h"

#include "widgets/NyLabelWidget.h"
#include "widgets/NySeparatorWidget.h"
#include "widgets/NyTextWidget.h"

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
