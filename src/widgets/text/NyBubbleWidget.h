#pragma once

#include "core/NySafeHtml.h"
#include "widgets/boxes/NySettableLineWidget.h"

#include <QColor>

class NyAlignParagraphWidget;
class NyMessageDocument;

// One speech bubble: a rich-text paragraph inside the painter's bubble shape,
// with the bubble and text colours taken from the message markup. "/me"
// actions read in bold without a bubble; short texts are typed in, on the
// global tick, while the bubble can be seen. A bubble out of sight, and
// every bubble while many texts change at once, shows its text whole.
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
    // Shows at once a text laid out and cut elsewhere (a toast's text cut to
    // its height); the paragraph takes the document. Any typing ends: it
    // would bring back what was cut.
    void showCut(NyMessageDocument* laidOut);

    // The whole text the bubble shows, once typed in.
    const NySafeHtml& fullText() const { return wholeText; }
    // A typing run is going on; a text shown at once ends it.
    bool isTyping() const { return typing; }

    NyAlignParagraphWidget* paragraph;
    bool alignRight;
    int margin;
    QColor bubbleColor;
    QColor textColor;
    bool meMessage = false;

    // Bubbles typing at once at most: one more text while so many type
    // means many are changing together, and then none is typed in until
    // texts have stopped coming for burstQuietMs.
    static constexpr int typingLimit = 4;
    static constexpr int burstQuietMs = 1000;

public Q_SLOTS:
    void onTypeTick(int elapsedMs);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The bubble is on the list of typing bubbles and on the global tick
    // exactly while typing is set: startTyping and stopTyping alone change
    // the three together.
    bool startTyping();
    void stopTyping();
    void showWhole();

    int typedCount = 0;
    NySafeHtml wholeText;
    bool typing = false;

    // Time left until the next character is typed.
    int nextStepMs = 0;
    // The first tick after a text came counts for nothing: it measures time
    // from before the text.
    bool tickUnderWay = false;
};
