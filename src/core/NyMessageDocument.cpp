#include "core/NyMessageDocument.h"

#include "core/NyHtmlSanitizer.h"
#include "look/NySmileyController.h"

#include <QHash>
#include <QPixmap>
#include <QTextDocument>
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

void NyMessageDocument::secure(QTextDocument* document)
{
    // Lives as long as the program: documents may outlive any other owner.
    static NyMessageDocument* answering = new NyMessageDocument;
    if (document)
        document->setParent(answering);
}

QVariant NyMessageDocument::loadResource(int, const QUrl& name)
{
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
