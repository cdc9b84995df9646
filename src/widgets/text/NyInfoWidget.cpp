#include "widgets/text/NyInfoWidget.h"

#include "core/NySafeHtml.h"
#include "look/NyStyle.h"
#include "look/NyTheme.h"
#include "widgets/text/NyParagraphWidget.h"

NyInfoWidget::NyInfoWidget(const NySafeHtml& html, QWidget* parent)
    : NySettableLineWidget(parent, QBoxLayout::LeftToRight)
{
    // The colours of the moment: a later theme leaves the text as it is.
    paragraph = new NyParagraphWidget(html.inColour(NyStyle::instance()->softTextColor), this);
    // Links keep the palette's colour where it reads on the page.
    const NyStyle* style = NyStyle::instance();
    paragraph->setLinkColor(NyTheme::readable(palette().color(QPalette::Link), { style->backgroundColor }));
    NySettableListWidget::addWidget(paragraph, 0, Qt::Alignment());
}

void NyInfoWidget::setText(const NySafeHtml& html)
{
    paragraph->setText(html.inColour(NyStyle::instance()->softTextColor), true);
}
