#include "widgets/text/NyInfoWidget.h"

#include "core/NySafeHtml.h"
#include "look/NyStyle.h"
#include "widgets/text/NyParagraphWidget.h"

NyInfoWidget::NyInfoWidget(const NySafeHtml& html, QWidget* parent)
    : NySettableLineWidget(parent, QBoxLayout::LeftToRight)
{
    // The colour of the moment: a later theme leaves the text as it is.
    paragraph = new NyParagraphWidget(html.inColour(NyStyle::instance()->softTextColor), this);
    NySettableListWidget::addWidget(paragraph, 0, Qt::Alignment());
}

void NyInfoWidget::setText(const NySafeHtml& html)
{
    paragraph->setText(html.inColour(NyStyle::instance()->softTextColor), true);
}
