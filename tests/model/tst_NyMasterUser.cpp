/*
 * Tests the main master user of a freshly built NyGlobalUser against the files it leaves on disk:
 * the saved identity file and its sub-folders, account folder naming, how edited or damaged files
 * load back, and how photos are added, scaled, capped and cycled. Before each test, init empties
 * the users folder and builds a new profile, and cleanup destroys it, so every test starts from
 * the default identity with nothing saved. Tests that touch the picture folder call save() first
 * so the identity's folders exist. A second NyMasterUser built on the same profile and loaded from
 * the saved folder checks what survives a round trip, and saveEdited rewrites the saved file to
 * stand for damaged input.
 */
#include "NyModelFixture.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"

#include "core/NyDirectoryManager.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceInterpreter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Returns an empty array when the file cannot be opened, so a missing written or golden file shows
// up as a failed comparison rather than an error.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A PNG whose header claims 60000 by 60000 pixels: decoding it would take
// gigabytes.
QByteArray hugePng()
{
    // Bitwise CRC-32 over a chunk's type and data, the checksum each PNG chunk ends with, so the
    // chunks are well formed and the file is unusual only in its claimed size.
    auto crc32 = [](const QByteArray& data) {
        quint32 crc = 0xFFFFFFFFu;
        for (const char byte : data) {
            crc ^= quint8(byte);
            // Eight shifts per byte; 0u - (crc & 1u) is all ones when the low bit is set and zero
            // otherwise, so the polynomial is XORed in only on a set bit.
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    // Writes a 32-bit value most significant byte first, as PNG stores lengths, sizes and
    // checksums; 60000 gives the bytes 00 00 EA 60.
    auto be = [](quint32 value) {
        QByteArray out;
        out.append(char(value >> 24)).append(char(value >> 16)).append(char(value >> 8)).append(char(value));
        return out;
    };
    // A PNG chunk is its data length, the four-letter type, the data, then the CRC of type plus
    // data; the length counts the data only.
    auto chunk = [&](const QByteArray& type, const QByteArray& data) {
        return be(quint32(data.size())) + type + data + be(crc32(type + data));
    };
    // Width and height are both 60000, which is 3.6 billion pixels.
    QByteArray header = be(60000) + be(60000);
    // IHDR holds thirteen bytes: the eight of width and height, then these five one-byte fields.
    header.append(char(8)).append(char(6)).append(char(0)).append(char(0)).append(char(0));
    // The eight-byte PNG signature, then IHDR, a small IDAT and an empty IEND, so the claimed size
    // can be read from the header alone, before any pixel data is decoded.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header)
        + chunk("IDAT", QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) + chunk("IEND", QByteArray());
}

// Creates the parent folders first, since source and picture paths may not exist yet; a failed
// open writes nothing but still returns the path, so a later check sees the missing or empty file.
QString writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(data);
    return path;
}

// Saves a solid-colour image of the given size under nyData/nyTest; QImage::save picks the format
// from the suffix, so "wide.jpg" gives a JPEG and "wide.png" a PNG.
QString drawSource(const QString& name, int width, int height)
{
    const QString path = QStringLiteral("nyData/nyTest/") + name;
    QDir().mkpath(QStringLiteral("nyData/nyTest"));
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(10, 120, 200));
    image.save(path);
    return path;
}

}

class tst_NyMasterUser : public QObject
{
    Q_OBJECT

private:
    // Rebuilt in init for each test and reset in cleanup; every identity a test uses belongs to
    // it.
    std::unique_ptr<NyGlobalUser> profile;

    // The profile's main master user, used as the default identity throughout.
    NyMasterUser* identity() { return profile->mainMasterUser; }

    // Saves the default identity and writes its file again with one piece
    // replaced, as a damaged or hand-edited file would have it.
    bool saveEdited(const QByteArray& piece, const QByteArray& replacement)
    {
        // Saving first makes sure the file exists with the default content the piece is searched
        // in.
        identity()->save();
        const QString path = QStringLiteral("nyData/nyUsers/globalUser/masterUser/masterUser.xml");
        QByteArray text = readAll(path);
        // Returns false when the piece is absent, so a change in the file's format fails the test
        // instead of silently loading an unedited file.
        if (!text.contains(piece))
            return false;
        text.replace(piece, replacement);
        QFile file(path);
        // True only when the whole edited text was written back.
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    }

private Q_SLOTS:
    void initTestCase()
    {
        NyModelFixture::prepare();
        // Account services start once for the whole class and are stopped in cleanupTestCase.
        NyServiceTest::startAccounts();
    }

    void cleanupTestCase()
    {
        NyServiceTest::stopAccounts();
    }

    void init()
    {
        // Runs before the profile is built so the folder names the tests expect, such as
        // masterUser and protocol, are free.
        NyServiceTest::emptyUsersFolder();
        profile = std::make_unique<NyGlobalUser>();
    }

    void cleanup() { profile.reset(); }

    // Compares the saved identity file byte for byte with the golden copy in the source tree, so
    // any change in field order, spacing or defaults fails here and the golden file must change
    // with the writer.
    void aDefaultIdentityWritesTheGoldenFile()
    {
        identity()->setNick(QStringLiteral("Me"));
        identity()->save();
        QCOMPARE(identity()->folder->getFolderName(), QStringLiteral("masterUser"));
        const QByteArray written = readAll(QStringLiteral("nyData/nyUsers/globalUser/masterUser/masterUser.xml"));
        const QByteArray golden = readAll(QStringLiteral(NY_TEST_SOURCE_DIR "/model/data/masterUser.xml"));
        // Guards against a missing golden file, which readAll returns as empty.
        QVERIFY(!golden.isEmpty());
        QCOMPARE(written, golden);
        // Saving also creates the service, picture and wallpaper sub-folders.
        for (const char* sub : { "service", "picture", "wallpaper" })
            QVERIFY(QDir(QStringLiteral("nyData/nyUsers/globalUser/masterUser/") + QLatin1String(sub)).exists());
    }

    // The second identity takes masterUser1 because masterUser is in use; accounts of one identity
    // take protocol, protocol1 and protocol2 in turn.
    void foldersTakeTheNextFreeName()
    {
        identity()->save();
        NyMasterUser* second = profile->addMasterUser();
        QCOMPARE(second->folder->getFolderName(), QStringLiteral("masterUser1"));
        QStringList names;
        for (int i = 0; i < 3; ++i) {
            NyServiceInterpreter* account = identity()->addAccount(QStringLiteral("Nyvora (XMPP)"));
            QVERIFY(account);
            account->Save();
            names << account->getFolder()->getFolderName();
        }
        QCOMPARE(names, QStringList({ "protocol", "protocol1", "protocol2" }));
        QVERIFY(QFile::exists(QStringLiteral("nyData/nyUsers/globalUser/masterUser/service/protocol1/config.xml")));
        // The same service type written in another case gives no account.
        QVERIFY(!identity()->addAccount(QStringLiteral("nyvora (xmpp)")));
    }

    // Round trip: each value set here is saved, then read by a second NyMasterUser loaded from the
    // same folder.
    void savedValuesReadBack()
    {
        NyMasterUser* me = identity();
        me->setLogin(QStringLiteral("me@example.org"));
        me->setNick(QStringLiteral("Me & <you>"));
        me->setEmote(QStringLiteral("happy"));
        me->setDefaultStatus(Busy);
        me->setStatusString(QStringLiteral("at work"));
        me->setColor(QColor(1, 2, 3));
        me->setTextColor(QColor(4, 5, 6));
        me->theme = QStringLiteral("Blue book");
        me->setWallpaper(QStringLiteral("nyData/wall.png"));
        me->setPhotoSize(48, 48);
        me->listMode = 1;
        me->chatContactDetail = 0;
        me->pictureRatio = true;
        me->cyclePhoto = true;
        // Only the account marked as created is written; the other one has no folder after saving
        // and is absent on reload.
        NyServiceInterpreter* kept = me->addAccount(QStringLiteral("Windows Live Messenger"));
        kept->setLogin(QStringLiteral("kept@example.org"));
        kept->setCreated(true);
        NyServiceInterpreter* dropped = me->addAccount(QStringLiteral("Nyvora (XMPP)"));
        dropped->setLogin(QStringLiteral("dropped@example.org"));
        me->save();
        QVERIFY(!dropped->getFolder());

        // A separate identity on the same profile, so the values checked come from the file, not
        // from the identity in memory.
        NyMasterUser loaded(profile.get());
        // Connected before load so the nick change made while loading is counted; exactly one
        // signal is expected.
        QSignalSpy nickSpy(&loaded, &NyUser::userNickUpdate);
        loaded.load(me->folder->getFolderName());
        QVERIFY(loaded.saved);
        QCOMPARE(loaded.getLogin(), me->getLogin());
        QCOMPARE(loaded.getNick(), me->getNick());
        QCOMPARE(loaded.getEmote(), QStringLiteral("happy"));
        QCOMPARE(loaded.defaultStatus, Busy);
        QCOMPARE(loaded.getStatusString(true), QStringLiteral("at work"));
        QCOMPARE(loaded.getColor(), QColor(1, 2, 3));
        QCOMPARE(loaded.textColor, QColor(4, 5, 6));
        QCOMPARE(loaded.theme, QStringLiteral("Blue book"));
        QCOMPARE(loaded.wallpaper, QStringLiteral("nyData/wall.png"));
        QCOMPARE(loaded.photoWidth, 48);
        QCOMPARE(loaded.photoHeight, 48);
        // contactDetail was never set directly but reads 2, the value setPhotoSize(48, 48) chose,
        // as photoSizeSetsTheContactDetail shows.
        QCOMPARE(loaded.contactDetail, 2);
        QCOMPARE(loaded.listMode, 1);
        QCOMPARE(loaded.chatContactDetail, 0);
        QVERIFY(loaded.pictureRatio);
        QVERIFY(loaded.cyclePhoto);
        // The status reads Offline although the default status is Busy, since no account of the
        // loaded identity is connected.
        QCOMPARE(loaded.getStatus(), Offline);
        QCOMPARE(nickSpy.count(), 1);
        QCOMPARE(loaded.accounts.size(), 1);
        QCOMPARE(loaded.accounts.first()->getLogin(), QStringLiteral("kept@example.org"));
        QCOMPARE(loaded.accounts.first()->ServiceType(), QStringLiteral("Windows Live Messenger"));
    }

    // A damaged identity file's default status that names no status reads
    // as Online, the status of a file that has none.
    void aDamagedDefaultStatusReadsAsOnline_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("status");

        // Each stored value replaces the 0 that a default save writes for default_status.
        QTest::newRow("busy") << QByteArray("2") << int(Busy);
        // NoStatus is the last value in range and is kept; 7, one past it, falls back to Online.
        QTest::newRow("the last status") << QByteArray::number(int(NoStatus)) << int(NoStatus);
        QTest::newRow("past the last") << QByteArray("7") << int(Online);
        QTest::newRow("negative") << QByteArray("-1") << int(Online);
        // A number too large for an int falls back too.
        QTest::newRow("huge") << QByteArray("99999999999") << int(Online);
        QTest::newRow("not a number") << QByteArray("busy") << int(Online);
    }

    void aDamagedDefaultStatusReadsAsOnline()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, status);
        // Relies on a default save writing default_status as 0; if that changes, saveEdited
        // returns false and every row fails.
        QVERIFY(saveEdited("<default_status>0</default_status>", "<default_status>" + stored + "</default_status>"));
        NyMasterUser loaded(profile.get());
        loaded.load(QStringLiteral("masterUser"));
        QCOMPARE(int(loaded.defaultStatus), status);
    }

    // An account folder named in the identity file that would leave the
    // service folder is not used.
    void anAccountFolderOutsideTheServiceFolderIsSkipped()
    {
        // Declares two accounts: the first one's folder climbs out of the service folder with ../
        // steps, the second is an ordinary protocol folder.
        QVERIFY(saveEdited("<service_number>0</service_number>",
                           "<service_number>2</service_number>\n<service>\n<service_type>Nyvora (XMPP)</service_type>\n"
                           "<directory_name>../../../../nyOutside</directory_name>\n</service>\n<service>\n"
                           "<service_type>Nyvora (XMPP)</service_type>\n<directory_name>protocol</directory_name>\n"
                           "</service>"));
        NyMasterUser loaded(profile.get());
        loaded.load(QStringLiteral("masterUser"));
        QCOMPARE(loaded.accounts.size(), 1);
        QCOMPARE(loaded.accounts.first()->getFolder()->getFolderName(), QStringLiteral("protocol"));
        // From nyData/nyUsers/globalUser/masterUser/service, four ../ steps reach nyData, so the
        // escaping path names nyData/nyOutside, which loading must not create.
        QVERIFY(!QDir(QStringLiteral("nyData/nyOutside")).exists());
    }

    void photosAreSquaresOrKeepTheirRatio_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("ratio");
        QTest::addColumn<QSize>("size");
        // The 200 by 100 source becomes a 96 by 96 square when cropped, or 96 by 48 when its 2:1
        // ratio is kept with the width fitted to 96.
        QTest::newRow("cropped") << QStringLiteral("wide.png") << false << QSize(96, 96);
        QTest::newRow("ratio kept") << QStringLiteral("wide.png") << true << QSize(96, 48);
        QTest::newRow("jpeg source") << QStringLiteral("wide.jpg") << false << QSize(96, 96);
    }

    void photosAreSquaresOrKeepTheirRatio()
    {
        QFETCH(QString, source);
        QFETCH(bool, ratio);
        QFETCH(QSize, size);
        identity()->save();
        identity()->pictureRatio = ratio;
        identity()->addPhoto(drawSource(source, 200, 100));
        // Whatever the source format, the photo is stored as photo.png in the picture folder.
        const QString expected = QStringLiteral("nyData/nyUsers/globalUser/masterUser/picture/photo.png");
        QCOMPARE(identity()->getPicture(), expected);
        QImage photo(expected);
        QCOMPARE(photo.size(), size);
        // The picture folder then holds that one file only; the source is not copied in as well.
        QCOMPARE(QDir(identity()->pictureFolder->getPath()).entryList(QDir::Files), QStringList({ "photo.png" }));
    }

    // With 99 files already present, the first addition makes 100; the next one is refused and
    // leaves both the count and the current picture as they were.
    void aFullPictureFolderRefusesTheHundredAndFirst()
    {
        identity()->save();
        const QString folder = identity()->pictureFolder->getPath();
        for (int i = 0; i < 99; ++i)
            QVERIFY(QFile::copy(NyModelFixture::ownPicture(), folder + QStringLiteral("old%1.png").arg(i)));
        identity()->addPhoto(drawSource(QStringLiteral("a.png"), 50, 50));
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 100);
        const QString hundredth = identity()->getPicture();
        identity()->addPhoto(drawSource(QStringLiteral("b.png"), 60, 60));
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 100);
        QCOMPARE(identity()->getPicture(), hundredth);
    }

    // Name order here is plain string order, so photo10 comes between photo1 and photo2; the
    // fourth step wraps back to the first.
    void cyclingVisitsPhotosInNameOrderAndWraps()
    {
        identity()->save();
        const QString folder = identity()->pictureFolder->getPath();
        for (const char* name : { "photo1.png", "photo10.png", "photo2.png" })
            QVERIFY(QFile::copy(NyModelFixture::ownPicture(), folder + QLatin1String(name)));
        // Cycling starts from the default picture, since no photo was added through addPhoto.
        QVERIFY(identity()->isDefaultPicture());
        QStringList visited;
        for (int i = 0; i < 4; ++i) {
            identity()->onCyclePhoto();
            visited << QFileInfo(identity()->getPicture()).fileName();
        }
        QCOMPARE(visited, QStringList({ "photo1.png", "photo10.png", "photo2.png", "photo1.png" }));
    }

    // A crafted file is never decoded: adding it changes nothing, and
    // cycling steps over it.
    void craftedPicturesAreSkipped()
    {
        identity()->save();
        const QString folder = identity()->pictureFolder->getPath();
        // Adding the oversized PNG leaves the default picture in place and the picture folder
        // empty.
        identity()->addPhoto(writeFile(QStringLiteral("sources/huge.png"), hugePng()));
        QVERIFY(identity()->isDefaultPicture());
        QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());

        QVERIFY(QFile::copy(NyModelFixture::ownPicture(), folder + QStringLiteral("photo1.png")));
        // photo2 sits between two loadable photos, so the visited names show whether cycling steps
        // over it.
        writeFile(folder + QStringLiteral("photo2.png"), hugePng());
        QVERIFY(QFile::copy(NyModelFixture::ownPicture(), folder + QStringLiteral("photo3.png")));
        QStringList visited;
        for (int i = 0; i < 3; ++i) {
            identity()->onCyclePhoto();
            visited << QFileInfo(identity()->getPicture()).fileName();
        }
        QCOMPARE(visited, QStringList({ "photo1.png", "photo3.png", "photo1.png" }));
    }

    void cyclingTwiceForcedKeepsOneStepPerPeriod()
    {
        identity()->save();
        const QString folder = identity()->pictureFolder->getPath();
        for (const char* name : { "photo1.png", "photo2.png" })
            QVERIFY(QFile::copy(NyModelFixture::ownPicture(), folder + QLatin1String(name)));
        // With a 100 ms period a 350 ms wait spans three periods; the accepted range of 2 to 4
        // leaves room for timer slack.
        identity()->cyclePeriod = 100;
        identity()->setCyclePhoto(true, true);
        identity()->setCyclePhoto(true, true);
        QSignalSpy steps(identity(), &NyUser::userPictureUpdate);
        QTest::qWait(350);
        // Three periods: one step each; a doubled connection would make six.
        QVERIFY2(steps.count() >= 2 && steps.count() <= 4, qPrintable(QString::number(steps.count())));
        identity()->setCyclePhoto(false, false);
        QVERIFY(!identity()->getCycleTimer().isActive());
    }

    void photoSizeSetsTheContactDetail_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("detail");
        // The rows mark the boundaries: width 16 gives detail 0, 47 gives 1 and 48 gives 2.
        QTest::newRow("16") << 16 << 0;
        QTest::newRow("47") << 47 << 1;
        QTest::newRow("48") << 48 << 2;
    }

    void photoSizeSetsTheContactDetail()
    {
        QFETCH(int, width);
        QFETCH(int, detail);
        identity()->setPhotoSize(width, width);
        QCOMPARE(identity()->contactDetail, detail);
        // Setting the same size again does not overwrite a contactDetail changed in between.
        identity()->contactDetail = 7;
        identity()->setPhotoSize(width, width);
        QCOMPARE(identity()->contactDetail, 7);
    }

    void theStatusShowsOnlyWhileAnAccountIsConnected()
    {
        // Without any connected account the status set here still reads Offline; connecting an
        // account reveals it.
        identity()->setStatus(Online);
        QCOMPARE(identity()->getStatus(), Offline);
        NyServiceInterpreter* account = identity()->addAccount(QStringLiteral("Nyvora (XMPP)"));
        account->setStatus(SERVICE_CONNECTED);
        QCOMPARE(identity()->getStatus(), Online);
        QCOMPARE(identity()->getConnectedOwnAccounts().size(), 1);
        // Disconnects again so no connected account remains when the test ends.
        account->setStatus(SERVICE_DISCONNECTED);
    }

    // The font family is Arial by default; colours appear as lower-case #rrggbb, < is escaped and
    // the newline becomes <br/>.
    void theMarkupCarriesTheLook()
    {
        identity()->setColor(QColor(0x12, 0x34, 0x56));
        identity()->setTextColor(QColor(0xab, 0xcd, 0xef));
        QCOMPARE(identity()->formatMessage(QStringLiteral("a<b\nc")),
                 QStringLiteral("<span style='font-family: Arial;'><span style='bubble-color: #123456;'>"
                                "<span style='bubble-textColor: #abcdef;'>a&lt;b<br/>c</span></span></span>"));
    }
};

NY_TEST_MAIN(tst_NyMasterUser)
#include "tst_NyMasterUser.moc"
