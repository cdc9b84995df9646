// NY_SCREENSHOTS: drawTheSheet
#include "NyModelFixture.h"
#include "NyScriptedDialogs.h"
#include "NyServiceTestSupport.h"
#include "NyTestAccount.h"
#include "NyTestSupport.h"

#include "core/NyDirectoryManager.h"
#include "look/NyStyle.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "settings/NyPhotoImport.h"
#include "settings/NyPhotoItemWidget.h"
#include "settings/NyPhotoList.h"
#include "shell/NyQuickViewController.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/pages/NyFooterWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTest>

#include <memory>

namespace {

// An account that counts the presence updates it is asked to send.
class CountingAccount : public NyTestAccount
{
public:
    using NyTestAccount::NyTestAccount;
    // Counts calls instead of sending anything, so a test can check how many presence updates a
    // picture change caused.
    void UpdateAccount() override { ++updates; }
    int updates = 0;
};

// The colour of each pixel depends on its position, so a wrongly scaled or wrongly cut copy
// compares unequal; at x 10, y 3 the pixel is red 50, green 33, blue 19.
QImage pattern(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 5 % 256, y * 11 % 256, (x + 3 * y) % 256));
    return image;
}

// A picture to import, saved where the user would pick it.
QString source(const QString& name, const QImage& image = pattern(40, 30))
{
    // Sources are written under "sources/" in the working folder, away from the identity's picture
    // folder that the tests list.
    QDir().mkpath(QStringLiteral("sources"));
    const QString path = QStringLiteral("sources/") + name;
    const QString suffix = QFileInfo(name).suffix().toLower();
    // The save format follows the lower-cased suffix: "jpg" gives JPEG, "bmp" gives BMP, and
    // anything else, including "plain" with no suffix, is written as PNG.
    const char* format = suffix == QLatin1String("jpg") ? "JPEG" : (suffix == QLatin1String("bmp") ? "BMP" : "PNG");
    image.save(path, format);
    return path;
}

// Writes the bytes as they are, for files that must not be valid images; a failed open leaves no
// file, but the path is still returned.
QString rawSource(const QString& name, const QByteArray& data)
{
    QDir().mkpath(QStringLiteral("sources"));
    const QString path = QStringLiteral("sources/") + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(data);
    return path;
}

// Bitwise reflected CRC-32, the checksum PNG chunks carry; the register starts at all ones and is
// inverted at the end.
quint32 crc32(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data) {
        crc ^= quint8(byte);
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is XORed in only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Lays out a PNG chunk: a four-byte big-endian data length, the type, the data, then the CRC over
// type and data only; an empty IEND chunk is therefore 12 bytes.
QByteArray chunk(const QByteArray& type, const QByteArray& data)
{
    QByteArray out;
    const quint32 size = quint32(data.size());
    out.append(char(size >> 24)).append(char(size >> 16)).append(char(size >> 8)).append(char(size));
    out += type + data;
    const quint32 crc = crc32(type + data);
    out.append(char(crc >> 24)).append(char(crc >> 16)).append(char(crc >> 8)).append(char(crc));
    return out;
}

// Builds a PNG whose header claims the given size while its image data stays tiny, so any size
// check must come from the header before decoding.
QByteArray pngHeader(quint32 width, quint32 height)
{
    QByteArray header;
    // Width and height are each written as four big-endian bytes.
    for (const quint32 value : { width, height })
        header.append(char(value >> 24)).append(char(value >> 16)).append(char(value >> 8)).append(char(value));
    // The five one-byte fields that follow width and height in the header chunk.
    header.append(char(8)).append(char(6)).append(char(0)).append(char(0)).append(char(0));
    // The eight-byte PNG signature comes first, then the header, data and end chunks.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header)
        + chunk("IDAT", QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) + chunk("IEND", QByteArray());
}

// A JPEG as large as a camera's, cut in the middle of its pixels: its
// header is whole, decoding it would take 100 MB.
QByteArray cutJpeg()
{
    // 5000 by 5000 at three bytes a pixel is about 75 MB of pixels, which a full decode would have
    // to allocate.
    QImage image(5000, 5000, QImage::Format_RGB888);
    image.fill(QColor(90, 140, 200));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    // Keeping only the first half of the bytes leaves the header whole but the pixel data cut off.
    return data.left(data.size() / 2);
}

// Reads the VmHWM line of /proc/self/status: from "VmHWM:    41236 kB" the text after the colon
// trims to "41236 kB", whose first word gives 41236; returns -1 when the file or the line is
// missing.
long peakMemoryKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Asks Linux to reset the process's peak resident size that peakMemoryKb reads; false when the
// file cannot be opened or the write is short, and the caller then skips its memory check.
bool resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// Sends press and release as two events at a point three pixels inside the widget's top-left
// corner.
void click(QWidget* widget)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
}

// The row texts of a section in the order they are shown.
QStringList rows(NyExpandWidget* section)
{
    // A null section gives an empty list, so a missing section fails a comparison instead of
    // crashing.
    QStringList texts;
    if (!section)
        return texts;
    // Only NyStandardItemWidget entries are collected; spacers and other widgets in the layout are
    // skipped.
    QLayout* layout = section->content->boxLayout();
    for (int i = 0; i < layout->count(); ++i)
        if (auto* item = qobject_cast<NyStandardItemWidget*>(layout->itemAt(i)->widget()))
            texts << item->text->getText();
    return texts;
}

// Returns the first photo row with that text, or null when none matches.
NyPhotoItemWidget* rowNamed(NyPhotoList& page, const QString& text)
{
    for (NyPhotoItemWidget* item : page.pictureItems())
        if (item->text->getText() == text)
            return item;
    return nullptr;
}

// Takes the first NyButtonWidget below the footer, or null when the page has no footer.
NyButtonWidget* confirmButton(NyPhotoList& page)
{
    return page.footer ? page.footer->findChild<NyButtonWidget*>() : nullptr;
}

}

class tst_NyPhotoList : public QObject
{
    Q_OBJECT

private:
    // Each test gets a new profile in init; the identity the page edits is its main master user.
    std::unique_ptr<NyGlobalUser> profile;
    // Stands in for the file and message dialogs: the test queues files to be chosen and reads
    // back the file requests and messages.
    std::unique_ptr<NyScriptedDialogs> dialogs;
    std::unique_ptr<NyListWidget> host;
    // An empty page shown before the page under test, so that leaving the photo page has a page to
    // return to.
    std::unique_ptr<NyPageList> opener;
    // The identity's picture folder, where own pictures live and imports are written.
    QString folder;

    NyMasterUser* identity() { return profile->mainMasterUser; }

    // Draws a picture straight into the identity's folder, as if imported earlier, and returns its
    // path.
    QString own(const QString& name, const QColor& colour = QColor(200, 30, 30))
    {
        return NyModelFixture::drawPicture(folder + name, colour);
    }

    // Lists files only, sorted by name, so tests can compare the folder's contents exactly.
    QStringList folderFiles() { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    // Setting the opener first puts it behind the page; the tests then check that leaving returns
    // the host to it.
    void show(NyPhotoList& page)
    {
        host->setPage(opener.get());
        host->setPage(&page);
    }

    // Picks the file in the scripted dialog and presses "add".
    void import(NyPhotoList& page, const QString& path)
    {
        // The queued path answers the next file request; without one the dialog counts as
        // cancelled.
        dialogs->files << path;
        click(page.addItem());
    }

private Q_SLOTS:
    void initTestCase()
    {
        NyModelFixture::prepare();
        // The installation's pictures are the test's own copies: no test
        // may ever change the built tree.
        QFile::remove(QStringLiteral("nyData/nyPictures"));
        QVERIFY(NyTest::copyTree(QStringLiteral(NY_RUN_DIR "/nyData/nyPictures"), QStringLiteral("nyData/nyPictures")));
    }

    // The users folder is emptied before a new profile is made, so no picture or setting of an
    // earlier test is loaded.
    void init()
    {
        NyServiceTest::emptyUsersFolder();
        profile = std::make_unique<NyGlobalUser>();
        // The identity is saved before its picture folder's path is read.
        identity()->save();
        folder = identity()->pictureFolder->getPath();
        dialogs = std::make_unique<NyScriptedDialogs>();
        host = std::make_unique<NyListWidget>();
        host->resize(300, 700);
        opener = std::make_unique<NyPageList>();
    }

    void cleanup()
    {
        // The host goes before the opener it may still show.
        host.reset();
        opener.reset();
        // Tests own the accounts they add and delete them themselves, so the list is cleared
        // before the profile goes to keep it from holding dangling pointers.
        identity()->accounts.clear();
        profile.reset();
        dialogs.reset();
        NyTest::flushDeletes();
    }

    void anEmptyFolderListsAddThenTheImport();
    void anImportGoesAfterTheFirstPicture();
    void importsAreNamedAfterTheChosenFile_data();
    void importsAreNamedAfterTheChosenFile();
    void importsAreCutOrFitted_data();
    void importsAreCutOrFitted();
    void aLongThinPictureIsCutWithoutAHugeCopy();
    void theFolderHoldsAtMostAHundredFiles_data();
    void theFolderHoldsAtMostAHundredFiles();
    void hostileFilesAreRefusedBeforeDecoding_data();
    void hostileFilesAreRefusedBeforeDecoding();
    void aCameraSizedJpegIsImported();
    void theDialogAsksForImages();
    void leavingKeepsOrRestoresThePicture_data();
    void leavingKeepsOrRestoresThePicture();
    void deletingTheSelectedPictureFallsBackToTheDefault();
    void deletingAnotherPictureTouchesNothingElse();
    void defaultPicturesNeverOfferDeletion();
    void picturesOutsideTheFolderAreNeverDeleted();
    void cyclingRestsWhileThePageShows_data();
    void cyclingRestsWhileThePageShows();
    void keepRatioTakesEffectAtOnce();
    void hoveringShowsThePictureLarge();
    void drawTheSheet();
};

// A folder with no own pictures shows only "add"; the default section shows "Default picture" plus
// one row per file in the style's avatar folder.
void tst_NyPhotoList::anEmptyFolderListsAddThenTheImport()
{
    NyPhotoList page(identity());
    show(page);
    QCOMPARE(rows(page.ownSection()), QStringList({ "add" }));
    QCOMPARE(rows(page.defaultSection()).first(), QStringLiteral("Default picture"));
    QCOMPARE(rows(page.defaultSection()).size(), 1 + NyStyle::instance()->getFileList(NyStyle::instance()->avatarFolder).size());
    import(page, source(QStringLiteral("first.png")));
    QCOMPARE(rows(page.ownSection()), QStringList({ "add", "first.png" }));
    NyPhotoItemWidget* added = rowNamed(page, QStringLiteral("first.png"));
    // The imported row is unlocked and highlighted at once, but only added to the list.
    QVERIFY(added && !added->isLocked() && added->isHighlighted());
    // Importing does not change the identity's picture.
    QVERIFY(identity()->isDefaultPicture());
}

// A new import is inserted as the third row of the own section, right after "add" and the first
// picture: P3 lands between P1 and P2.
void tst_NyPhotoList::anImportGoesAfterTheFirstPicture()
{
    own(QStringLiteral("P1.png"));
    own(QStringLiteral("P2.png"));
    NyPhotoList page(identity());
    show(page);
    QCOMPARE(rows(page.ownSection()), QStringList({ "add", "P1.png", "P2.png" }));
    import(page, source(QStringLiteral("P3.png")));
    QCOMPARE(rows(page.ownSection()), QStringList({ "add", "P1.png", "P3.png", "P2.png" }));
}

// Naming rules: the base name ends at the first dot, clashes ignore case, the lowest free number
// is appended, an empty base becomes "photo", and every import is saved as PNG.
void tst_NyPhotoList::importsAreNamedAfterTheChosenFile_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("expected");
    QTest::newRow("beside its namesake") << QStringList { "cat.png" } << "cat.jpg" << "cat1.png";
    QTest::newRow("up to the first dot") << QStringList() << "my.photo.jpg" << "my.png";
    QTest::newRow("case does not make a name") << QStringList { "Cat.png" } << "cat.jpg" << "cat1.png";
    // With cat, CAT1 and cat3 present, cat.png and cat1.png are taken case-insensitively, so 2 is
    // the lowest free number.
    QTest::newRow("the lowest free number") << QStringList { "cat.png", "CAT1.png", "cat3.png" } << "cat.bmp"
                                            << "cat2.png";
    QTest::newRow("an empty base name") << QStringList() << ".png" << "photo.png";
    QTest::newRow("no suffix") << QStringList() << "plain" << "plain.png";
    QTest::newRow("an upper-case suffix") << QStringList() << "dog.PNG" << "dog.png";
}

void tst_NyPhotoList::importsAreNamedAfterTheChosenFile()
{
    QFETCH(QStringList, present);
    QFETCH(QString, chosen);
    QFETCH(QString, expected);
    for (const QString& name : present)
        own(name);
    NyPhotoList page(identity());
    show(page);
    import(page, source(chosen));
    // The folder must hold exactly the earlier files plus the new name, with no message shown.
    QStringList after = present;
    after << expected;
    after.sort();
    QStringList files = folderFiles();
    files.sort();
    QCOMPARE(files, after);
    QVERIFY(rowNamed(page, expected));
    QVERIFY(dialogs->messages.isEmpty());
}

void tst_NyPhotoList::importsAreCutOrFitted_data()
{
    QTest::addColumn<bool>("keepRatio");
    QTest::addColumn<QString>("name");
    QTest::newRow("cut to the square") << false << "wide.png";
    QTest::newRow("fitted whole") << true << "wide.png";
    QTest::newRow("cut from a bitmap") << false << "wide.bmp";
}

void tst_NyPhotoList::importsAreCutOrFitted()
{
    QFETCH(bool, keepRatio);
    QFETCH(QString, name);
    // pictureRatio is read when the import is made, so it is set before the page exists.
    identity()->pictureRatio = keepRatio;
    const QImage wide = pattern(200, 100);
    NyPhotoList page(identity());
    show(page);
    import(page, source(name, wide));
    // Even a bitmap source ends up in wide.png, checked as PNG from its content, not from its
    // suffix.
    const QString written = folder + QStringLiteral("wide.png");
    QImageReader reader(written);
    reader.setDecideFormatFromContent(true);
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage photo = reader.read();
    QCOMPARE(photo.format(), QImage::Format_ARGB32);
    // Scaled to 192 by 96 and cut at columns 48 to 143, or scaled to 96 by 48.
    const QImage expected = keepRatio
        ? wide.scaled(96, 48, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        : wide.scaled(192, 96, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).copy(48, 0, 96, 96);
    QCOMPARE(photo.size(), keepRatio ? QSize(96, 48) : QSize(96, 96));
    QCOMPARE(photo, expected.convertToFormat(QImage::Format_ARGB32));
    // The source stays out of the folder; only the written photo is there.
    QCOMPARE(folderFiles(), QStringList({ "wide.png" }));
}

void tst_NyPhotoList::aLongThinPictureIsCutWithoutAHugeCopy()
{
    // Scaled whole, a 8000 by 2 strip would first become 384,000 by 96.
    QImage strip(8000, 2, QImage::Format_RGB32);
    strip.fill(QColor(20, 200, 90));
    // toPhoto is called directly, without a page; false cuts to the square and true fits the
    // picture whole.
    const QImage photo = NyPhotoImport::toPhoto(strip, false);
    QCOMPARE(photo.size(), QSize(96, 96));
    QCOMPARE(photo.pixelColor(50, 50), QColor(20, 200, 90));
    // Fitted, 8000 shrinks to 96 and the height of 2 scales to 0.024, which still yields a height
    // of 1.
    QCOMPARE(NyPhotoImport::toPhoto(strip, true).size(), QSize(96, 1));
}

void tst_NyPhotoList::theFolderHoldsAtMostAHundredFiles_data()
{
    // All files in the folder count toward the limit, pictures or not.
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("notPictures");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("99 files") << 99 << 0 << true;
    QTest::newRow("100 files") << 100 << 0 << false;
    QTest::newRow("100 files, some no picture") << 100 << 30 << false;
}

void tst_NyPhotoList::theFolderHoldsAtMostAHundredFiles()
{
    QFETCH(int, files);
    QFETCH(int, notPictures);
    QFETCH(bool, accepted);
    const QString picture = own(QStringLiteral("f000.png"));
    for (int i = 1; i < files; ++i) {
        // Names are three-digit, zero-padded numbers: i of 7 gives f007.png, so the fixture
        // picture f000.png keeps its place.
        const QString name = folder + QStringLiteral("f%1.png").arg(i, 3, 10, QLatin1Char('0'));
        if (i <= notPictures) {
            QFile text(name);
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("notes");
        } else {
            QVERIFY(QFile::copy(picture, name));
        }
    }
    NyPhotoList page(identity());
    show(page);
    const int rowsBefore = int(page.pictureItems().size());
    import(page, source(QStringLiteral("new.png")));
    // The file dialog is still shown once at the limit, and a refused import shows no message.
    QCOMPARE(dialogs->fileRequests.size(), 1);
    QCOMPARE(int(folderFiles().size()), accepted ? files + 1 : files);
    QCOMPARE(QFile::exists(folder + QStringLiteral("new.png")), accepted);
    QCOMPARE(int(page.pictureItems().size()), accepted ? rowsBefore + 1 : rowsBefore);
    QVERIFY(dialogs->messages.isEmpty());
}

void tst_NyPhotoList::hostileFilesAreRefusedBeforeDecoding_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("message");
    QTest::newRow("20000 by 20000 png header")
        << "huge.png" << pngHeader(20000, 20000)
        << "Open Image: The picture huge.png is too large: it may be at most 8192 by 8192 pixels.";
    QTest::newRow("cut jpeg") << "cut.jpg" << cutJpeg()
                              << "Open Image: The file cut.jpg is not a picture, or it is damaged.";
    QTest::newRow("text") << "notes.png" << QByteArray("just some words")
                          << "Open Image: The file notes.png is not a picture, or it is damaged.";
}

// Each bad file is refused with one message naming the file, nothing is written, and the own
// section keeps only "add".
void tst_NyPhotoList::hostileFilesAreRefusedBeforeDecoding()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, data);
    QFETCH(QString, message);
    // The file is written as raw bytes, so the page meets the hostile content through the file
    // dialog alone.
    const QString path = rawSource(name, data);
    data.clear();
    NyPhotoList page(identity());
    show(page);
    const bool measured = resetPeakMemory();
    const long startKb = peakMemoryKb();
    import(page, path);
    const long peakKb = peakMemoryKb();
    QCOMPARE(dialogs->messages, QStringList({ message }));
    QVERIFY(folderFiles().isEmpty());
    QCOMPARE(rows(page.ownSection()), QStringList({ "add" }));
    // The refusal itself is checked everywhere; only the memory bound needs the peak reset.
    if (!measured)
        QSKIP("the peak memory of this process cannot be reset here");
    qInfo("peak memory: %ld kB (%ld kB before the import)", peakKb, startKb);
#ifdef __SANITIZE_ADDRESS__
    // The address sanitizer's shadow memory and the freed blocks it holds
    // back make this process some 500 MB large before the import starts; the
    // import may add what the ceiling leaves a normal build, which starts at
    // about 40 MB. Decoding the cut JPEG alone would add 100 MB.
    const long ceilingKb = startKb + 60 * 1024;
#else
    // A normal build may peak below 100 MB in all, less than the cut JPEG's full decode would add
    // to its start of about 40 MB.
    const long ceilingKb = 100 * 1024;
#endif
    // peakKb > 0 also fails when the status file cannot be read and -1 comes back.
    QVERIFY2(peakKb > 0 && peakKb < ceilingKb, qPrintable(QStringLiteral("peak %1 kB").arg(peakKb)));
}

void tst_NyPhotoList::aCameraSizedJpegIsImported()
{
    // Decoded whole it would pass the image reader's allocation limit.
    QImage big(6000, 6000, QImage::Format_RGB888);
    big.fill(QColor(200, 60, 60));
    // The image is cleared once saved, so the test's own copy does not count against the import.
    const QString path = source(QStringLiteral("camera.jpg"), big);
    big = QImage();
    NyPhotoList page(identity());
    show(page);
    import(page, path);
    QVERIFY(dialogs->messages.isEmpty());
    const QImage photo(folder + QStringLiteral("camera.png"));
    QCOMPARE(photo.size(), QSize(96, 96));
    const QColor centre = photo.pixelColor(48, 48);
    // JPEG is lossy, so the centre colour is allowed to drift by less than 8 in each channel.
    QVERIFY(qAbs(centre.red() - 200) < 8 && qAbs(centre.green() - 60) < 8 && qAbs(centre.blue() - 60) < 8);
}

void tst_NyPhotoList::theDialogAsksForImages()
{
    NyPhotoList page(identity());
    show(page);
    click(page.addItem());
    QCOMPARE(dialogs->fileRequests.size(), 1);
    QCOMPARE(dialogs->fileRequests.first().caption, QStringLiteral("Open Image"));
    // The dialog opens in the home folder and offers PNG, JPEG and bitmap files only.
    QCOMPARE(dialogs->fileRequests.first().folder, QDir::homePath());
    QCOMPARE(dialogs->fileRequests.first().filter, QStringLiteral("Image Files (*.png *.jpg *.bmp)"));
    // Cancelled: nothing happens.
    QVERIFY(folderFiles().isEmpty());
    QVERIFY(dialogs->messages.isEmpty());
    // With no file queued the request is cancelled and the page stays current.
    QCOMPARE(host->currentPage.data(), &page);
}

// Every way out returns to the opener; only clicking a row keeps the hovered picture.
void tst_NyPhotoList::leavingKeepsOrRestoresThePicture_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("kept");
    QTest::newRow("back button") << "back" << false;
    QTest::newRow("Confirm") << "confirm" << false;
    QTest::newRow("click") << "click" << true;
}

void tst_NyPhotoList::leavingKeepsOrRestoresThePicture()
{
    QFETCH(QString, how);
    QFETCH(bool, kept);
    const QString first = own(QStringLiteral("a.png"));
    const QString second = own(QStringLiteral("b.png"), QColor(30, 30, 200));
    identity()->setPicture(first);
    auto* account = new CountingAccount(identity());
    identity()->accounts.append(account);
    NyPhotoList page(identity());
    show(page);
    QVERIFY(rowNamed(page, QStringLiteral("a.png"))->isSelected());
    QVERIFY(!rowNamed(page, QStringLiteral("b.png"))->isSelected());
    NyPhotoItemWidget* other = rowNamed(page, QStringLiteral("b.png"));
    // Hovering a row already sets it as the identity's picture, as a preview; the way the page is
    // left then decides whether it stays.
    NyTest::enter(*other);
    QCOMPARE(identity()->getPicture(), second);
    if (how == QLatin1String("back"))
        page.GoBack(0);
    else if (how == QLatin1String("confirm"))
        QTest::mouseClick(confirmButton(page), Qt::LeftButton);
    else
        click(other);
    QCOMPARE(host->currentPage.data(), opener.get());
    QCOMPARE(identity()->getPicture(), kept ? second : first);
    // The page never tells the accounts of a picture chosen.
    QCOMPARE(account->updates, 0);
    delete account;
}

// Deleting the selected own picture removes the file at once, resets the picture to the status
// picture and tells every account, once each.
void tst_NyPhotoList::deletingTheSelectedPictureFallsBackToTheDefault()
{
    const QString first = own(QStringLiteral("a.png"));
    own(QStringLiteral("b.png"));
    identity()->setPicture(first);
    std::vector<std::unique_ptr<CountingAccount>> accounts;
    for (int i = 0; i < 2; ++i) {
        accounts.push_back(std::make_unique<CountingAccount>(identity()));
        identity()->accounts.append(accounts.back().get());
    }
    NyPhotoList page(identity());
    show(page);
    NyPhotoItemWidget* selected = rowNamed(page, QStringLiteral("a.png"));
    QVERIFY(selected->isSelected());
    NyTest::enter(*selected);
    QVERIFY(selected->deleteButton());
    QTest::mouseClick(selected->deleteButton(), Qt::LeftButton);
    // At once, without a question.
    QVERIFY(!QFile::exists(first));
    QCOMPARE(identity()->getPicture(), identity()->getStatusPicture());
    // The remembered picture moves to the default as well, so going back cannot restore the
    // deleted file.
    QCOMPARE(page.rememberedPicture(), identity()->getPicture());
    for (const auto& account : accounts)
        QCOMPARE(account->updates, 1);
    QVERIFY(page.defaultPictureItem()->isSelected());
    QCOMPARE(rows(page.ownSection()), QStringList({ "add", "b.png" }));
    // Going back now keeps the default picture.
    page.GoBack(0);
    QCOMPARE(identity()->getPicture(), identity()->getStatusPicture());
}

// Deleting an unselected own picture removes only that file: no account update and no change to
// the remembered or selected picture.
void tst_NyPhotoList::deletingAnotherPictureTouchesNothingElse()
{
    const QString first = own(QStringLiteral("a.png"));
    const QString second = own(QStringLiteral("b.png"));
    identity()->setPicture(first);
    CountingAccount account(identity());
    identity()->accounts.append(&account);
    NyPhotoList page(identity());
    show(page);
    NyPhotoItemWidget* other = rowNamed(page, QStringLiteral("b.png"));
    NyTest::enter(*other);
    QTest::mouseClick(other->deleteButton(), Qt::LeftButton);
    QVERIFY(!QFile::exists(second));
    QVERIFY(QFile::exists(first));
    QCOMPARE(account.updates, 0);
    QCOMPARE(page.rememberedPicture(), first);
    QVERIFY(rowNamed(page, QStringLiteral("a.png"))->isSelected());
    QCOMPARE(rows(page.ownSection()), QStringList({ "add", "a.png" }));
    page.GoBack(0);
    QCOMPARE(identity()->getPicture(), first);
}

// Each row is hovered in turn: only the own picture's row gets a delete button, and leaving
// releases it.
void tst_NyPhotoList::defaultPicturesNeverOfferDeletion()
{
    own(QStringLiteral("mine.png"));
    NyPhotoList page(identity());
    show(page);
    int defaults = 0;
    for (NyPhotoItemWidget* item : page.pictureItems()) {
        NyTest::enter(*item);
        const bool ownRow = item->text->getText() == QLatin1String("mine.png");
        QCOMPARE(item->deleteButton() != nullptr, ownRow);
        NyTest::leave(*item);
        QVERIFY(!item->deleteButton());
        defaults += ownRow ? 0 : 1;
    }
    // At least two rows besides the own one, so both the default row and shipped avatars are
    // covered.
    QVERIFY(defaults >= 2);
}

void tst_NyPhotoList::picturesOutsideTheFolderAreNeverDeleted()
{
    // With no own pictures every row is shipped, so a delete request on each must change neither
    // the list nor any file.
    NyPhotoList page(identity());
    show(page);
    const int before = int(page.pictureItems().size());
    // Rows of shipped pictures, whatever asks for their deletion.
    for (NyPhotoItemWidget* item : page.pictureItems())
        Q_EMIT item->photoItemDelete(*item);
    NyTest::flushDeletes();
    QCOMPARE(int(page.pictureItems().size()), before);
    for (NyPhotoItemWidget* item : page.pictureItems())
        QVERIFY(QFile::exists(item->photoPath()));

    // An own row whose file was swapped for a link to a shipped picture.
    const QString avatar = NyStyle::instance()->getFileList(NyStyle::instance()->avatarFolder).first();
    const QString mine = own(QStringLiteral("mine.png"));
    // This second page is set directly, without the opener behind it.
    NyPhotoList again(identity());
    host->setPage(&again);
    NyPhotoItemWidget* row = rowNamed(again, QStringLiteral("mine.png"));
    QVERIFY(row);
    // The own file becomes a symbolic link to a shipped avatar after its row was built, so the
    // page must check the file at deletion time.
    QVERIFY(QFile::remove(mine));
    QVERIFY(QFile::link(QFileInfo(avatar).absoluteFilePath(), mine));
    NyTest::enter(*row);
    QTest::mouseClick(row->deleteButton(), Qt::LeftButton);
    QVERIFY(QFile::exists(avatar));
}

void tst_NyPhotoList::cyclingRestsWhileThePageShows_data()
{
    QTest::addColumn<bool>("cyclingBefore");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("cyclingAfter");
    QTest::newRow("on, left as it was") << true << true << true;
    QTest::newRow("off, Activate ticked") << false << true << true;
    QTest::newRow("on, Activate unticked") << true << false << false;
    QTest::newRow("off, left as it was") << false << false << false;
}

// While the page shows the cycle timer stops; the Activate box only records a choice that is
// applied when the page is left.
void tst_NyPhotoList::cyclingRestsWhileThePageShows()
{
    QFETCH(bool, cyclingBefore);
    QFETCH(bool, ticked);
    QFETCH(bool, cyclingAfter);
    // A period of 30000 ms is expected from a new identity.
    QCOMPARE(identity()->cyclePeriod, 30000);
    // Remaining times to the millisecond: the cycle timer is a precise one.
    QCOMPARE(identity()->getCycleTimer().timerType(), Qt::PreciseTimer);
    identity()->setCyclePhoto(cyclingBefore, false);
    // After 60 ms the remaining time is at most about 29940 ms, so a later value above it shows
    // the timer was restarted and not just resumed.
    QTest::qWait(60);
    const int remainingBefore = identity()->getCycleTimer().remainingTime();
    NyPhotoList page(identity());
    show(page);
    QVERIFY(!identity()->getCycleTimer().isActive());
    QCOMPARE(page.activateItem()->checkBox->isChecked(), cyclingBefore);
    if (ticked != cyclingBefore)
        page.activateItem()->checkBox->click();
    // Nothing changes before the page goes.
    QCOMPARE(identity()->cyclePhoto, cyclingBefore);
    QVERIFY(!identity()->getCycleTimer().isActive());
    page.GoBack(0);
    QCOMPARE(identity()->cyclePhoto, cyclingAfter);
    QCOMPARE(identity()->getCycleTimer().isActive(), cyclingAfter);
    if (cyclingAfter) {
        QCOMPARE(identity()->getCycleTimer().interval(), 30000);
        // A full interval from the moment the page went.
        QVERIFY(identity()->getCycleTimer().remainingTime() > 29900);
        if (cyclingBefore)
            QVERIFY(identity()->getCycleTimer().remainingTime() > remainingBefore);
    }
}

// Unlike cycling, keep-ratio is written to the identity on the click, and the box shows it when
// the page is opened again.
void tst_NyPhotoList::keepRatioTakesEffectAtOnce()
{
    NyPhotoList page(identity());
    show(page);
    QVERIFY(!page.keepRatioItem()->checkBox->isChecked());
    page.keepRatioItem()->checkBox->click();
    QVERIFY(identity()->pictureRatio);
    page.GoBack(0);
    QVERIFY(identity()->pictureRatio);
    show(page);
    QVERIFY(page.keepRatioItem()->checkBox->isChecked());
}

void tst_NyPhotoList::hoveringShowsThePictureLarge()
{
    // The quick-view controller needs a window to host the large preview; it is killed at the end
    // so no later test sees it.
    QWidget window;
    NyQuickViewController::instance()->create(&window);
    own(QStringLiteral("mine.png"));
    NyPhotoList page(identity());
    show(page);
    NyPhotoItemWidget* row = rowNamed(page, QStringLiteral("mine.png"));
    NyTest::enter(*row);
    QVERIFY(row->preview());
    NyTest::leave(*row);
    // The preview goes after the leave through the event loop, hence QTRY_VERIFY.
    QTRY_VERIFY(!row->preview());
    NyQuickViewController::kill();
}

// Saves the page as opened and as hovered, side by side on a white sheet named after the platform.
void tst_NyPhotoList::drawTheSheet()
{
    own(QStringLiteral("holiday.png"), QColor(240, 160, 40));
    own(QStringLiteral("me.png"), QColor(60, 120, 220));
    identity()->setPicture(folder + QStringLiteral("me.png"));
    NyPhotoList page(identity());
    show(page);
    host->show();
    QVERIFY(NyTest::saveScreenshot(*host, QStringLiteral("photo-page")));
    const QImage opened = host->grab().toImage();
    NyTest::enter(*rowNamed(page, QStringLiteral("holiday.png")));
    // The "x" is shown by the event loop, as for a user.
    QTest::qWait(50);
    const QImage hovered = host->grab().toImage();
    // Margins of 10 pixels on each side and between the grabs make the width 2 × width + 30 and
    // the height height + 20.
    QImage sheet(opened.width() * 2 + 30, opened.height() + 20, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.drawImage(10, 10, opened);
    painter.drawImage(opened.width() + 20, 10, hovered);
    painter.end();
    const QString name = QStringLiteral("photo-page-sheet-") + QGuiApplication::platformName() + QStringLiteral(".png");
    QVERIFY(sheet.save(NyTest::outputFolder() + QLatin1Char('/') + name));
    // The hovered own row still has its "x" after the grabs.
    QVERIFY(rowNamed(page, QStringLiteral("holiday.png"))->deleteButton());
}

NY_TEST_MAIN(tst_NyPhotoList)
#include "tst_NyPhotoList.moc"
