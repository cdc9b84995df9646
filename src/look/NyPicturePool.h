#pragma once

#include "core/NySingleton.h"

#include <QCache>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QVector>

class NyPictureChecksum;
class NyPictureItem;

// Every picture shown at a size: one file per distinct picture and one scaled
// copy per distinct (picture, size, aspect mode), with at most 50 scaled
// copies in memory, the least recently used dropped first.
class NyPicturePool : public QObject, public NySingleton<NyPicturePool>
{
    Q_OBJECT
public:
    NyPicturePool();
    ~NyPicturePool() override;

    void Creating();

    void registerItem(NyPictureItem* item);
    void UnregisterPixmap(NyPictureItem* item);
    void UnregisterItem(NyPictureItem* item);
    QString registerPixmap(NyPictureItem* item, const QPixmap& pixmap, const QString& path, bool keepCopy);
    // Stays valid until the next copy enters the cache or the item lets go.
    QPixmap* scaledPixmap(NyPictureItem* item);

    QString pathOf(NyPictureChecksum* key) const;
    NyPictureChecksum* findChecksum(const QPixmap& pixmap);
    NyPictureChecksum* findSibling(NyPictureItem* item) const;

    QVector<NyPictureItem*> items;
    QMap<NyPictureChecksum*, QString> paths;
    QCache<NyPictureChecksum*, QPixmap> cache;
    QVector<QString> tempPaths;
    unsigned int tempCounter = 0;
    // Pictures whose temporary copy could not be written: they are scaled
    // from here instead of from their (missing) file.
    QMap<NyPictureChecksum*, QPixmap> memoryCopies;
    // Keys already found for a pixmap's data (QPixmap::cacheKey, never
    // reused in a run): the same file loaded again is the same data, and its
    // checksum need not be computed again.
    QHash<qint64, NyPictureChecksum*> knownData;

private:
    // Handed out for an item that has no picture at all.
    QPixmap noPixmap;
};
