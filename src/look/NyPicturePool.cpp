#include "look/NyPicturePool.h"

#include "core/NyLog.h"
#include "look/NyPictureChecksum.h"
#include "look/NyPictureItem.h"

#include <QFileInfo>

NyPicturePool::NyPicturePool()
{
    cache.setMaxCost(50);
}

NyPicturePool::~NyPicturePool()
{
    cache.clear();
    paths.clear();
    memoryCopies.clear();
    knownData.clear();
    copies.clear();
    copyOfShape.clear();
    byContent.clear();
    // The keys die with the pool (they are its children); items that are
    // still alive must not keep pointing at them.
    for (NyPictureItem* item : std::as_const(items)) {
        item->sourceKey = nullptr;
        item->scaledKey = nullptr;
        item->dirty = true;
    }
    items.clear();
}

void NyPicturePool::Creating()
{
    NyLog::instance()->trace("NyPicturePool - Creating\n");
}

NyPicturePool::Shape NyPicturePool::shapeOf(const NyPictureItem* item)
{
    return Shape { item->sourceKey, item->targetSize, item->aspectMode };
}

QByteArray NyPicturePool::contentOf(const NyPictureChecksum& key)
{
    QByteArray content = key.digest;
    const qint32 size[] = { key.size.width(), key.size.height() };
    content.append(reinterpret_cast<const char*>(size), sizeof size);
    return content;
}

void NyPicturePool::registerItem(NyPictureItem* item)
{
    items.insert(item);
}

void NyPicturePool::hold(NyPictureItem* item, NyPictureChecksum* copy)
{
    item->scaledKey = copy;
    copies[copy].holders.insert(item);
}

void NyPicturePool::dropCopy(NyPictureChecksum* copy)
{
    cache.remove(copy);
    const auto found = copies.constFind(copy);
    if (found != copies.cend()) {
        const Shape shape { found->source, found->size, found->mode };
        if (copyOfShape.value(shape) == copy)
            copyOfShape.remove(shape);
        copies.erase(found);
    }
    delete copy;
}

void NyPicturePool::UnregisterPixmap(NyPictureItem* item)
{
    NyLog::instance()->trace("NyPicturePool - UnregisterPixmap\n");
    NyPictureChecksum* key = item->scaledKey;
    if (!key)
        return;
    item->scaledKey = nullptr;
    const auto copy = copies.find(key);
    if (copy != copies.end()) {
        copy->holders.remove(item);
        if (!copy->holders.isEmpty())
            return;
    }
    NyLog::instance()->trace("NyPicturePool - delete pixmap\n");
    dropCopy(key);
}

void NyPicturePool::UnregisterItem(NyPictureItem* item)
{
    NyLog::instance()->trace("NyPicturePool - UnregisterItem\n");
    UnregisterPixmap(item);
    items.remove(item);
    NyLog::instance()->trace("NyPicturePool - UnregisterItem over\n");
}

QString NyPicturePool::pathOf(NyPictureChecksum* key) const
{
    return paths.value(key);
}

int NyPicturePool::knownPictureCount() const
{
    return int(paths.size());
}

int NyPicturePool::scaledCopyCount() const
{
    return int(cache.count());
}

bool NyPicturePool::holdsScaledCopy(NyPictureChecksum* key) const
{
    return key && cache.contains(key);
}

void NyPicturePool::setPath(NyPictureChecksum* key, const QString& path)
{
    paths.insert(key, path);
    byContent.insert(contentOf(*key), key);
}

NyPictureChecksum* NyPicturePool::findChecksum(const QPixmap& pixmap)
{
    const qint64 data = pixmap.cacheKey();
    if (NyPictureChecksum* known = knownData.value(data))
        if (paths.contains(known))
            return known;
    auto* fresh = new NyPictureChecksum(pixmap, this);
    // The same CRC and size is not enough: two different photos sharing a
    // key would show one person's face for the other. The index holds the
    // pixels' digest as well.
    NyPictureChecksum* same = byContent.value(contentOf(*fresh));
    if (same && paths.contains(same) && same->samePixels(*fresh)) {
        delete fresh;
        knownData.insert(data, same);
        return same;
    }
    knownData.insert(data, fresh);
    return fresh;
}

NyPictureChecksum* NyPicturePool::findSibling(NyPictureItem* item) const
{
    NyPictureChecksum* copy = copyOfShape.value(shapeOf(item));
    if (!copy)
        return nullptr;
    const QSet<NyPictureItem*>& holders = copies.value(copy).holders;
    for (NyPictureItem* other : holders)
        if (other != item && !other->dirty)
            return copy;
    return nullptr;
}

void NyPicturePool::keepInMemory(NyPictureChecksum* key, const QPixmap& pixmap)
{
    if (memoryCopies.contains(key))
        return;
    memoryCopies.insert(key, pixmap);
    memoryOrder.append(key);
    memoryBytes += qint64(pixmap.width()) * pixmap.height() * pixmap.depth() / 8;
    while (memoryBytes > memoryBudget && !memoryOrder.isEmpty())
        writeOut(memoryOrder.takeFirst());
}

void NyPicturePool::writeOut(NyPictureChecksum* key)
{
    const auto held = memoryCopies.constFind(key);
    if (held == memoryCopies.cend())
        return;
    const QString name = paths.value(key);
    if (name.isEmpty() || !held->save(name, "PNG")) {
        // A full disk or a vanished folder must not leave the picture blank:
        // it is scaled from memory until the run ends.
        NyLog::instance()->trace("NyPicturePool - cannot save %s\n", qPrintable(name));
        return;
    }
    memoryBytes -= qint64(held->width()) * held->height() * held->depth() / 8;
    memoryCopies.erase(held);
}

QString NyPicturePool::registerPixmap(NyPictureItem* item, const QPixmap& pixmap, const QString& path, bool keepCopy)
{
    NyPictureChecksum* key = findChecksum(pixmap);
    UnregisterPixmap(item);
    item->sourceKey = key;
    item->scaledKey = nullptr;

    QString known = pathOf(key);
    // A file deleted since (an own picture removed, then imported again)
    // cannot be read any more: the picture is read from its new file.
    if (!known.isEmpty() && !tempPaths.contains(known) && !QFileInfo::exists(known)) {
        paths.remove(key);
        known.clear();
    }
    if (!known.isEmpty()) {
        if (!keepCopy || tempPaths.contains(known))
            return known;
        paths.remove(key);
    }
    if (!path.isEmpty() && !keepCopy) {
        setPath(key, path);
        return path;
    }

    // The picture gets its temporary file's name now; the file itself is
    // written when the picture leaves memory.
    const QString name = QStringLiteral("nyData/nyTemp/nyPixmap/") + QString::number(tempCounter) + QStringLiteral(".png");
    ++tempCounter;
    setPath(key, name);
    tempPaths.insert(name);
    keepInMemory(key, pixmap);
    return name;
}

QPixmap* NyPicturePool::scaledPixmap(NyPictureItem* item)
{
    if (item->path.isEmpty() || !item->sourceKey)
        return &noPixmap;

    if (!item->dirty && item->scaledKey) {
        QPixmap* found = cache.object(item->scaledKey);
        if (found && !found->isNull())
            return found;
    }

    if (item->dirty) {
        NyPictureChecksum* sibling = findSibling(item);
        QPixmap* found = sibling ? cache.object(sibling) : nullptr;
        if (found && !found->isNull()) {
            UnregisterPixmap(item);
            item->currentSize = found->size();
            hold(item, sibling);
            item->dirty = false;
            NyLog::instance()->trace("NyPicturePool - Found another...\n");
            return found;
        }
    }

    NyLog::instance()->trace("NyPicturePool - Regenerating...\n");
    QPixmap* scaled = new QPixmap;
    const auto memory = memoryCopies.constFind(item->sourceKey);
    if (memory != memoryCopies.cend())
        *scaled = *memory;
    else
        scaled->load(item->path);
    *scaled = scaled->scaled(item->targetSize, item->aspectMode, Qt::SmoothTransformation);
    // A copy's key is only ever told apart by its address (the cache's key):
    // its size is all it carries. Summing the copy's bytes as well would
    // double the cost of every copy and tell nothing.
    auto* newKey = new NyPictureChecksum(this);
    newKey->size = scaled->size();
    // The key object must outlive its entry, and the new one may not take an
    // address that an old entry still uses (see below).
    cache.insert(newKey, scaled, 1);

    // Every item that showed the item's old copy, and every item of the same
    // picture, size and mode, shows the new one. Their old copies go, key
    // and cache entry together: a null copy stays in the cache, and a later
    // key made at the same address must not find it.
    const Shape shape = shapeOf(item);
    QSet<NyPictureItem*> sharers;
    for (NyPictureChecksum* old : { item->scaledKey, copyOfShape.value(shape) }) {
        if (!old || !copies.contains(old))
            continue;
        for (NyPictureItem* other : std::as_const(copies[old].holders)) {
            other->scaledKey = nullptr;
            other->dirty = true;
            sharers.insert(other);
        }
        dropCopy(old);
    }
    item->scaledKey = nullptr;

    Copy& copy = copies[newKey];
    copy.source = item->sourceKey;
    copy.size = item->targetSize;
    copy.mode = item->aspectMode;
    copyOfShape.insert(shape, newKey);
    const QSize scaledSize = scaled->size();
    sharers.insert(item);
    for (NyPictureItem* other : std::as_const(sharers)) {
        if (!(shapeOf(other) == shape))
            continue;
        other->currentSize = scaledSize;
        hold(other, newKey);
        other->dirty = false;
    }
    NyLog::instance()->trace("NyPicturePool - Regenerating over...\n");
    return scaled;
}
