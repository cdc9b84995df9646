/*
 * Wraps one paragraph so that layouts get a height for its width, and can move the text to the
 * right edge. The paragraph is resized to fill the wrapper. Each paragraph update moves it when
 * right-aligned and then asks the layout to measure again.
 */
#include "widgets/text/NyAlignParagraphWidget.h"

#include "look/NyMessageDocument.h"
#include "widgets/text/NyParagraphWidget.h"

NyAlignParagraphWidget::NyAlignParagraphWidget(const NySafeHtml& html, QWidget* parent, bool rightAlignment)
    : QWidget(parent)
    , paragraph(new NyParagraphWidget(html, this))
    , rightAlignment(rightAlignment)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(paragraph, &NyParagraphWidget::paragraphUpdate, this, &NyAlignParagraphWidget::onParagraphResize);
}

NyAlignParagraphWidget::~NyAlignParagraphWidget()
{
    disconnect();
}

bool NyAlignParagraphWidget::hasHeightForWidth() const
{
    return true;
}

// The width asked for is ignored: the answer is the height of the paragraph's document as last
// laid out.
int NyAlignParagraphWidget::heightForWidth(int) const
{
    return int(paragraph->document()->size().height());
}

void NyAlignParagraphWidget::resizeEvent(QResizeEvent*)
{
    paragraph->resize(size());
}

void NyAlignParagraphWidget::onParagraphResize()
{
    // The text then ends at the right edge.
    if (rightAlignment)
        paragraph->move(width() - int(paragraph->document()->idealWidth()), 0);
    // Without this the layout keeps the height it read before the paragraph changed.
    updateGeometry();
}
