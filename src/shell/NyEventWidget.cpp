#include "shell/NyEventWidget.h"

#include "app/NyGlobalController.h"
#include "core/NyHtmlSanitizer.h"
#include "core/NyLog.h"
#include "look/NyMessageDocument.h"
#include "look/NySmileyController.h"
#include "widgets/boxes/NySettableLineWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/text/NyAlignParagraphWidget.h"
#include "widgets/text/NyBubbleWidget.h"
#include "widgets/text/NyParagraphWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QMouseEvent>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QAbstractTextDocumentLayout>

#include <algorithm>
#include <cmath>

namespace {

const int toastWidth = 200;
const int toastHeight = 100;
// The bubble's height at most, and what it keeps beside its text: the tail
// at its left and a little room at its right.
const int bubbleHeight = 70;
const int bubbleTail = 15;
const int bubbleEdge = 5;
// More than a toast ever shows: only this much of a text is laid out.
const int toastTextLimit = 1000;

}

NyEventWidget::NyEventWidget(NyMasterUser* identity, const QString& title, const NySafeHtml& text,
                             const QString& picturePath, int timeoutMs, QWidget* parent)
    : NyvoraWindow(title, QStringLiteral("nyData/nyIcon/iconNyvora.png"), parent)
    , masterUser(identity)
{
    NyLog::instance()->trace("NyEventWidget - NyEventWidget\n");
    setFixedSize(toastWidth, toastHeight);

    row = new NySettableLineWidget(this);
    picture = new NyPictureWidget(picturePath, QSize(48, 48), this);
    // A toast may carry another person's message: it comes cleaned.
    bubble = new NyBubbleWidget(text, QColor(0, 0, 0, 0), false, 2, this);

    maximizeButton->hide();

    picture->setFramed(true);
    bubble->paragraph->paragraph->setFontSize(7);
    bubble->setMaximumHeight(bubbleHeight);

    // The whole toast is one button: a click on its text, which would go to
    // the shared text browser the paragraph borrows under the pointer, goes
    // to the toast as a click on its picture does.
    bubble->setAttribute(Qt::WA_TransparentForMouseEvents);

    row->addSpacing(5);
    row->addWidget(picture, 0, Qt::Alignment());
    row->addWidget(bubble, 0, Qt::AlignVCenter);
    addWidget(row, 10);
    // What the bubble shows: the text it types in, or the whole at once
    // (of another person's text, no more than a bubble takes).
    showText(bubble->isTyping() ? bubble->fullText() : text.shortened(NyBubbleWidget::textLimit));

    connect(&timer, &QTimer::timeout, this, &NyEventWidget::onTimeout);
    timer.setSingleShot(true);
    lifeMs = timeoutMs;

    setWindowFlags(Qt::ToolTip);
    connect(closeButton, &NyButtonWidget::buttonClicked, this, &NyEventWidget::onTimeout);
}

void NyEventWidget::showAt(const QPoint& position)
{
    if (closed)
        return;
    NyLog::instance()->trace("NyEventWidget - showAt\n");
    move(position);
    show();
    // Its life starts when it is seen, not while it waited for a place.
    if (lifeMs > 0)
        timer.start(lifeMs);
}

NyEventWidget::~NyEventWidget()
{
    NyLog::instance()->trace("NyEventWidget - ~NyEventWidget\n");
    disconnect();
}

void NyEventWidget::setWording(const std::function<Wording()>& words)
{
    wording = words;
    if (wording && NyGlobalController::exists())
        connect(NyGlobalController::instance(), &NyGlobalController::languageChanged, this,
                &NyEventWidget::onLanguageChanged, Qt::UniqueConnection);
}

void NyEventWidget::onLanguageChanged()
{
    if (!wording || closed)
        return;
    const Wording words = wording();
    titleText->setText(words.title);
    setWindowTitle(words.title);
    const NySafeHtml& text = words.text;
    bubble->setText(text, false);
    showText(text);
}

QString NyEventWidget::shownText() const
{
    return bubble->paragraph->paragraph->document()->toPlainText();
}

void NyEventWidget::showText(const NySafeHtml& html)
{
    NyParagraphWidget* paragraph = bubble->paragraph->paragraph;
    // Where the bubble sits is fixed by the picture left of it: the text
    // has the rest of the row, less the bubble's margins, tail and edge.
    if (QLayout* column = layout())
        column->activate();
    row->boxLayout()->activate();
    const int available = row->boxLayout()->contentsRect().right() + 1 - bubble->x();
    const int frame = 2 * bubble->margin + (bubble->meMessage ? 0 : bubbleTail) + bubbleEdge;
    const int room = std::max(10, available - frame);
    const int roomHeight = bubbleHeight - 2 * bubble->margin;

    // The text as the bubble shows it, laid out over the room it has.
    NyMessageDocument* laid = paragraph->document()->clone();
    laid->setHtml(html.left(toastTextLimit));
    NySmileyController::instance()->insertSmileys(laid);
    laid->setTextWidth(room);
    bool cut = false;
    if (laid->size().height() > roomHeight) {
        cut = true;
        cutToHeight(laid, roomHeight);
    }
    const int textWidth = std::min(room, int(std::ceil(laid->idealWidth())));
    const int textHeight = std::min(roomHeight, int(std::ceil(laid->size().height())));
    bubble->setFixedSize(textWidth + frame, textHeight + 2 * bubble->margin);
    if (cut) {
        laid->setTextWidth(textWidth);
        bubble->showCut(laid);
    } else {
        delete laid;
    }
}

void NyEventWidget::cutToHeight(NyMessageDocument* document, int height)
{
    // The last character on a line that still fits.
    int fits = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QTextLayout* lines = block.layout();
        if (!lines)
            continue;
        const qreal top = document->documentLayout()->blockBoundingRect(block).top();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            if (top + line.y() + line.height() > height)
                break;
            fits = block.position() + line.textStart() + line.textLength();
        }
    }
    const QString text = document->toPlainText();
    int end = std::min(fits, int(text.size()));
    const QString ellipsis = QStringLiteral("\u2026");
    while (end > 0) {
        // Back to the end of the last whole word before the cut.
        int boundary = end;
        if (boundary < text.size() && !text.at(boundary).isSpace()) {
            while (boundary > 0 && !text.at(boundary - 1).isSpace())
                --boundary;
            // A single word longer than the room is cut where it must be.
            if (boundary == 0)
                boundary = end;
        }
        while (boundary > 0 && text.at(boundary - 1).isSpace())
            --boundary;
        NyMessageDocument* trial = document->clone();
        QTextCursor cursor(trial);
        cursor.setPosition(boundary);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        cursor.insertText(ellipsis);
        trial->setTextWidth(document->textWidth());
        const bool fitsNow = trial->size().height() <= height;
        delete trial;
        if (fitsNow) {
            QTextCursor keep(document);
            keep.setPosition(boundary);
            keep.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            keep.removeSelectedText();
            keep.insertText(ellipsis);
            return;
        }
        // The ellipsis took a line of its own: one word less.
        end = boundary - 1;
    }
    QTextCursor all(document);
    all.select(QTextCursor::Document);
    all.removeSelectedText();
    all.insertText(ellipsis);
}

void NyEventWidget::Finish()
{
    if (closed)
        return;
    NyLog::instance()->trace("NyEventWidget - Finish\n");
    timer.stop();
    closed = true;
    hide();
    Q_EMIT timeout(*this);
}

void NyEventWidget::onTimeout()
{
    Finish();
}

void NyEventWidget::onCloseClicked(NyButtonWidget&)
{
    Finish();
}

void NyEventWidget::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void NyEventWidget::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (closed)
        return;
    NyLog::instance()->trace("NyEventWidget - clicked\n");
    // Receivers run while the toast is whole; it is deleted later, so they
    // may still read its title and identity.
    QPointer<NyEventWidget> self(this);
    Q_EMIT eventClick(*this);
    if (self)
        Finish();
}
