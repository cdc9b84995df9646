#pragma once

#include "core/NySingleton.h"

#include <QCache>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QSize>
#include <QString>

class NyPictureChecksum;
class NyPictureItem;

// Every picture shown at a size: one file per distinct picture and one scaled
// copy per distinct (picture, size, aspect mode), with at most 50 scaled
// copies in memory, the least recently used dropped first. Every look-up is
// indexed, so registering an item or a picture costs the same with ten items
// as with ten thousand.
class NyPicturePool : public QObject, public NySingleton<NyPicturePool>
{
    Q_OBJECT
public:
    NyPicturePool();
    ~NyPicturePool() override;

    void Creating();

    void registerItem(NyPictureItem* item);
    // Lets go of the item's scaled copy, which goes when no other item uses it.
    void UnregisterPixmap(NyPictureItem* item);
    void UnregisterItem(NyPictureItem* item);
    QString registerPixmap(NyPictureItem* item, const QPixmap& pixmap, const QString& path, bool keepCopy);
    // Stays valid until the next copy enters the cache or the item lets go.
    QPixmap* scaledPixmap(NyPictureItem* item);

    QString pathOf(NyPictureChecksum* key) const;
    NyPictureChecksum* findChecksum(const QPixmap& pixmap);
    NyPictureChecksum* findSibling(NyPictureItem* item) const;

    // How many pictures have a known file, how many scaled copies are held,
    // and whether the copy under that key is one of them.
    int knownPictureCount() const;
    int scaledCopyCount() const;
    bool holdsScaledCopy(NyPictureChecksum* key) const;

    QSet<NyPictureItem*> items;
    QSet<QString> tempPaths;
    unsigned int tempCounter = 0;

    // Bytes of pictures kept in memory past which the oldest is written to
    // its temporary file (see memoryCopies).
    qint64 memoryBudget = 64 * 1024 * 1024;

private:
    // Which items show one scaled copy, and of what.
    struct Copy {
        NyPictureChecksum* source = nullptr;
        QSize size;
        Qt::AspectRatioMode mode = Qt::IgnoreAspectRatio;
        QSet<NyPictureItem*> holders;
    };
    struct Shape {
        NyPictureChecksum* source;
        QSize size;
        Qt::AspectRatioMode mode;
        bool operator==(const Shape& other) const
        {
            return source == other.source && size == other.size && mode == other.mode;
        }
    };
    friend size_t qHash(const Shape& shape, size_t seed)
    {
        return qHashMulti(seed, shape.source, shape.size.width(), shape.size.height(), int(shape.mode));
    }
    static Shape shapeOf(const NyPictureItem* item);
    static QByteArray contentOf(const NyPictureChecksum& key);

    void setPath(NyPictureChecksum* key, const QString& path);
    void hold(NyPictureItem* item, NyPictureChecksum* copy);
    // Drops a scaled copy that no item holds any more, with its key.
    void dropCopy(NyPictureChecksum* copy);
    void keepInMemory(NyPictureChecksum* key, const QPixmap& pixmap);
    void writeOut(NyPictureChecksum* key);

    // The file of each known picture; byContent indexes the same keys.
    QHash<NyPictureChecksum*, QString> paths;
    // The scaled copies held, at most 50; copies says which items show each.
    QCache<NyPictureChecksum*, QPixmap> cache;
    // Pictures that came without a file of their own are kept here and scaled
    // from memory; their temporary file is written only when they leave
    // memory, oldest first, once the pictures held pass memoryBudget bytes.
    // A picture whose file cannot be written stays here for the rest of the run.
    QHash<NyPictureChecksum*, QPixmap> memoryCopies;
    // Keys already found for a pixmap's data (QPixmap::cacheKey, never
    // reused in a run): the same file loaded again is the same data, and its
    // checksum need not be computed again.
    QHash<qint64, NyPictureChecksum*> knownData;

    // Every scaled copy by its key, and the copy that items of one shape share.
    QHash<NyPictureChecksum*, Copy> copies;
    QHash<Shape, NyPictureChecksum*> copyOfShape;
    // Every known picture by its pixels, digest and size.
    QHash<QByteArray, NyPictureChecksum*> byContent;
    // The pictures of memoryCopies in the order they came, and their bytes.
    QList<NyPictureChecksum*> memoryOrder;
    qint64 memoryBytes = 0;
    // Handed out for an item that has no picture at all.
    QPixmap noPixmap;
};
