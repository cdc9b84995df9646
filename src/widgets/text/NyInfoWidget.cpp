#include "widgets/text/NyInfoWidget.h"

#include "core/NyHtmlParser.h"
#include "look/NyStyle.h"
#include "widgets/text/NyParagraphWidget.h"

namespace {

// The colour of the moment: a later theme leaves the text as it is.
QString coloured(const QString& html)
{
    QString text = html;
    text.insert(NyHtmlParser::bodyStart(text), QLatin1String("<span style='color: #")
                                                   + NyStyle::colorToHex(NyStyle::instance()->softTextColor)
                                                   + QLatin1String(";'>"));
    text.insert(NyHtmlParser::bodyEnd(text), QLatin1String("</span>"));
    return text;
}

}

NyInfoWidget::NyInfoWidget(const QString& html, QWidget* parent)
    : NySettableLineWidget(parent, QBoxLayout::LeftToRight)
{
    paragraph = new NyParagraphWidget(coloured(html), this);
    NySettableListWidget::addWidget(paragraph, 0, Qt::Alignment());
}

void NyInfoWidget::setText(const QString& html)
{
    paragraph->setText(coloured(html), true);
}
