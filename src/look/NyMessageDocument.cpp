#include "look/NyMessageDocument.h"

#include "core/NyHtmlSanitizer.h"
#include "core/NyRemoteText.h"
#include "look/NySmileyController.h"

#include <QHash>
#include <QPixmap>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QUrl>

#include <algorithm>

namespace {

// A valid, invisible picture: a null one would send the layout to the disk.
const QPixmap& nothing()
{
    static const QPixmap empty = [] {
        QPixmap pixmap(1, 1);
        pixmap.fill(Qt::transparent);
        return pixmap;
    }();
    return empty;
}

// Where the part shown ends at the latest for its nesting: before the tag
// that would open more than nestingLimit elements at once. The rich-text
// reader resolves the style of each element through all those around it,
// so a text of unclosed tags costs it the square of its length.
const int nestingLimit = 64;

qsizetype nestingEnd(const QString& html)
{
    int depth = 0;
    for (qsizetype at = html.indexOf(u'<'); at >= 0; at = html.indexOf(u'<', at + 1)) {
        const qsizetype close = html.indexOf(u'>', at + 1);
        if (close < 0)
            break;
        if (at + 1 < html.size() && html.at(at + 1) == u'/') {
            depth = std::max(0, depth - 1);
        } else {
            const QStringView tag = QStringView(html).mid(at + 1, close - at - 1);
            const bool empty = tag.endsWith(u'/') || tag.startsWith(QLatin1String("br"), Qt::CaseInsensitive)
                || tag.startsWith(QLatin1String("img"), Qt::CaseInsensitive);
            if (!empty && ++depth > nestingLimit)
                return at;
        }
        at = close;
    }
    return html.size();
}

}

NyMessageDocument::NyMessageDocument(QObject* parent)
    : QTextDocument(parent)
{
    // Content set any other way than as a cut message (a cursor, a plain
    // text, another text) leaves nothing to copy but itself.
    connect(this, &QTextDocument::contentsChanged, this, [this] {
        if (!filling)
            forgetWhole();
    });
}

void NyMessageDocument::setHtml(const NySafeHtml& html)
{
    QTextDocument::setHtml(html.html());
}

void NyMessageDocument::setShownHtml(const NySafeHtml& html)
{
    NySafeHtml part = html.shownPart(shownLength, shownMarkup);
    const qsizetype deepest = nestingEnd(part.html());
    if (deepest < part.size())
        part = part.left(deepest);
    filling = true;
    QTextDocument::setHtml(NyRemoteText::breakHtml(part.html()));
    forgetWhole();
    if (part.size() < html.size()) {
        wholeHtml = html;
        wholeIsRich = true;
        appendMark();
    }
    filling = false;
}

void NyMessageDocument::setShownPlainText(const QString& text)
{
    const QString part = NyRemoteText::cut(text, shownLength);
    filling = true;
    setPlainText(NyRemoteText::breakPlain(part));
    forgetWhole();
    if (part.size() < text.size()) {
        wholePlain = text;
        appendMark();
    }
    filling = false;
}

QString NyMessageDocument::shownMark()
{
    return tr("[…] The rest of this message is not shown here: copy the message to get it whole.");
}

void NyMessageDocument::appendMark()
{
    QTextCursor cursor(this);
    cursor.movePosition(QTextCursor::End);
    // In the colour the text ends in, slanted, on a line of its own.
    QTextCharFormat format;
    const QBrush ink = cursor.charFormat().foreground();
    if (ink.style() != Qt::NoBrush)
        format.setForeground(ink);
    format.setFontItalic(true);
    cursor.insertBlock(QTextBlockFormat(), format);
    markStart = cursor.position();
    cursor.insertText(shownMark(), format);
}

void NyMessageDocument::forgetWhole()
{
    wholeHtml = NySafeHtml();
    wholePlain.clear();
    wholeIsRich = false;
    markStart = -1;
}

QTextDocumentFragment NyMessageDocument::wholeFrom(int position) const
{
    if (!isCut()) {
        QTextCursor cursor(const_cast<NyMessageDocument*>(this));
        cursor.setPosition(qBound(0, position, characterCount() - 1));
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        return cursor.selection();
    }
    // The characters before the place, other than the break marks, in the
    // part shown; the part ends with the separator of the mark's line.
    const QString shown = toRawText();
    const int end = qBound(0, position, markStart - 1);
    qsizetype before = 0;
    for (int i = 0; i < end; ++i)
        if (shown.at(i) != NyRemoteText::breakMark)
            ++before;
    NyMessageDocument document;
    if (wholeIsRich)
        document.setHtml(wholeHtml);
    else
        document.setPlainText(wholePlain);
    const QString text = document.toRawText();
    qsizetype at = 0;
    for (; at < text.size() && before > 0; ++at)
        if (text.at(at) != NyRemoteText::breakMark)
            --before;
    QTextCursor cursor(&document);
    cursor.setPosition(int(at));
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    return cursor.selection();
}

NySafeHtml NyMessageDocument::toSafeHtml() const
{
    return NySafeHtml(toHtml());
}

NyMessageDocument* NyMessageDocument::clone(QObject* parent) const
{
    auto* copy = new NyMessageDocument(parent);
    if (isEmpty()) {
        // An empty document keeps the formats its next text takes.
        const QTextCursor from(const_cast<NyMessageDocument*>(this));
        QTextCursor to(copy);
        if (from.blockFormat().isValid() && !from.blockFormat().isEmpty())
            to.setBlockFormat(from.blockFormat());
        if (from.blockCharFormat().isValid() && !from.blockCharFormat().isEmpty())
            to.setBlockCharFormat(from.blockCharFormat());
    } else {
        QTextCursor(copy).insertFragment(QTextDocumentFragment(this));
    }
    copy->rootFrame()->setFrameFormat(rootFrame()->frameFormat());
    copy->setMetaInformation(DocumentTitle, metaInformation(DocumentTitle));
    copy->setMetaInformation(DocumentUrl, metaInformation(DocumentUrl));
    copy->setPageSize(pageSize());
    copy->setIndentWidth(indentWidth());
    copy->setDefaultTextOption(defaultTextOption());
    copy->setDefaultFont(defaultFont());
    copy->setDefaultStyleSheet(defaultStyleSheet());
    copy->wholeHtml = wholeHtml;
    copy->wholePlain = wholePlain;
    copy->wholeIsRich = wholeIsRich;
    copy->markStart = markStart;
    return copy;
}

QString NyMessageDocument::plainText(const NySafeHtml& html)
{
    NyMessageDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

QVariant NyMessageDocument::loadResource(int type, const QUrl& name)
{
    // A style sheet is answered with an empty one: no other answer may be
    // invalid, or the document would look for the name itself.
    if (type == StyleSheetResource)
        return QVariant(QString());
    return resource(name);
}

bool NyMessageDocument::isSmileyPicture(const QUrl& name)
{
    if (!name.isRelative() || name.hasQuery() || name.hasFragment())
        return false;
    const QString path = name.toString();
    if (!NyHtmlSanitizer::isOwnPicture(path) || !NySmileyController::exists())
        return false;
    return NySmileyController::instance()->imagePaths.contains(path);
}

QVariant NyMessageDocument::resource(const QUrl& name)
{
    if (!isSmileyPicture(name))
        return nothing();
    // Every row shows the same few pictures: each is read from disk once.
    static QHash<QString, QPixmap> pictures;
    const QString path = name.toString();
    auto found = pictures.constFind(path);
    if (found == pictures.constEnd()) {
        const QPixmap picture(path);
        found = pictures.insert(path, picture.isNull() ? nothing() : picture);
    }
    return found.value();
}
