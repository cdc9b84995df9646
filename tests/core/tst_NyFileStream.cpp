/*
 * Checks the file helpers under nyData. NyFileStream picks the first free name for a new folder or
 * file from a prefix, renames only onto a free name, and writes files that only the owner can
 * read. NyDirectoryManager makes its folder closed to group and others, keeps track of the file
 * names added to it, and deletes the folder only once no sub-folder is left. Each test builds its
 * own fixtures in the working directory.
 */
#include "NyTestSupport.h"

#include "core/NyDirectoryManager.h"
#include "core/NyFileStream.h"

#include <QDir>
#include <QFile>
#include <QTest>

class tst_NyFileStream : public QObject
{
    Q_OBJECT

    static void touch(const QString& path)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    // Each call gives a new numbered folder, so the rows of nextFreeName never see one another's
    // names.
    int serial = 0;
    QString freshFolder()
    {
        const QString folder = QStringLiteral("nyData/case%1").arg(++serial);
        QDir().mkpath(folder);
        return folder;
    }

private Q_SLOTS:
    void nextFreeName_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("folderName");
        QTest::addColumn<QString>("fileName");

        // The columns are the folders and files made first, the prefix, and the names expected for
        // a new folder and for a new file.
        QTest::newRow("empty folder") << QStringList() << QStringList() << "protocol" << "protocol" << "protocol";
        // protocol and protocol1 are taken, so the folder name is protocol2; the file name ignores
        // folders and stays bare.
        QTest::newRow("bare and 1 taken") << QStringList { "protocol", "protocol1" } << QStringList() << "protocol"
                                          << "protocol2" << "protocol";
        // Only protocol1 exists, so the bare name is still free and is the one returned.
        QTest::newRow("gap at the bare name") << QStringList { "protocol1" } << QStringList() << "protocol"
                                              << "protocol" << "protocol";
        QTest::newRow("listing order does not matter")
            << QStringList { "protocol2", "protocol", "protocol1" } << QStringList() << "protocol" << "protocol3"
            << "protocol";
        // photo.png takes the bare name and photo2.png takes 2, so the lowest free number, 1,
        // comes back; the extension is not part of the name.
        QTest::newRow("files photo and photo2") << QStringList() << QStringList { "photo.png", "photo2.png" } << "photo"
                                                << "photo" << "photo1";
        // photoA.png counts as the bare name being taken, so 1 follows.
        QTest::newRow("a non-number rest counts as 0") << QStringList() << QStringList { "photoA.png" } << "photo"
                                                       << "photo" << "photo1";
        // The folders photo and photo1 give photo2, while the files photo.png and photo2.png give
        // photo1.
        QTest::newRow("files and folders are not mixed")
            << QStringList { "photo", "photo1" } << QStringList { "photo2.png", "photo.png" } << "photo" << "photo2"
            << "photo1";
        // Protocol does not take the name protocol.
        QTest::newRow("case matters") << QStringList { "Protocol" } << QStringList() << "protocol" << "protocol"
                                      << "protocol";
    }

    void nextFreeName()
    {
        QFETCH(QStringList, folders);
        QFETCH(QStringList, files);
        QFETCH(QString, prefix);
        QFETCH(QString, folderName);
        QFETCH(QString, fileName);

        const QString folder = freshFolder();
        for (const QString& name : folders)
            QDir(folder).mkdir(name);
        for (const QString& name : files)
            touch(folder + QLatin1Char('/') + name);

        QCOMPARE(NyFileStream::GenerateFolderName(folder, prefix), folderName);
        QCOMPARE(NyFileStream::GenerateFileName(folder, prefix), fileName);
    }

    void missingFolderGivesTheBarePrefix()
    {
        // A folder that does not exist has no names taken, so the prefix comes back unchanged.
        QCOMPARE(NyFileStream::GenerateFolderName(QStringLiteral("nyData/none"), QStringLiteral("masterUser")),
                 QStringLiteral("masterUser"));
    }

    void renameNeverOverwrites()
    {
        const QString folder = freshFolder();
        QFile a(folder + QStringLiteral("/a.txt"));
        QVERIFY(a.open(QIODevice::WriteOnly));
        a.write("A");
        a.close();
        QFile b(folder + QStringLiteral("/b.txt"));
        QVERIFY(b.open(QIODevice::WriteOnly));
        b.write("B");
        b.close();

        // b.txt already exists and an empty name is no target, so both calls leave a and b with
        // their own contents.
        NyFileStream::Rename(folder + QStringLiteral("/a.txt"), folder + QStringLiteral("/b.txt"));
        NyFileStream::Rename(folder + QStringLiteral("/a.txt"), QString());
        QVERIFY(a.open(QIODevice::ReadOnly));
        QCOMPARE(a.readAll(), QByteArray("A"));
        QVERIFY(b.open(QIODevice::ReadOnly));
        QCOMPARE(b.readAll(), QByteArray("B"));

        // A free target is renamed onto: afterwards a.txt is gone and c.txt exists.
        NyFileStream::Rename(folder + QStringLiteral("/a.txt"), folder + QStringLiteral("/c.txt"));
        QVERIFY(!QFile::exists(folder + QStringLiteral("/a.txt")));
        QVERIFY(QFile::exists(folder + QStringLiteral("/c.txt")));
    }

    void directoryManagerFolderAndFiles()
    {
        NyDirectoryManager manager(QStringLiteral("nyData/"), QStringLiteral("nyUsers"));
        QVERIFY(QFileInfo(QStringLiteral("nyData/nyUsers")).isDir());
        // Profiles live here: owner only.
        QCOMPARE(QFileInfo(QStringLiteral("nyData/nyUsers")).permissions() & (QFile::ReadGroup | QFile::ReadOther),
                 QFile::Permissions());
        // The path keeps its trailing slash, so file names are appended to it directly.
        QCOMPARE(manager.getPath(), QStringLiteral("nyData/nyUsers/"));

        // A name is known only after addFile, and the lookup is case-sensitive, so Config.xml
        // stays unknown.
        QCOMPARE(manager.filePath(QStringLiteral("config.xml")), QString());
        manager.addFile(QStringLiteral("config.xml"));
        QCOMPARE(manager.filePath(QStringLiteral("config.xml")), QStringLiteral("nyData/nyUsers/config.xml"));
        QCOMPARE(manager.filePath(QStringLiteral("Config.xml")), QString());
    }

    void dataFoldersAreTheOwnersAlone_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("made here") << false;
        QTest::newRow("left open by an older run") << true;
    }

    // Profiles and accounts live in these folders: made or found, they end
    // up closed to group and others.
    void dataFoldersAreTheOwnersAlone()
    {
        QFETCH(bool, existing);
        const QString folder = QStringLiteral("nyData/nyOpen");
        QDir(folder).removeRecursively();
        if (existing) {
            QVERIFY(QDir().mkpath(folder));
            // In Qt's permission flags each hex digit is one class (owner, user, group, other), so
            // 0x7777 opens the folder to everyone before the manager finds it.
            QVERIFY(QFile::setPermissions(folder, QFile::Permissions(0x7777)));
        }
        NyDirectoryManager manager(QStringLiteral("nyData/"), QStringLiteral("nyOpen"));
        // fileMode is compared as an octal mode: 0700 leaves read, write and search to the owner
        // alone.
        QCOMPARE(NyTest::fileMode(folder), 0700);
    }

    void writtenFilesAreTheOwnersAlone_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("new file") << false;
        QTest::newRow("file left readable by others") << true;
    }

    void writtenFilesAreTheOwnersAlone()
    {
        QFETCH(bool, existing);
        const QString path = QStringLiteral("nyData/stream.bin");
        QFile::remove(path);
        if (existing) {
            touch(path);
            // 0x6644 gives read and write to owner and user, and read to group and other.
            QVERIFY(QFile::setPermissions(path, QFile::Permissions(0x6644)));
        }
        {
            // The inner scope ends the stream before the mode is read. The file must end at 0600
            // whether it was just created or was already open to others.
            NyFileStream stream(path, QIODevice::WriteOnly);
            QVERIFY(stream.isOpen());
        }
        QCOMPARE(NyTest::fileMode(path), 0600);
    }

    void deleteDirectoryKeepsAFolderWithSubFolders()
    {
        NyDirectoryManager manager(QStringLiteral("nyData/"), QStringLiteral("profile"));
        // The manager has made nyData/profile, so files can be written into it.
        touch(QStringLiteral("nyData/profile/one.xml"));
        touch(QStringLiteral("nyData/profile/two.png"));
        QDir().mkpath(QStringLiteral("nyData/profile/sub"));
        touch(QStringLiteral("nyData/profile/sub/kept.txt"));

        // With a sub-folder present, only the top folder's files go; the sub-folder and its file
        // stay.
        manager.deleteDirectory();
        QVERIFY(!QFile::exists(QStringLiteral("nyData/profile/one.xml")));
        QVERIFY(!QFile::exists(QStringLiteral("nyData/profile/two.png")));
        QVERIFY(QFile::exists(QStringLiteral("nyData/profile/sub/kept.txt")));

        QDir(QStringLiteral("nyData/profile/sub")).removeRecursively();
        // Once no sub-folder remains, the folder itself is deleted.
        manager.deleteDirectory();
        QVERIFY(!QFileInfo::exists(QStringLiteral("nyData/profile")));
    }
};

NY_TEST_MAIN(tst_NyFileStream)
#include "tst_NyFileStream.moc"
