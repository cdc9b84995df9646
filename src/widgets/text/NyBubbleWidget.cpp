#include "widgets/text/NyBubbleWidget.h"

#include "core/NyHtmlParser.h"
#include "core/NyLog.h"
#include "look/NyPainterController.h"
#include "look/NyStyle.h"
#include "widgets/text/NyAlignParagraphWidget.h"
#include "widgets/text/NyParagraphWidget.h"

#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

namespace {

const QColor noColour(0, 0, 0, 0);

// Texts from this length on, tags included, are shown whole at once.
const int typedLimit = 500;

QString plainText(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

}

NyBubbleWidget::NyBubbleWidget(const QString& html, const QColor& colour, bool alignRight, int margin,
                               QWidget* parent)
    : NySettableLineWidget(parent, QBoxLayout::LeftToRight)
    , alignRight(alignRight)
    , margin(margin)
    , textColor(Qt::black)
{
    NyLog::instance()->trace("NyBubbleWidget - ctor\n");
    // Bubbles show other people's messages: only what a chat line may show,
    // and no more of it than a bubble has room for.
    QString text = NyHtmlParser::sanitize(NyHtmlParser::shorten(html, textLimit));
    if (isMeCommand(text)) {
        text = formatMeCommand(text);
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

void NyBubbleWidget::setText(const QString& html, bool animated)
{
    QString s = NyHtmlParser::sanitize(NyHtmlParser::shorten(html, textLimit));
    if (!meMessage) {
        // A background written by another client becomes the bubble's colour.
        const QString background = QStringLiteral("<span style='background:");
        if (NyHtmlParser::getColor(s, QStringLiteral("background")) != noColour && s.contains(background))
            s.replace(s.indexOf(background), background.size(), QStringLiteral("<span style='bubble-color:"));
        const QColor c = NyHtmlParser::getColor(s, QStringLiteral("bubble-color"));
        const QColor t = NyHtmlParser::getColor(s, QStringLiteral("bubble-textColor"));
        if (c != noColour)
            bubbleColor = c;
        if (t != noColour) {
            textColor = t;
            const QString key = QStringLiteral("<span style='bubble-textColor:");
            if (s.contains(key))
                s.replace(s.indexOf(key), key.size(), QStringLiteral("<span style='color:"));
        }
    }
    if (animated && s.size() < typedLimit) {
        typedCount = 0;
        fullText = s;
        typing = true;
        paragraph->paragraph->setHtml(QString(), true);
        QTimer::singleShot(50, this, &NyBubbleWidget::onTypeText);
        return;
    }
    // A step still pending would type the earlier text over this one.
    typing = false;
    paragraph->paragraph->setHtml(s, true);
    update();
}

bool NyBubbleWidget::isMeCommand(const QString& html)
{
    return html.contains(QLatin1String(">/me"));
}

QString NyBubbleWidget::formatMeCommand(const QString& html)
{
    QString result = html;
    const qsizetype me = result.indexOf(QLatin1String(">/me"));
    if (me >= 0)
        result.replace(me, 4, QLatin1String(">"));
    result.insert(NyHtmlParser::bodyStart(result),
                  QLatin1String("<span style='font-weight: bold;'><span style='color: #")
                      + NyStyle::colorToHex(NyStyle::instance()->softTextColor) + QLatin1String(";'>") + tr("* "));
    result.insert(NyHtmlParser::bodyEnd(result), tr(" *") + QLatin1String("</span></span>"));
    return result;
}

void NyBubbleWidget::onTypeText()
{
    if (!typing)
        return;
    ++typedCount;
    NyParagraphWidget* shown = paragraph->paragraph;
    if (plainText(fullText) == shown->document->toPlainText()) {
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
