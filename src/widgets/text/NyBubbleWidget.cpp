#include "widgets/text/NyBubbleWidget.h"

#include "core/NyHtmlParser.h"
#include "core/NyLog.h"
#include "look/NyMessageDocument.h"
#include "look/NyKitServices.h"
#include "look/NyPainterController.h"
#include "look/NyStyle.h"
#include "widgets/text/NyAlignParagraphWidget.h"
#include "widgets/text/NyParagraphWidget.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QVector>

#include <algorithm>

namespace {

const QColor noColour(0, 0, 0, 0);

// Texts from this length on, tags included, are shown whole at once.
const int typedLimit = 500;

// The first character comes after 50 ms, each next one 59, 58, ... ms
// later, from the 51st on every 10 ms.
const int firstStepMs = 50;

int stepAfter(int typed)
{
    return std::max(10, 60 - typed);
}

// The bubbles typing now, and until when none may start (a burst of texts).
struct TypingRuns
{
    TypingRuns() { clock.start(); }
    QVector<NyBubbleWidget*> bubbles;
    QElapsedTimer clock;
    qint64 quietUntil = 0;
};

TypingRuns& typingRuns()
{
    static TypingRuns runs;
    return runs;
}

}

NyBubbleWidget::NyBubbleWidget(const NySafeHtml& html, const QColor& colour, bool alignRight, int margin,
                               QWidget* parent)
    : NySettableLineWidget(parent, QBoxLayout::LeftToRight)
    , alignRight(alignRight)
    , margin(margin)
    , textColor(Qt::black)
{
    NyLog::instance()->trace("NyBubbleWidget - ctor\n");
    // Bubbles show other people's messages: no more of one than a bubble
    // has room for.
    NySafeHtml text = html.shortened(textLimit);
    if (text.isMeAction()) {
        text = text.meAction(NyStyle::instance()->softTextColor);
        meMessage = true;
    }
    paragraph = new NyAlignParagraphWidget(text, this, alignRight);
    box->setSpacing(0);
    // Room for the tail, which a "/me" action does not draw.
    const int tail = meMessage ? 0 : 15;
    if (alignRight) {
        NySettableListWidget::addSpacing(5);
        NySettableListWidget::addWidget(paragraph, 10, Qt::Alignment());
        NySettableListWidget::addSpacing(tail);
    } else {
        NySettableListWidget::addSpacing(tail);
        NySettableListWidget::addWidget(paragraph, 10, Qt::Alignment());
        NySettableListWidget::addSpacing(5);
    }
    box->setContentsMargins(margin, margin, margin, margin);
    bubbleColor = colour == noColour ? NyStyle::instance()->defaultBubbleColor : colour;
    setText(text, true);
}

NyBubbleWidget::~NyBubbleWidget()
{
    stopTyping();
    NySettableListWidget::clear();
}

void NyBubbleWidget::setText(const NySafeHtml& html, bool animated)
{
    NySafeHtml s = html.shortened(textLimit);
    if (!meMessage) {
        // A background written by another client becomes the bubble's colour.
        if (NyHtmlParser::getColor(s.html(), QStringLiteral("background")) != noColour)
            s = s.withSpanColour(QStringLiteral("background"), QStringLiteral("bubble-color"));
        const QColor c = NyHtmlParser::getColor(s.html(), QStringLiteral("bubble-color"));
        const QColor t = NyHtmlParser::getColor(s.html(), QStringLiteral("bubble-textColor"));
        if (c != noColour)
            bubbleColor = c;
        if (t != noColour) {
            textColor = t;
            s = s.withSpanColour(QStringLiteral("bubble-textColor"), QStringLiteral("color"));
        }
    }
    wholeText = s;
    if (animated && !s.isEmpty() && s.size() < typedLimit && startTyping()) {
        paragraph->paragraph->setHtml(NySafeHtml(), true);
        return;
    }
    // A step still pending would type the earlier text over this one.
    showWhole();
}

bool NyBubbleWidget::startTyping()
{
    TypingRuns& runs = typingRuns();
    const qint64 now = runs.clock.elapsed();
    if (now < runs.quietUntil || (!typing && runs.bubbles.size() >= typingLimit)) {
        // Many texts are changing at once: each is shown whole, and so are
        // the ones being typed.
        runs.quietUntil = now + burstQuietMs;
        const QVector<NyBubbleWidget*> running = runs.bubbles;
        for (NyBubbleWidget* bubble : running)
            bubble->showWhole();
        return false;
    }
    typedCount = 0;
    nextStepMs = firstStepMs;
    // The tick under way began before this text came.
    tickUnderWay = true;
    if (!typing) {
        typing = true;
        runs.bubbles.append(this);
        NyKitServices::registerTimer(this, QStringLiteral("1onTypeTick(int)"));
    }
    return true;
}

void NyBubbleWidget::stopTyping()
{
    if (!typing)
        return;
    typing = false;
    typingRuns().bubbles.removeOne(this);
    NyKitServices::unregisterTimer(this);
}

void NyBubbleWidget::showWhole()
{
    stopTyping();
    paragraph->paragraph->setHtml(wholeText, true);
    update();
}

void NyBubbleWidget::showCut(NyMessageDocument* laidOut)
{
    stopTyping();
    paragraph->paragraph->takeDocument(laidOut);
    update();
}

void NyBubbleWidget::onTypeTick(int elapsedMs)
{
    if (!typing)
        return;
    // Nobody sees it typed: the whole text at once, and off the tick.
    if (!isVisible() || visibleRegion().isEmpty()) {
        showWhole();
        return;
    }
    if (tickUnderWay) {
        tickUnderWay = false;
        return;
    }
    nextStepMs -= elapsedMs;
    if (nextStepMs > 0)
        return;
    // The characters due by now, drawn once.
    while (nextStepMs <= 0 && typedCount < wholeText.size()) {
        ++typedCount;
        nextStepMs += stepAfter(typedCount);
    }
    NyParagraphWidget* shown = paragraph->paragraph;
    shown->setHtml(wholeText, false);
    if (typedCount >= shown->document()->characterCount() - 1) {
        showWhole();
        return;
    }
    // Cut the formatted text after typedCount characters: the markup stays
    // whole, and a smiley appears once its code is complete.
    QTextCursor cursor(shown->document());
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, typedCount);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    shown->refreshSmileys();
    update();
}

void NyBubbleWidget::paintEvent(QPaintEvent*)
{
    if (meMessage)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int W = width(), H = height();
    const int iw = int(paragraph->paragraph->document()->idealWidth());
    const int bubbleWidth = iw + 2 * margin + 20;
    int left = alignRight ? W - bubbleWidth : 0;
    int shownWidth = bubbleWidth;
    // A widget narrower than the bubble cuts it from its left edge.
    if (W < bubbleWidth) {
        left = 0;
        shownWidth = W;
    }
    NyPainterController::instance()->paintBubble(painter, QRectF(left, 0, shownWidth, H), bubbleColor, alignRight);
}
