#pragma once

#include "core/NySafeHtml.h"
#include "widgets/boxes/NySettableLineWidget.h"

#include <QColor>

class NyAlignParagraphWidget;

// One speech bubble: a rich-text paragraph inside the painter's bubble shape,
// with the bubble and text colours taken from the message markup. "/me"
// actions read in bold without a bubble; short texts are typed in.
class NyBubbleWidget : public NySettableLineWidget
{
    Q_OBJECT
public:
    // Shown characters at most: bubbles are small places (toasts, the last
    // message of a side-list entry, form help), and longer texts are cut.
    static constexpr int textLimit = 500;

    NyBubbleWidget(const NySafeHtml& html, const QColor& bubbleColor, bool alignRight, int margin,
                   QWidget* parent = nullptr);
    ~NyBubbleWidget() override;

    void setText(const NySafeHtml& html, bool animated);

    NyAlignParagraphWidget* paragraph;
    bool alignRight;
    int margin;
    QColor bubbleColor;
    QColor textColor;
    bool meMessage = false;
    int typedCount = 0;
    NySafeHtml fullText;
    // A typing run is going on; a text shown at once ends it.
    bool typing = false;

public Q_SLOTS:
    void onTypeText();

protected:
    void paintEvent(QPaintEvent* event) override;
};
