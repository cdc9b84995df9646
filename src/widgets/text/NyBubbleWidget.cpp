#include "widgets/text/NyBubbleWidget.h"

#include "core/NyHtmlParser.h"
#include "core/NyLog.h"
#include "core/NyMessageDocument.h"
#include "look/NyPainterController.h"
#include "look/NyStyle.h"
#include "widgets/text/NyAlignParagraphWidget.h"
#include "widgets/text/NyParagraphWidget.h"

#include <QPainter>
#include <QTextCursor>
#include <QTimer>

namespace {

const QColor noColour(0, 0, 0, 0);

// Texts from this length on, tags included, are shown whole at once.
const int typedLimit = 500;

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
        text = text.meAction();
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
    if (animated && s.size() < typedLimit) {
        typedCount = 0;
        fullText = s;
        typing = true;
        paragraph->paragraph->setHtml(NySafeHtml(), true);
        QTimer::singleShot(50, this, &NyBubbleWidget::onTypeText);
        return;
    }
    // A step still pending would type the earlier text over this one.
    typing = false;
    paragraph->paragraph->setHtml(s, true);
    update();
}

void NyBubbleWidget::onTypeText()
{
    if (!typing)
        return;
    ++typedCount;
    NyParagraphWidget* shown = paragraph->paragraph;
    if (NyMessageDocument::plainText(fullText) == shown->document->toPlainText()) {
        typing = false;
        return;
    }
    // Cut the formatted text after typedCount characters: the markup stays
    // whole, and a smiley appears once its code is complete.
    shown->setHtml(fullText, false);
    QTextCursor cursor(shown->document);
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, typedCount);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    shown->refreshSmileys();
    update();
    if (typedCount < fullText.size())
        QTimer::singleShot(std::max(10, 60 - typedCount), this, &NyBubbleWidget::onTypeText);
    else
        typing = false;
}

void NyBubbleWidget::paintEvent(QPaintEvent*)
{
    if (meMessage)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int W = width(), H = height();
    const int iw = int(paragraph->paragraph->document->idealWidth());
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
