#include "widgets/listmodel/NyTextComponent.h"

#include "look/NyMessageDocument.h"
#include "core/NyRemoteText.h"
#include "look/NyKitServices.h"
#include "look/NyPainterController.h"
#include "look/NySmileyController.h"
#include "look/NyStyle.h"
#include "widgets/text/NyTextBrowser_widget.h"
#include "widgets/text/NyTextWidget.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace {

// Texts from this length on are shown whole at once.
const int typedLimit = 500;

}

NyTextComponent::NyTextComponent(const QString& text, NyBaseItem* owner, bool animate)
    : NyBaseComponent(owner)
    , font(defaultFont())
    , colour(Qt::black)
    , rich(false)
{
    setText(text, animate);
}

NyTextComponent::NyTextComponent(const NySafeHtml& html, NyBaseItem* owner, bool animate)
    : NyBaseComponent(owner)
    , font(defaultFont())
    , colour(Qt::black)
    , rich(true)
{
    setText(html, animate);
}

NyTextComponent::~NyTextComponent()
{
    stopTyping();
    if (textBrowser)
        NyKitServices::returnTextBrowser(this);
}

void NyTextComponent::setText(const QString& text, bool animate)
{
    // A text being typed finishes first.
    if (typingDocument)
        return;
    rich = false;
    fullText = text;
    showText(animate);
}

void NyTextComponent::setText(const NySafeHtml& html, bool animate)
{
    if (typingDocument)
        return;
    rich = true;
    fullHtml = html;
    showText(animate);
}

void NyTextComponent::showText(bool animate)
{
    typedCount = 0;
    if (animate) {
        startTyping();
        return;
    }
    if (rich) {
        NyMessageDocument document;
        document.setHtml(fullHtml);
        fullHtml = withSmileys(document);
    }
    Q_EMIT updateText(text());
}

QString NyTextComponent::text() const
{
    if (rich)
        return typingDocument ? typedHtml.html() : fullHtml.html();
    return typingDocument ? typedText : fullText;
}

void NyTextComponent::fill(NyMessageDocument& document) const
{
    if (rich)
        document.setHtml(fullHtml);
    else
        document.setPlainText(fullText);
}

void NyTextComponent::fillDocument(NyMessageDocument* document) const
{
    if (!document)
        return;
    // Long words become breakable, and a long text is cut with a line that
    // says so, in the shown document only: the texts of the component, and
    // whatever the rows keep, hand on or copy, stay as they came. A text
    // short enough to be typed is laid out cheaply as it is.
    if (!typingDocument) {
        if (rich)
            document->setShownHtml(fullHtml);
        else
            document->setShownPlainText(fullText);
        return;
    }
    document->clear();
    QTextCursor(document).insertFragment(QTextDocumentFragment(typingDocument));
}

void NyTextComponent::setBold(bool bold)
{
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
}

void NyTextComponent::setPointSize(int points)
{
    font.setPointSize(points);
}

void NyTextComponent::setColor(const QColor& c)
{
    colour = c;
}

QColor NyTextComponent::shownColour() const
{
    return NyTextWidget::styleColor(colour);
}

void NyTextComponent::setFont(const QFont& f)
{
    font = f;
}

int NyTextComponent::fontHeight() const
{
    return QFontMetrics(font).height();
}

QFont NyTextComponent::defaultFont()
{
    // Every row starts from it: made once, handed out as shared copies.
    static const QFont font(QStringLiteral("Arial"), 8);
    return font;
}

int NyTextComponent::textWidth(const QString& text, const QFont* f)
{
    return QFontMetrics(f ? *f : defaultFont()).horizontalAdvance(text);
}

void NyTextComponent::draw(QPainter* painter, const QRect& rect, int alignment)
{
    NyPainterController::instance()->paintText(*painter, QRectF(rect), rich ? fullHtml.html() : fullText, alignment,
                                               shownColour(), &font, true);
}

void NyTextComponent::drawDocument(QPainter* painter, const QPoint& position, NyMessageDocument* document)
{
    if (!document)
        return;
    // A browser on show covers the text: the row does not paint it then.
    if (!textBrowser || textBrowser->isHidden()) {
        painter->save();
        painter->translate(position);
        // Only the lines on the paint device are drawn: the row of a long
        // message is many times taller than the view that shows a part of it.
        const QPaintDevice* device = painter->device();
        QRectF clip = device ? painter->worldTransform().inverted().mapRect(QRectF(0, 0, device->width(), device->height()))
                             : QRectF(0, 0, document->idealWidth(), document->size().height());
        if (painter->hasClipping())
            clip &= painter->clipBoundingRect();
        // An empty clip would mean the whole document to the layout.
        if (!clip.isEmpty()) {
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = clip;
            context.palette.setColor(QPalette::Text, shownColour());
            document->documentLayout()->draw(painter, context);
        }
        painter->restore();
    }
    if (!textBrowser)
        return;
    if (textBrowser->document()->toHtml() != document->toHtml()) {
        const QPointer<QTextDocument> old = textBrowser->document();
        textBrowser->setDocument(document->clone(textBrowser));
        // The browser may already have let its own document go.
        if (old && old != textBrowser->document())
            old->deleteLater();
    }
    // The browser shows the text in the colour the row paints it in.
    const QColor ink = shownColour();
    if (textBrowser->palette().color(QPalette::Text) != ink) {
        QPalette colours = textBrowser->palette();
        colours.setColor(QPalette::Text, ink);
        textBrowser->setPalette(colours);
    }
    const int f = textBrowser->frameWidth();
    textBrowser->move(position - QPoint(f, f));
    textBrowser->resize(NyTextBrowser_widget::textArea(*document) + QSize(2 * f, 2 * f));
    textBrowser->show();
}

NySafeHtml NyTextComponent::withSmileys(NyMessageDocument& document) const
{
    document.setDefaultFont(font);
    NySmileyController::instance()->insertSmileys(&document);
    return document.toSafeHtml();
}

void NyTextComponent::startTyping()
{
    if ((rich ? fullHtml.size() : fullText.size()) >= typedLimit || typingDocument)
        return;
    typingDocument = new NyMessageDocument;
    wholeDocument = new NyMessageDocument;
    wholeDocument->setDefaultFont(font);
    fill(*wholeDocument);
    wholePlain = wholeDocument->toPlainText();
    typedPlain.clear();
    stepDelay = 60;
    accumulatedMs = 0;
    NyKitServices::registerTimer(this, QStringLiteral("1onTypeText(int)"));
}

void NyTextComponent::stopTyping()
{
    delete typingDocument;
    typingDocument = nullptr;
    delete wholeDocument;
    wholeDocument = nullptr;
    NyKitServices::unregisterTimer(this);
}

void NyTextComponent::onTypeText(int ms)
{
    if (!typingDocument)
        return;
    accumulatedMs += ms;
    if (accumulatedMs < stepDelay)
        return;
    ++typedCount;
    accumulatedMs -= stepDelay;

    if (wholePlain == typedPlain) {
        // Everything is shown: the run ends one step after the last character.
        if (rich)
            fullHtml = withSmileys(*wholeDocument);
        stopTyping();
        typedCount = 0;
        typedText.clear();
        typedHtml = NySafeHtml();
        typedPlain.clear();
        Q_EMIT updateText(text());
        return;
    }

    // Cut by document positions, so the markup stays whole and a smiley
    // turns into its picture as soon as its code is complete. The copy of
    // the whole document costs far less than reading its HTML again.
    delete typingDocument;
    typingDocument = wholeDocument->clone();
    QTextCursor cursor(typingDocument);
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, typedCount);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    stepDelay = 60 - typedCount;
    if (stepDelay <= 9)
        stepDelay = 10;
    typedPlain = typingDocument->toPlainText();
    if (rich) {
        NySmileyController::instance()->insertSmileys(typingDocument);
        typedHtml = typingDocument->toSafeHtml();
    } else {
        typedText = typedPlain;
    }
    Q_EMIT updateText(text());
}

void NyTextComponent::takeTextBrowser(QWidget* parent)
{
    if (textBrowser)
        return;
    textBrowser = NyKitServices::lendTextBrowser(this);
    if (!textBrowser)
        return;
    textBrowser->setParent(parent);
    textBrowser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    textBrowser->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    textBrowser->setStyle(NyStyle::instance());
    // The browser itself decides which links may be followed.
    textBrowser->setOpenExternalLinks(true);
}

void NyTextComponent::onTextBrowser_newParent()
{
    textBrowser = nullptr;
}

void NyTextComponent::showTextBrowser()
{
    if (textBrowser)
        textBrowser->show();
}

void NyTextComponent::hideTextBrowser()
{
    if (textBrowser)
        textBrowser->hide();
}
