#include "widgets/text/NyTextBrowser_widget.h"

#include "core/NyLog.h"
#include "look/NyMessageDocument.h"
#include "core/NyRemoteText.h"
#include "core/NyUrlOpener.h"
#include "look/NyKitServices.h"

#include <QMimeData>
#include <QtMath>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QUrl>

NyTextBrowser_widget::NyTextBrowser_widget(QWidget* parent)
    : QTextBrowser(parent)
{
    // Holders turn external links on; with link following off the browser
    // only reports the click, and followLink decides what happens to it.
    setOpenLinks(false);
    // It shows nothing but message documents, from its first one on.
    setDocument(new NyMessageDocument(this));
    connect(this, &QTextBrowser::anchorClicked, this, &NyTextBrowser_widget::onAnchorClicked);
}

bool NyTextBrowser_widget::followLink(const QUrl& url)
{
    if (!url.isValid() || url.isRelative())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
        return NyUrlOpener::open(url);
    if (scheme == QLatin1String("xmpp"))
        return NyKitServices::openXmppLink(url.toString());
    return false;
}

QVariant NyTextBrowser_widget::loadResource(int, const QUrl& name)
{
    return NyMessageDocument::resource(name);
}

QSize NyTextBrowser_widget::textArea(const QTextDocument& document)
{
    int width = qCeil(document.idealWidth());
    const qreal laidOut = document.textWidth();
    if (laidOut > 0)
        width = qMin(width, qCeil(laidOut));
    return QSize(width, qCeil(document.size().height()));
}

void NyTextBrowser_widget::onAnchorClicked(const QUrl& url)
{
    NyLog::instance()->trace("NyTextBrowser_widget - onAnchorClicked\n");
    followLink(url);
}

QMimeData* NyTextBrowser_widget::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    auto* data = new QMimeData;
    // A message shown in part: a selection that reaches the line saying so
    // takes the rest of the message with it, as the sender wrote it.
    const auto* shown = qobject_cast<const NyMessageDocument*>(document());
    if (shown && shown->isCut() && cursor.selectionEnd() > shown->markPosition()) {
        const QTextDocumentFragment whole = shown->wholeFrom(cursor.selectionStart());
        data->setText(whole.toPlainText());
        data->setHtml(whole.toHtml());
        return data;
    }
    const QTextDocumentFragment selection = cursor.selection();
    data->setText(NyRemoteText::withoutBreaks(selection.toPlainText()));
    data->setHtml(NyRemoteText::withoutBreaks(selection.toHtml()));
    return data;
}

void NyTextBrowser_widget::doSetSource(const QUrl&, QTextDocument::ResourceType)
{
}

void NyTextBrowser_widget::dragEnterEvent(QDragEnterEvent* event)
{
    QTextEdit::dragEnterEvent(event);
}

void NyTextBrowser_widget::dragMoveEvent(QDragMoveEvent* event)
{
    QTextEdit::dragMoveEvent(event);
}

void NyTextBrowser_widget::dragLeaveEvent(QDragLeaveEvent* event)
{
    QTextEdit::dragLeaveEvent(event);
}

void NyTextBrowser_widget::dropEvent(QDropEvent* event)
{
    QTextEdit::dropEvent(event);
}
