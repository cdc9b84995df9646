/*
 * Tests a picture pool that keeps one entry per distinct picture and gives pool items shared,
 * cached scaled copies. The tests check that files with equal pixels share one key, and that
 * pictures whose checksums collide stay apart. They also check the least-recently-used scaled
 * copies, that pixmaps without a file get numbered temporary PNGs, and that those files are
 * written only past a memory budget. The helpers build deterministic random pictures, save them as
 * PNGs, construct pooled items and forge a CRC-16 collision. Each test starts from an emptied
 * temporary folder, and cleanup destroys the pool singleton so its counters and caches do not
 * carry over.
 */
#include "NyTestSupport.h"

#include "core/NyLog.h"
#include "look/NyPictureChecksum.h"
#include "look/NyPictureItem.h"
#include "look/NyPicturePool.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

#include <memory>

namespace {

// Folder where the pool puts numbered PNGs for pixmaps that have no file; tests compare paths
// against this exact prefix.
const char* const tempFolder = "nyData/nyTemp/nyPixmap/";

// A picture that differs from every other seed's.
QImage makePicture(int seed, const QSize& size = QSize(40, 40))
{
    // RGB32 matches the format later tests convert to before comparing with QImage equality.
    QImage image(size, QImage::Format_RGB32);
    // A fixed seed makes the same seed produce the same pixels on every run, so two calls with one
    // seed give identical pictures.
    QRandomGenerator random(quint32(seed) + 1);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(random.bounded(256), random.bounded(256), random.bounded(256)));
    return image;
}

QString saveFile(const QImage& image, const QString& name)
{
    const QString path = QStringLiteral("pictures/") + name;
    // The folder is relative to the working directory and is created on first use.
    QDir().mkpath(QStringLiteral("pictures"));
    // A failed save returns an empty path, which callers check before building items from it.
    if (!image.save(path, "PNG"))
        return QString();
    return path;
}

std::unique_ptr<NyPictureItem> itemOf(const QString& path, const QSize& size = QSize())
{
    // Items start at size zero, so they show the picture at its own size; the fourth argument is
    // true here and false only where a test wants an item kept out of the pool.
    auto item = std::make_unique<NyPictureItem>(path, QSize(0, 0), Qt::KeepAspectRatio, true, false);
    // The default QSize() is invalid, so setSize is skipped unless the caller asks for a size.
    if (size.isValid())
        item->setSize(size, Qt::KeepAspectRatio);
    return item;
}

// A second picture of the same size whose CRC-16 equals the first one's.
// CRC-16 is linear: changing any 16 consecutive bits reaches every checksum
// exactly once, so once another pixel differs, trying all values of two
// bytes always finds the match.
QImage collidingPicture(const QImage& first)
{
    const auto crcOf = [](const QImage& image) {
        // Same CRC over the raw pixel bytes that the test later confirms the pool's checksum also
        // sees as equal.
        return qChecksum(QByteArrayView(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()),
                         Qt::ChecksumIso3309);
    };
    const quint16 target = crcOf(first);
    QImage second = first.copy();
    uchar* bytes = second.bits();
    // Flipping a bit in pixel 0 keeps the result different from the first picture even when the
    // search below lands on pixel 3's original bytes.
    bytes[2] ^= 0x80;
    // Pixel (3, 0): blue and green bytes of an RGB32 pixel.
    const int at = 12;
    // Each of the 65536 values for the two bytes gives a distinct CRC, so exactly one of them
    // restores the target.
    for (int value = 0; value < 65536; ++value) {
        bytes[at] = uchar(value & 0xff);
        bytes[at + 1] = uchar(value >> 8);
        if (crcOf(second) == target)
            return second;
    }
    // A null image signals no match; the test fails on it at once.
    return QImage();
}

int filesIn(const char* folder)
{
    // Counts only files, not subfolders; a missing folder counts as zero.
    return int(QDir(QLatin1String(folder)).entryList(QDir::Files).size());
}

}

// QtTest calls init before and cleanup after each private slot, so every test sees a fresh pool
// and an empty temporary folder.
class tst_NyPicturePool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Removing and recreating the folder makes file counts and the expected names 0.png, 1.png
        // start from nothing.
        QDir(QLatin1String(tempFolder)).removeRecursively();
        QDir().mkpath(QLatin1String(tempFolder));
    }

    void cleanup()
    {
        // The next instance() call builds a new pool, so temp numbering and cache counts start
        // again at zero.
        NyPicturePool::kill();
    }

    void samePixelsInTwoFilesShareOneItemKey()
    {
        const QImage picture = makePicture(1);
        const QString first = saveFile(picture, "first.png");
        const QString second = saveFile(picture, "second.png");
        QVERIFY(!first.isEmpty() && !second.isEmpty());

        auto a = itemOf(first, QSize(20, 20));
        auto b = itemOf(second, QSize(20, 20));

        // Two files with equal pixels get one source key, and both items report the first file's
        // path.
        QCOMPARE(b->sourceKey, a->sourceKey);
        QCOMPARE(a->path, first);
        QCOMPARE(b->path, first);
        QCOMPARE(NyPicturePool::instance()->knownPictureCount(), 1);
        // Equal picture, equal size and mode: one scaled copy for both.
        QCOMPARE(b->scaledKey, a->scaledKey);
        QCOMPARE(b->pixmap(), a->pixmap());
        QCOMPARE(NyPicturePool::instance()->scaledCopyCount(), 1);
    }

    void aPictureWhoseFileWentIsReadFromItsNewFile()
    {
        const QImage picture = makePicture(11);
        const QString first = saveFile(picture, "gone.png");
        // The item is destroyed at the end of this statement, but the pool still knows the picture
        // under the file removed next.
        itemOf(first, QSize(20, 20));
        QVERIFY(QFile::remove(first));
        const QString second = saveFile(picture, "again.png");
        auto again = itemOf(second, QSize(20, 20));
        QCOMPARE(again->path, second);
        QVERIFY(again->pixmap() && !again->pixmap()->isNull());
    }

    void resizingOneSharerKeepsTheOthersCopy()
    {
        const QString path = saveFile(makePicture(2), "shared.png");
        auto a = itemOf(path, QSize(20, 20));
        auto b = itemOf(path, QSize(20, 20));
        QPixmap* shared = a->pixmap();

        // Only b changes size, so it gets a new scaled key while a keeps the same pixmap pointer
        // at 20×20.
        b->setSize(QSize(10, 10), Qt::KeepAspectRatio);

        QCOMPARE(a->pixmap(), shared);
        QCOMPARE(a->pixmap()->size(), QSize(20, 20));
        QCOMPARE(b->pixmap()->size(), QSize(10, 10));
        QVERIFY(a->scaledKey != b->scaledKey);
    }

    void leastRecentlyUsedCopyIsDroppedAndRebuilt()
    {
        const QString path = saveFile(makePicture(3, QSize(80, 80)), "many.png");
        std::vector<std::unique_ptr<NyPictureItem>> items;
        // Fifty distinct sizes fill the cache.
        for (int i = 0; i < 50; ++i)
            items.push_back(itemOf(path, QSize(10 + i, 10 + i)));
        NyPicturePool* pool = NyPicturePool::instance();
        QCOMPARE(pool->scaledCopyCount(), 50);

        // Using the oldest copy makes the second oldest the one to go.
        QVERIFY(!items[0]->pixmap()->isNull());
        // A 70×70 copy is a 51st size; since items[0] was just used, items[1] at 11×11 is the
        // least recently used and goes.
        items.push_back(itemOf(path, QSize(70, 70)));

        QCOMPARE(pool->scaledCopyCount(), 50);
        QVERIFY(pool->holdsScaledCopy(items[0]->scaledKey));
        QVERIFY(!pool->holdsScaledCopy(items[1]->scaledKey));
        QVERIFY(pool->holdsScaledCopy(items[50]->scaledKey));

        // The dropped copy is made again from the file when asked for.
        QPixmap* rebuilt = items[1]->pixmap();
        QVERIFY(rebuilt && !rebuilt->isNull());
        // 11×11 is the size items[1] asked for, 10 + 1, rebuilt from many.png.
        QCOMPARE(rebuilt->size(), QSize(11, 11));
        QVERIFY(pool->holdsScaledCopy(items[1]->scaledKey));
        QCOMPARE(pool->scaledCopyCount(), 50);
    }

    void differentPicturesWithTheSameChecksumStayApart()
    {
        const QImage one = makePicture(4, QSize(16, 16));
        const QImage other = collidingPicture(one);
        QVERIFY(!other.isNull());
        // The fixture really collides as the pool sees the pictures.
        const NyPictureChecksum keyOne(QPixmap::fromImage(one));
        const NyPictureChecksum keyOther(QPixmap::fromImage(other));
        // Equality compares only the checksum, while samePixels compares the pixels, so equal
        // checksums with different pixels must not merge.
        QVERIFY(keyOne == keyOther);
        QVERIFY(!keyOne.samePixels(keyOther));

        const QString pathOne = saveFile(one, "alice.png");
        const QString pathOther = saveFile(other, "bob.png");
        auto alice = itemOf(pathOne, QSize(16, 16));
        auto bob = itemOf(pathOther, QSize(16, 16));

        // Despite equal checksums, each picture keeps its own key, path and scaled copy, and each
        // item returns its own pixels.
        QVERIFY(alice->sourceKey != bob->sourceKey);
        QCOMPARE(alice->path, pathOne);
        QCOMPARE(bob->path, pathOther);
        QVERIFY(alice->scaledKey != bob->scaledKey);
        QCOMPARE(alice->image().convertToFormat(QImage::Format_RGB32), one);
        QCOMPARE(bob->image().convertToFormat(QImage::Format_RGB32), other);

        // A pixmap of the second picture without a file is kept as its own
        // copy, not taken for the first.
        NyPictureItem fromMemory(QPixmap::fromImage(other), QSize(0, 0), Qt::KeepAspectRatio, true, false);
        QCOMPARE(fromMemory.sourceKey, bob->sourceKey);
        QCOMPARE(fromMemory.path, pathOther);
    }

    void aPixmapPaintedOverIsANewPicture()
    {
        QPixmap pixmap = QPixmap::fromImage(makePicture(14));
        NyPictureItem before(pixmap, QSize(0, 0), Qt::KeepAspectRatio, true, false);
        {
            QPainter painter(&pixmap);
            painter.fillRect(QRect(0, 0, 10, 10), Qt::red);
        }
        // The same QPixmap object, painted over, is looked up by its new pixels and gets a new key
        // and temporary path.
        NyPictureItem after(pixmap, QSize(0, 0), Qt::KeepAspectRatio, true, false);

        QVERIFY(after.sourceKey != before.sourceKey);
        QVERIFY(after.path != before.path);
        QCOMPARE(after.image().pixelColor(5, 5), QColor(Qt::red));
        // The earlier item still shows the old pixels, so painting the pixmap did not change what
        // the pool holds.
        QVERIFY(before.image().pixelColor(5, 5) != QColor(Qt::red));
    }

    void pixmapsWithoutPathGoToNumberedTemporaryFiles()
    {
        NyPictureItem first(QPixmap::fromImage(makePicture(5)), QSize(0, 0), Qt::KeepAspectRatio, true, false);
        NyPictureItem second(QPixmap::fromImage(makePicture(6)), QSize(0, 0), Qt::KeepAspectRatio, true, false);
        QCOMPARE(first.path, QStringLiteral("nyData/nyTemp/nyPixmap/0.png"));
        QCOMPARE(second.path, QStringLiteral("nyData/nyTemp/nyPixmap/1.png"));

        // The same picture again is known: it gets no second name.
        NyPictureItem again(QPixmap::fromImage(makePicture(5)), QSize(0, 0), Qt::KeepAspectRatio, true, false);
        QCOMPARE(again.path, first.path);
        // Only two temporary names were handed out; the repeated picture reused the first.
        QCOMPARE(NyPicturePool::instance()->tempCounter, 2u);
    }

    // Writing a PNG costs far more than keeping the picture: a picture that
    // came as a pixmap is scaled from memory, and its file is written only
    // when the pictures held pass the pool's budget, oldest first.
    void pixmapsAreWrittenOnlyWhenTheyLeaveMemory()
    {
        // The two earlier pictures stay in memory and no file is written while the budget is not
        // passed.
        NyPicturePool* pool = NyPicturePool::instance();
        const QImage picture = makePicture(15);
        NyPictureItem first(QPixmap::fromImage(picture), QSize(0, 0), Qt::KeepAspectRatio, true, false);
        first.setSize(QSize(20, 20), Qt::KeepAspectRatio);
        NyPictureItem second(QPixmap::fromImage(makePicture(16)), QSize(0, 0), Qt::KeepAspectRatio, true, false);
        second.setSize(QSize(30, 30), Qt::KeepAspectRatio);
        QCOMPARE(filesIn(tempFolder), 0);
        QCOMPARE(second.pixmap()->size(), QSize(30, 30));

        // Room for one picture only: the older one goes to its file.
        pool->memoryBudget = 40 * 40 * 4;
        NyPictureItem third(QPixmap::fromImage(makePicture(17)), QSize(0, 0), Qt::KeepAspectRatio, true, false);
        // Adding the third picture pushes the held pictures over budget; the test expects both
        // earlier pictures written and the newest still only in memory.
        QCOMPARE(filesIn(tempFolder), 2);
        QVERIFY(QFile::exists(first.path));
        QVERIFY(QFile::exists(second.path));
        QVERIFY(!QFile::exists(third.path));
        QCOMPARE(QImage(first.path).convertToFormat(QImage::Format_RGB32), picture);

        // From now on its copies are made from the file.
        first.setSize(QSize(25, 25), Qt::KeepAspectRatio);
        const QImage expected = QPixmap::fromImage(picture)
                                    .scaled(QSize(25, 25), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                    .toImage();
        QCOMPARE(first.pixmap()->toImage(), expected);
    }

    void keepCopyMovesAPictureToItsOwnTemporaryFile()
    {
        const QString path = saveFile(makePicture(7), "contact.png");
        auto plain = itemOf(path);
        QCOMPARE(plain->path, path);

        NyPictureItem kept(QString(), QSize(0, 0), Qt::KeepAspectRatio, true, false);
        // Passing true makes the item take a copy in the temporary folder; the pool then maps the
        // picture's key to that copy instead of the source file.
        kept.setPicture(path, true);
        QCOMPARE(kept.path, QStringLiteral("nyData/nyTemp/nyPixmap/0.png"));
        QCOMPARE(NyPicturePool::instance()->pathOf(kept.sourceKey), kept.path);

        // From now on the picture is known under the copy, which is not copied again.
        auto later = itemOf(path);
        QCOMPARE(later->path, kept.path);
        NyPictureItem keptAgain(QString(), QSize(0, 0), Qt::KeepAspectRatio, true, false);
        keptAgain.setPicture(path, true);
        QCOMPARE(keptAgain.path, kept.path);
        // The second request found the picture already copied, so the counter did not move past
        // one.
        QCOMPARE(NyPicturePool::instance()->tempCounter, 1u);
    }

    void unsavableCopyStillShowsFromMemory()
    {
        QDir(QLatin1String(tempFolder)).removeRecursively();
        // A zero budget forces the pixmap to be written at once; with the folder removed just
        // before, that write fails.
        NyPicturePool::instance()->memoryBudget = 0;
        const QImage picture = makePicture(8);

        NyPictureItem item(QPixmap::fromImage(picture), QSize(0, 0), Qt::KeepAspectRatio, true, false);
        item.setSize(QSize(20, 20), Qt::KeepAspectRatio);

        QVERIFY(!QFile::exists(item.path));
        QPixmap* shown = item.pixmap();
        QVERIFY(shown && !shown->isNull());
        QCOMPARE(shown->size(), QSize(20, 20));
        const QImage expected = QPixmap::fromImage(picture)
                                    .scaled(QSize(20, 20), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                    .toImage();
        QCOMPARE(shown->toImage(), expected);

        // The log is shut down before its file is read, and the failed save is expected to appear
        // in it.
        NyLog::kill();
        QFile log(QStringLiteral("nyData/nyLog.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("NyPicturePool - cannot save nyData/nyTemp/nyPixmap/0.png"));
    }

    void sizeAlreadyShownIsIgnored()
    {
        const QString path = saveFile(makePicture(9, QSize(100, 50)), "wide.png");
        auto item = itemOf(path, QSize(100, 100));
        // A 100×50 picture fitted into 100×100 while keeping aspect ratio shows at 100×50.
        QCOMPARE(item->size(), QSize(100, 50));
        NyPictureChecksum* before = item->scaledKey;

        // Asking for the size already shown is skipped: the target stays 100×100, the scaled key
        // is unchanged and the item is not marked dirty.
        item->setSize(QSize(100, 50), Qt::KeepAspectRatio);

        QCOMPARE(item->targetSize, QSize(100, 100));
        QCOMPARE(item->scaledKey, before);
        QVERIFY(!item->dirty);
    }

    void itemWithoutPictureKeepsItsSize()
    {
        NyPictureItem item(QString(), QSize(24, 18), Qt::KeepAspectRatio, true, false);
        QCOMPARE(item.width(), 24);
        QCOMPARE(item.height(), 18);
        QVERIFY(item.pixmap()->isNull());
        QCOMPARE(NyPicturePool::instance()->scaledCopyCount(), 0);

        // A path that cannot be read leaves the item at its given size with an empty path.
        NyPictureItem missing(QStringLiteral("pictures/none.png"), QSize(24, 18), Qt::KeepAspectRatio, true, false);
        QCOMPARE(missing.size(), QSize(24, 18));
        QVERIFY(missing.path.isEmpty());
    }

    void vanishedFileGivesANullCopyWithoutFillingTheCache()
    {
        const QString path = saveFile(makePicture(10), "gone.png");
        auto item = itemOf(path, QSize(20, 20));
        auto other = itemOf(saveFile(makePicture(11), "stays.png"), QSize(20, 20));
        QVERIFY(QFile::remove(path));
        // The new size has no cached copy, so building it must read the removed file and yields a
        // null pixmap.
        item->setSize(QSize(30, 30), Qt::KeepAspectRatio);
        NyPicturePool* pool = NyPicturePool::instance();
        const int entries = pool->scaledCopyCount();

        for (int i = 0; i < 10; ++i)
            QVERIFY(item->pixmap()->isNull());

        // Every retry replaces the item's own null entry.
        QCOMPARE(pool->scaledCopyCount(), entries);
        QVERIFY(!other->pixmap()->isNull());
    }

    void itemsLeaveThePoolWhenDestroyed()
    {
        const QString path = saveFile(makePicture(12), "brief.png");
        NyPicturePool* pool = NyPicturePool::instance();
        {
            auto a = itemOf(path, QSize(20, 20));
            auto b = itemOf(path, QSize(20, 20));
            QCOMPARE(pool->items.size(), 2);
            // Releasing one sharer leaves b holding the same scaled copy.
            a.reset();
            // Still shared by b: the copy stays.
            QCOMPARE(pool->scaledCopyCount(), 1);
            QVERIFY(!b->pixmap()->isNull());
        }
        // When b leaves scope the pool holds no items and frees the copy.
        QCOMPARE(pool->items.size(), 0);
        QCOMPARE(pool->scaledCopyCount(), 0);
        // The picture's file stays known.
        QCOMPARE(pool->knownPictureCount(), 1);
    }

    void unpooledItemKeepsItsOwnScaledPixmap()
    {
        NyPictureItem item(QPixmap::fromImage(makePicture(13, QSize(60, 30))), QSize(0, 0), Qt::KeepAspectRatio,
                           false, false);
        // With the fourth argument false, the item returns its own pixmap, keeps the picture's
        // 60×30 size, gets no path, and the pool neither records the picture nor writes a file.
        QVERIFY(item.pixmap() == item.privatePixmap);
        QCOMPARE(item.size(), QSize(60, 30));
        QVERIFY(item.path.isEmpty());
        QCOMPARE(NyPicturePool::instance()->knownPictureCount(), 0);
        QCOMPARE(filesIn(tempFolder), 0);
    }
};

// The test class is declared in this .cpp with Q_OBJECT, so the moc output included after this
// line is needed to build it.
NY_TEST_MAIN(tst_NyPicturePool)
#include "tst_NyPicturePool.moc"
