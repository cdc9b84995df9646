/*
 * Checks how NyTempPictureFolder takes in files that a worker has already written. A file over the
 * byte cap is refused and deleted. Admitting past the cap or past a group's count deletes the
 * oldest files and reports their owners in the evicted list. An owner holds one file at a time, so
 * a newer file replaces the older one without counting as an eviction, and release deletes it.
 * Files left from an earlier run are either counted against the cap or deleted, as the
 * constructor's last argument says.
 */
#include "NyTestSupport.h"

#include "core/pictures/NyTempPictureFolder.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Relative to the working directory; init removes it before each test, so counts and bytes start
// from nothing.
const QString folderPath = QStringLiteral("pictures/");

// A file of that many bytes in the folder, as a worker writes it.
QString write(const QString& name, int bytes)
{
    const QString path = folderPath + name;
    QFile file(path);
    // The folder must already exist here: earlierFiles makes it with mkpath, and the other tests
    // write only after a NyTempPictureFolder has been built on the path.
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray(bytes, 'x'));
    return path;
}

}

// The temporary picture folder stays within its cap, its per-group count
// and one file per owner, the oldest files going first.
class tst_NyTempPictureFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QDir(folderPath).removeRecursively(); }

    void theOldestGoFirst()
    {
        // Cap of 1000 bytes: a and b make 800, and c would make 1200, so the oldest file, a, is
        // deleted and reported, leaving 800. The count limit of 0 evicts nothing in this test.
        NyTempPictureFolder folder(folderPath, 1000, 0, false);
        QStringList evicted;
        for (const char* owner : { "a", "b", "c" })
            QVERIFY(folder.admit(write(QLatin1String(owner), 400), 400, QString(), QLatin1String(owner), &evicted));
        QCOMPARE(evicted, QStringList { QStringLiteral("a") });
        QVERIFY(!QFile::exists(folderPath + QStringLiteral("a")));
        QVERIFY(QFile::exists(folderPath + QStringLiteral("c")));
        QCOMPARE(folder.bytes(), qint64(800));
        QCOMPARE(folder.fileOf(QStringLiteral("b")), folderPath + QStringLiteral("b"));
    }

    void aGroupKeepsItsCount()
    {
        // A limit of two files per group: m3 pushes out m1, the oldest file in lobby, while other
        // in hall is untouched, which leaves three files.
        NyTempPictureFolder folder(folderPath, 1 << 20, 2, false);
        QStringList evicted;
        folder.admit(write(QStringLiteral("other"), 10), 10, QStringLiteral("hall"), QStringLiteral("other"), &evicted);
        for (const char* owner : { "m1", "m2", "m3" })
            folder.admit(write(QLatin1String(owner), 10), 10, QStringLiteral("lobby"), QLatin1String(owner), &evicted);
        QCOMPARE(evicted, QStringList { QStringLiteral("m1") });
        QCOMPARE(folder.count(), 3);
        QVERIFY(QFile::exists(folderPath + QStringLiteral("other")));
    }

    void anOwnerKeepsOneFile()
    {
        NyTempPictureFolder folder(folderPath, 1 << 20, 0, false);
        QStringList evicted;
        folder.admit(write(QStringLiteral("first"), 10), 10, QString(), QStringLiteral("member"), &evicted);
        // The same owner again: first is deleted and replaced, evicted stays empty, and only the
        // 20 new bytes are counted.
        folder.admit(write(QStringLiteral("second"), 20), 20, QString(), QStringLiteral("member"), &evicted);
        QVERIFY(evicted.isEmpty());
        QVERIFY(!QFile::exists(folderPath + QStringLiteral("first")));
        QCOMPARE(folder.fileOf(QStringLiteral("member")), folderPath + QStringLiteral("second"));
        QCOMPARE(folder.bytes(), qint64(20));
        folder.release(QStringLiteral("member"));
        QVERIFY(!QFile::exists(folderPath + QStringLiteral("second")));
        QCOMPARE(folder.count(), 0);
    }

    void aFileOverTheCapIsRefused()
    {
        NyTempPictureFolder folder(folderPath, 100, 0, false);
        // 101 bytes exceed the cap of 100, so the file is refused even though the folder is empty;
        // the written file is deleted, and a null evicted list is accepted here.
        QVERIFY(!folder.admit(write(QStringLiteral("huge"), 101), 101, QString(), QStringLiteral("x"), nullptr));
        QVERIFY(!QFile::exists(folderPath + QStringLiteral("huge")));
        QCOMPARE(folder.bytes(), qint64(0));
    }

    // Files of an earlier run are kept, and counted, or removed.
    void earlierFiles_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::newRow("kept") << true;
        QTest::newRow("removed") << false;
    }

    void earlierFiles()
    {
        QFETCH(bool, keep);
        QDir().mkpath(folderPath);
        write(QStringLiteral("old1"), 300);
        write(QStringLiteral("old2"), 300);
        // The last argument decides the fate of the two old files: kept, they count as 600 bytes;
        // otherwise they are deleted.
        NyTempPictureFolder folder(folderPath, 1000, 0, keep);
        QCOMPARE(folder.count(), keep ? 2 : 0);
        QCOMPARE(QDir(folderPath).entryList(QDir::Files).size(), keep ? 2 : 0);
        if (!keep)
            return;
        QStringList evicted;
        // 600 new bytes on top of the 600 kept would make 1200, over the cap of 1000, so one
        // 300-byte old file goes and 900 remain.
        folder.admit(write(QStringLiteral("new"), 600), 600, QString(), QStringLiteral("n"), &evicted);
        QCOMPARE(evicted.size(), 1);
        QCOMPARE(folder.bytes(), qint64(900));
    }
};

NY_TEST_MAIN(tst_NyTempPictureFolder)
#include "tst_NyTempPictureFolder.moc"
