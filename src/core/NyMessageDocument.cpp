#include "core/NyMessageDocument.h"

#include "core/NyHtmlSanitizer.h"
#include "core/NyRemoteText.h"
#include "look/NySmileyController.h"

#include <QHash>
#include <QPixmap>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QUrl>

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

}

NyMessageDocument::NyMessageDocument(QObject* parent)
    : QTextDocument(parent)
{
}

void NyMessageDocument::setHtml(const NySafeHtml& html)
{
    QTextDocument::setHtml(html.html());
}

void NyMessageDocument::setBreakableHtml(const NySafeHtml& html)
{
    QTextDocument::setHtml(NyRemoteText::breakHtml(html.html()));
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
