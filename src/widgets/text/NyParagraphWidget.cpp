#include "widgets/text/NyParagraphWidget.h"

#include "look/NyMessageDocument.h"
#include "look/NyKitServices.h"
#include "look/NySmileyController.h"
#include "look/NyStyle.h"
#include "widgets/text/NyTextBrowser_widget.h"

#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTextCursor>

#include <memory>

namespace {

bool isNoColour(const QColor& c)
{
    return c.red() == 0 && c.green() == 0 && c.blue() == 0 && c.alpha() == 0;
}

}

NyParagraphWidget::NyParagraphWidget(const NySafeHtml& html, QWidget* parent)
    : QWidget(parent)
    , textFont(QStringLiteral("Arial"), 8)
    , textColor(Qt::black)
    , textDocument(new NyMessageDocument)
{
    textFont.setWeight(QFont::Normal);
    textDocument->setDefaultFont(textFont);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The borrowed browser takes this palette: it must draw no background.
    QPalette colours = palette();
    colours.setBrush(QPalette::All, QPalette::Base, Qt::transparent);
    setPalette(colours);
    setHtml(html, true);
}

NyParagraphWidget::~NyParagraphWidget()
{
    disconnect();
    delete textDocument;
    textDocument = nullptr;
    NyKitServices::returnTextBrowser(this);
}

void NyParagraphWidget::setHtml(const NySafeHtml& text, bool refresh)
{
    html = text;
    textDocument->setHtml(isNoColour(textColor) ? html : html.coloured(textColor));
    if (refresh) {
        refreshSmileys();
        return;
    }
    if (browser) {
        copyDocumentToBrowser();
        sizeBrowser();
    }
    Q_EMIT paragraphUpdate();
}

void NyParagraphWidget::setText(const NySafeHtml& html, bool refresh)
{
    setHtml(html, refresh);
    updateGeometry();
    update();
}

void NyParagraphWidget::setTextColor(const QColor& colour)
{
    textColor = colour;
    if (isNoColour(colour))
        return;
    setHtml(html, true);
}

void NyParagraphWidget::setLinkColor(const QColor& colour)
{
    // The document's style sheet applies to every text set after it, and
    // its copies take it along.
    textDocument->setDefaultStyleSheet(QStringLiteral("a { color: %1; }").arg(colour.name()));
    setHtml(html, true);
}

void NyParagraphWidget::setFontSize(int points)
{
    textFont.setPointSize(points);
    textDocument->setDefaultFont(textFont);
}

void NyParagraphWidget::setBold(bool bold)
{
    textFont.setWeight(bold ? QFont::Bold : QFont::Normal);
    textDocument->setDefaultFont(textFont);
}

void NyParagraphWidget::setNoWrap(bool value)
{
    if (noWrap == value)
        return;
    noWrap = value;
    QTextOption option;
    if (noWrap)
        option.setWrapMode(QTextOption::NoWrap);
    textDocument->setDefaultTextOption(option);
}

void NyParagraphWidget::refreshSmileys()
{
    NyMessageDocument* copy = textDocument->clone();
    NySmileyController::instance()->insertSmileys(copy);
    takeDocument(copy);
}

void NyParagraphWidget::takeDocument(NyMessageDocument* laidOut)
{
    if (!laidOut || laidOut == textDocument)
        return;
    delete textDocument;
    textDocument = laidOut;
    // A later document may come to the same address with the same revision.
    measuredDocument = nullptr;
    if (browser) {
        copyDocumentToBrowser();
        sizeBrowser();
    }
    Q_EMIT paragraphUpdate();
    update();
}

void NyParagraphWidget::insertImage(int position, const QString& name)
{
    QTextCursor cursor(textDocument);
    cursor.setPosition(position);
    cursor.insertImage(name);
}

bool NyParagraphWidget::hasHeightForWidth() const
{
    return true;
}

int NyParagraphWidget::heightForWidth(int width) const
{
    // A layout asks before it gives the widget that width: the text is laid
    // out there on a copy, so that the first layout is already the right one
    // and nothing below the text moves once it is shown.
    if (noWrap || width <= 0 || qRound(textDocument->textWidth()) == width)
        return int(textDocument->size().height());
    if (measuredDocument != textDocument || measuredRevision != textDocument->revision() || measuredWidth != width) {
        std::unique_ptr<NyMessageDocument> copy(textDocument->clone());
        copy->setTextWidth(width);
        measuredDocument = textDocument;
        measuredRevision = textDocument->revision();
        measuredWidth = width;
        measuredHeight = int(copy->size().height());
    }
    return measuredHeight;
}

QSize NyParagraphWidget::sizeHint() const
{
    const int w = int(textDocument->size().width());
    return QSize(w, heightForWidth(w));
}

void NyParagraphWidget::onTextBrowser_newParent()
{
    browser = nullptr;
    update();
}

void NyParagraphWidget::paintEvent(QPaintEvent*)
{
    if (browser)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    textDocument->drawContents(&painter, QRectF(0, 0, width(), height()));
}

void NyParagraphWidget::resizeEvent(QResizeEvent*)
{
    if (!noWrap)
        textDocument->setTextWidth(width());
    Q_EMIT paragraphUpdate();
    if (browser)
        sizeBrowser();
}

void NyParagraphWidget::enterEvent(QEnterEvent*)
{
    if (!browser)
        borrowBrowser();
    update();
}

void NyParagraphWidget::leaveEvent(QEvent*)
{
    update();
}

void NyParagraphWidget::showEvent(QShowEvent*)
{
    updateGeometry();
}

void NyParagraphWidget::borrowBrowser()
{
    browser = NyKitServices::lendTextBrowser(this);
    if (!browser)
        return;
    browser->setParent(this);
    copyDocumentToBrowser();
    browser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    browser->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The style draws no plain frame, so the browser's frame stays invisible.
    browser->setStyle(NyStyle::instance());
    // The browser itself decides which links may be followed.
    browser->setOpenExternalLinks(true);
    const int f = browser->frameWidth();
    browser->move(-f, -f);
    sizeBrowser();
    browser->show();
}

void NyParagraphWidget::copyDocumentToBrowser()
{
    const QPointer<QTextDocument> old = browser->document();
    browser->setDocument(textDocument->clone(browser));
    // The browser may already have let its own document go.
    if (old && old != browser->document())
        old->deleteLater();
}

void NyParagraphWidget::sizeBrowser()
{
    // The browser's frame lies just outside the paragraph, its text exactly
    // on the paragraph's text, and it covers only the width the text needs.
    const int f = browser->frameWidth();
    browser->resize(NyTextBrowser_widget::textArea(*textDocument).width() + 2 * f, height() + 2 * f);
}
