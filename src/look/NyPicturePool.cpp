#include "look/NyPicturePool.h"

#include "core/NyLog.h"
#include "look/NyPictureChecksum.h"
#include "look/NyPictureItem.h"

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

void NyPicturePool::registerItem(NyPictureItem* item)
{
    if (!items.contains(item))
        items.append(item);
}

void NyPicturePool::UnregisterPixmap(NyPictureItem* item)
{
    NyLog::instance()->trace("NyPicturePool - UnregisterPixmap\n");
    NyPictureChecksum* key = item->scaledKey;
    if (!key)
        return;
    for (NyPictureItem* other : std::as_const(items))
        if (other != item && other->scaledKey == key)
            return;
    NyLog::instance()->trace("NyPicturePool - delete pixmap\n");
    cache.remove(key);
    for (NyPictureItem* other : std::as_const(items))
        if (other->scaledKey == key)
            other->scaledKey = nullptr;
    item->scaledKey = nullptr;
    delete key;
}

void NyPicturePool::UnregisterItem(NyPictureItem* item)
{
    NyLog::instance()->trace("NyPicturePool - UnregisterItem\n");
    UnregisterPixmap(item);
    items.removeAll(item);
    NyLog::instance()->trace("NyPicturePool - UnregisterItem over\n");
}

QString NyPicturePool::pathOf(NyPictureChecksum* key) const
{
    return paths.value(key);
}

NyPictureChecksum* NyPicturePool::findChecksum(const QPixmap& pixmap)
{
    const qint64 data = pixmap.cacheKey();
    if (NyPictureChecksum* known = knownData.value(data))
        if (paths.contains(known))
            return known;
    auto* fresh = new NyPictureChecksum(pixmap, this);
    for (auto it = paths.cbegin(); it != paths.cend(); ++it) {
        // The same CRC and size is not enough: two different photos sharing
        // a key would show one person's face for the other.
        if (it.key()->samePixels(*fresh)) {
            delete fresh;
            knownData.insert(data, it.key());
            return it.key();
        }
    }
    knownData.insert(data, fresh);
    return fresh;
}

NyPictureChecksum* NyPicturePool::findSibling(NyPictureItem* item) const
{
    for (NyPictureItem* other : items) {
        if (other == item)
            continue;
        if (other->sourceKey == item->sourceKey && other->targetSize == item->targetSize
            && other->aspectMode == item->aspectMode && !other->dirty)
            return other->scaledKey;
    }
    return nullptr;
}

QString NyPicturePool::registerPixmap(NyPictureItem* item, const QPixmap& pixmap, const QString& path, bool keepCopy)
{
    NyPictureChecksum* key = findChecksum(pixmap);
    UnregisterPixmap(item);
    item->sourceKey = key;
    item->scaledKey = nullptr;

    const QString known = pathOf(key);
    if (!known.isEmpty()) {
        if (!keepCopy || tempPaths.contains(known))
            return known;
        paths.remove(key);
    }
    if (!path.isEmpty() && !keepCopy) {
        paths.insert(key, path);
        return path;
    }

    const QString name = QStringLiteral("nyData/nyTemp/nyPixmap/") + QString::number(tempCounter) + QStringLiteral(".png");
    ++tempCounter;
    if (pixmap.save(name, "PNG")) {
        memoryCopies.remove(key);
    } else {
        // A full disk or a vanished folder must not leave the picture blank:
        // it is scaled from memory until the run ends.
        NyLog::instance()->trace("NyPicturePool - cannot save %s\n", qPrintable(name));
        memoryCopies.insert(key, pixmap);
    }
    paths.insert(key, name);
    tempPaths.append(name);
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
            item->currentSize = found->size();
            item->scaledKey = sibling;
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

    NyPictureChecksum* old = item->scaledKey;
    if (old) {
        for (NyPictureItem* other : std::as_const(items)) {
            if (other->scaledKey == old) {
                other->scaledKey = nullptr;
                other->dirty = true;
            }
        }
        item->scaledKey = nullptr;
        // A null copy stays in the cache; its entry must go before its key,
        // or a later key made at the same address would find it.
        cache.remove(old);
        delete old;
    }

    const QSize scaledSize = scaled->size();
    for (NyPictureItem* other : std::as_const(items)) {
        if (other->sourceKey == item->sourceKey && other->targetSize == item->targetSize
            && other->aspectMode == item->aspectMode) {
            other->currentSize = scaledSize;
            other->scaledKey = newKey;
            other->dirty = false;
        }
    }
    // The item itself may not be listed yet (its constructor registers it last).
    item->currentSize = scaledSize;
    item->scaledKey = newKey;
    item->dirty = false;
    NyLog::instance()->trace("NyPicturePool - Regenerating over...\n");
    return scaled;
}
