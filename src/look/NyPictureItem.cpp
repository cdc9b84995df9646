/*
 * Holds one picture at a requested size and aspect mode, with the scaled copy kept either by the
 * shared pool or as a private pixmap, fixed at construction. Constructors reset the fields, load
 * the picture, apply the size, then register with the pool. When pooled, setPixmap and setSize end
 * by asking the pool for a copy, and pixmap() hands back the pool's copy or the private one.
 */
#include "look/NyPictureItem.h"

#include "look/NyPicturePool.h"

void NyPictureItem::construct(const QSize& size, Qt::AspectRatioMode mode, bool isPooled)
{
    path = QString();
    currentSize = size;
    targetSize = size;
    aspectMode = mode;
    pooled = isPooled;
}

NyPictureItem::NyPictureItem(const QPixmap& pixmap, const QSize& size, const Qt::AspectRatioMode& mode, bool pooled,
                             bool keepCopy)
{
    construct(size, mode, pooled);
    setPixmap(pixmap, QString(), keepCopy);
    setSize(targetSize, mode);
    NyPicturePool::instance()->registerItem(this);
}

NyPictureItem::NyPictureItem(const QString& picturePath, const QSize& size, const Qt::AspectRatioMode& mode,
                             bool pooled, bool keepCopy)
{
    construct(size, mode, pooled);
    setPicture(picturePath, keepCopy);
    setSize(targetSize, mode);
    NyPicturePool::instance()->registerItem(this);
}

NyPictureItem::~NyPictureItem()
{
    // Widgets holding items may outlive the pool at the very end of a run;
    // asking for the pool then would make a new one.
    if (NyPicturePool::exists())
        NyPicturePool::instance()->UnregisterItem(this);
    delete privatePixmap;
}

void NyPictureItem::setPixmap(const QPixmap& pixmap, const QString& newPath, bool keepCopy)
{
    if (pixmap.isNull())
        return;
    // Until setSize has run, the target follows the pixmap; a 640x480 pixmap sets 640x480.
    if (!sizeSet)
        targetSize = pixmap.size();
    if (pooled) {
        NyPicturePool* pool = NyPicturePool::instance();
        path = pool->registerPixmap(this, pixmap, newPath, keepCopy);
        // Marking the item dirty makes scaledPixmap find or build a copy for the new picture
        // rather than reuse an old key.
        dirty = true;
        pool->scaledPixmap(this);
        return;
    }
    if (!privatePixmap)
        privatePixmap = new QPixmap;
    *privatePixmap = pixmap.scaled(targetSize, aspectMode, Qt::SmoothTransformation);
    currentSize = privatePixmap->size();
}

void NyPictureItem::setPicture(const QString& newPath, bool keepCopy)
{
    // A file that fails to load gives a null pixmap, which setPixmap ignores, so the previous
    // picture stays.
    if (newPath.isEmpty())
        return;
    setPixmap(QPixmap(newPath), newPath, keepCopy);
}

void NyPictureItem::setSize(const QSize& size, Qt::AspectRatioMode mode)
{
    // Skips items with no path, a 0x0 size, or the size already shown.
    if (path.isEmpty() || (size.width() == 0 && size.height() == 0) || size == currentSize)
        return;
    sizeSet = true;
    currentSize = size;
    targetSize = size;
    aspectMode = mode;
    if (pooled) {
        NyPicturePool* pool = NyPicturePool::instance();
        // Lets go of the old copy, which is deleted once no other item holds it, then asks for one
        // at the new size.
        pool->UnregisterPixmap(this);
        scaledKey = nullptr;
        dirty = true;
        pool->scaledPixmap(this);
        return;
    }
    if (privatePixmap) {
        *privatePixmap = privatePixmap->scaled(targetSize, aspectMode, Qt::SmoothTransformation);
        currentSize = privatePixmap->size();
    }
}

QPixmap* NyPictureItem::pixmap()
{
    if (pooled)
        return NyPicturePool::instance()->scaledPixmap(this);
    return privatePixmap;
}

QImage NyPictureItem::image()
{
    const QPixmap* current = pixmap();
    return current ? current->toImage() : QImage();
}
