#include "widgets/text/NyInfoWidget.h"

#include "core/NyHtmlParser.h"
#include "look/NyStyle.h"
#include "widgets/text/NyParagraphWidget.h"

NyInfoWidget::NyInfoWidget(const QString& html, QWidget* parent)
    : NySettableLineWidget(parent, QBoxLayout::LeftToRight)
{
    // The colour of the moment: a later theme leaves the text as it is.
    QString coloured = html;
    coloured.insert(NyHtmlParser::bodyStart(coloured), QLatin1String("<span style='color: #")
                                                           + NyStyle::colorToHex(NyStyle::instance()->softTextColor)
                                                           + QLatin1String(";'>"));
    coloured.insert(NyHtmlParser::bodyEnd(coloured), QLatin1String("</span>"));
    paragraph = new NyParagraphWidget(coloured, this);
    NySettableListWidget::addWidget(paragraph, 0, Qt::Alignment());
}
