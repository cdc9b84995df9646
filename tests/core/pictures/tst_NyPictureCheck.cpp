/*
 * Tests NyPictureCheck::check, which gives Fine, NotAnImage or TooLarge from a picture's header
 * alone, and NyPictureCheck::fileSize, which gives the size to lay a photo out by. The helpers
 * build their inputs in memory: patterned images encoded by QImageWriter, and hand-assembled PNGs
 * that claim a size but hold almost no pixels. Files are written under a "pictures" folder in the
 * working directory. The same data is checked once through a path and once through a device that
 * is already positioned past a prefix.
 */
#include "NyTestSupport.h"

#include "core/pictures/NyPictureCheck.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTest>

#include <sys/stat.h>

namespace {

// Reflected CRC-32, one bit at a time. The mask 0u - (crc & 1u) is all ones when the low bit is
// set and zero otherwise, so the polynomial is XORed in only on a set bit.
quint32 crc32(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Big-endian, as PNG lengths and sizes are stored: 8192 becomes the bytes 00 00 20 00.
void appendNumber(QByteArray& out, quint32 value)
{
    out.append(char(value >> 24)).append(char(value >> 16)).append(char(value >> 8)).append(char(value));
}

// The length counts only the data, while the CRC covers the type and the data together, so a
// decoder that checks chunk CRCs accepts the forged header.
QByteArray chunk(const QByteArray& type, const QByteArray& data)
{
    QByteArray out;
    appendNumber(out, quint32(data.size()));
    out += type + data;
    appendNumber(out, crc32(type + data));
    return out;
}

// A PNG file that is only a header: it claims the size and holds a few bytes
// of compressed data, far from enough pixels.
QByteArray pngHeader(quint32 width, quint32 height)
{
    // Width and height come first; the five bytes after them fill out the rest of the 13-byte IHDR
    // field.
    QByteArray header;
    appendNumber(header, width);
    appendNumber(header, height);
    header.append(char(8)).append(char(6)).append(char(0)).append(char(0)).append(char(0));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header)
        + chunk("IDAT", QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) + chunk("IEND", QByteArray());
}

// Each channel changes with x and y, so encoders get varied data. For example, (2, 3) gives red
// 14, green 39 and blue 6.
QImage pattern(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x * y) % 256));
    return image;
}

QByteArray encoded(const QImage& image, const char* format, bool progressive = false)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // Only progressive rows ask for this; every other call keeps the default of false.
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return data;
}

QByteArray jpeg()
{
    // 120 by 80 gives the size the fileSize test expects for small.jpg.
    return encoded(pattern(120, 80), "JPEG");
}

QString writeFile(const QString& name, const QByteArray& data)
{
    // The folder is created on each call, relative to the working directory. If the file cannot be
    // opened the path is still returned, with nothing written.
    QDir().mkpath(QStringLiteral("pictures"));
    const QString path = QStringLiteral("pictures/") + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(data);
    return path;
}

}

class tst_NyPictureCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void picturesAreJudgedByTheirHeader_data();
    void picturesAreJudgedByTheirHeader();
    void onlyRegularFilesAreRead();
    void theClaimedSizeIsGiven();
    void aFileGivesTheSizeToLayOutBy_data();
    void aFileGivesTheSizeToLayOutBy();
};

void tst_NyPictureCheck::picturesAreJudgedByTheirHeader_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("verdict");
    const QByteArray whole = jpeg();
    // The rows that cut the end off rely on this: dropping the last two bytes must remove exactly
    // the end marker.
    QVERIFY(whole.endsWith("\xff\xd9"));
    // The verdicts are stored as int because the data column is int; the test function casts
    // check's result to compare.
    const int fine = NyPictureCheck::Fine;
    const int none = NyPictureCheck::NotAnImage;
    const int large = NyPictureCheck::TooLarge;

    QTest::newRow("png") << encoded(pattern(30, 20), "PNG") << fine;
    QTest::newRow("bmp") << encoded(pattern(30, 20), "BMP") << fine;
    QTest::newRow("jpeg") << whole << fine;
    QTest::newRow("progressive jpeg") << encoded(pattern(120, 80), "JPEG", true) << fine;
    // The row expects Fine, so bytes after the end marker, even ones that look like a new start,
    // do not change the verdict.
    QTest::newRow("jpeg with data after its end") << whole + QByteArray(5000, 'x') + "\xff\xd8\xff" << fine;
    // 8192 is the largest side that is accepted; the too-large rows below go one pixel past it.
    QTest::newRow("png header at the limit") << pngHeader(8192, 8192) << fine;

    QTest::newRow("text") << QByteArray("not a picture at all") << none;
    QTest::newRow("empty") << QByteArray() << none;
    QTest::newRow("jpeg cut in half") << whole.left(whole.size() / 2) << none;
    QTest::newRow("jpeg without its end marker") << whole.left(whole.size() - 2) << none;
    QTest::newRow("jpeg cut after its start") << whole.left(2) << none;
    // A segment that claims more bytes than the file holds.
    QTest::newRow("jpeg segment past the end") << whole.left(20) + QByteArray("\xff\xe1\xff\xf0", 4) + "abc" << none;
    // Two start bytes followed by a megabyte of fill bytes never reach a segment, so the file is
    // no picture however long it runs.
    QTest::newRow("jpeg of a megabyte of fill bytes") << QByteArray("\xff\xd8", 2) + QByteArray(1 << 20, '\xff')
                                                       << none;
    QTest::newRow("jpeg with a megabyte of scan and no end")
        << whole.left(whole.size() - 2) + QByteArray(1 << 20, '\x5a') << none;

    QTest::newRow("png header 20000 by 20000") << pngHeader(20000, 20000) << large;
    QTest::newRow("png header one pixel too wide") << pngHeader(8193, 1) << large;
    QTest::newRow("png header one pixel too high") << pngHeader(1, 8193) << large;
}

void tst_NyPictureCheck::picturesAreJudgedByTheirHeader()
{
    QFETCH(QByteArray, data);
    QFETCH(int, verdict);
    const QString path = writeFile(QStringLiteral("picture.bin"), data);
    // Checked through a file first; the device check below must agree with it.
    QCOMPARE(int(NyPictureCheck::check(path)), verdict);

    // The same from a device, read from where it stands.
    QByteArray prefixed = QByteArray("skip") + data;
    QBuffer buffer(&prefixed);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QVERIFY(buffer.seek(4));
    QCOMPARE(int(NyPictureCheck::check(buffer)), verdict);
}

void tst_NyPictureCheck::onlyRegularFilesAreRead()
{
    // A folder whose name ends in .png is still no picture.
    QDir().mkpath(QStringLiteral("pictures/folder.png"));
    QCOMPARE(NyPictureCheck::check(QStringLiteral("pictures/folder.png")), NyPictureCheck::NotAnImage);
    QCOMPARE(NyPictureCheck::check(QStringLiteral("pictures/missing.png")), NyPictureCheck::NotAnImage);
    // Opening a pipe would wait for a writer forever.
    QVERIFY(::mkfifo("pictures/pipe.png", 0600) == 0);
    QCOMPARE(NyPictureCheck::check(QStringLiteral("pictures/pipe.png")), NyPictureCheck::NotAnImage);
    // A link to a picture is the picture.
    const QString real = writeFile(QStringLiteral("real.png"), encoded(pattern(4, 4), "PNG"));
    // The absolute target keeps the link pointing at the real file whatever folder the link lives
    // in.
    QVERIFY(QFile::link(QFileInfo(real).absoluteFilePath(), QStringLiteral("pictures/link.png")));
    QCOMPARE(NyPictureCheck::check(QStringLiteral("pictures/link.png")), NyPictureCheck::Fine);
}

void tst_NyPictureCheck::theClaimedSizeIsGiven()
{
    QSize size;
    // 20000 is over the 8192 limit, so the verdict is TooLarge, yet the out-parameter still
    // receives the size the header claims.
    const QString path = writeFile(QStringLiteral("huge.png"), pngHeader(20000, 300));
    QCOMPARE(NyPictureCheck::check(path, &size), NyPictureCheck::TooLarge);
    QCOMPARE(size, QSize(20000, 300));
}

// Cards lay a photo out by its file's size; anything that is no picture
// takes no room.
void tst_NyPictureCheck::aFileGivesTheSizeToLayOutBy_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    // The files are written while the data is built, so they exist before the test function reads
    // them.
    QTest::newRow("png") << writeFile(QStringLiteral("small.png"), encoded(pattern(30, 20), "PNG")) << QSize(30, 20);
    QTest::newRow("jpeg") << writeFile(QStringLiteral("small.jpg"), jpeg()) << QSize(120, 80);
    // An empty path, a missing file and text all give QSize(0, 0), so they take no room.
    QTest::newRow("no path") << QString() << QSize(0, 0);
    QTest::newRow("missing") << QStringLiteral("pictures/none.png") << QSize(0, 0);
    QTest::newRow("text") << writeFile(QStringLiteral("text.png"), "not a picture at all") << QSize(0, 0);
}

void tst_NyPictureCheck::aFileGivesTheSizeToLayOutBy()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    // fileSize is compared directly with the row's size, with no verdict in between.
    QCOMPARE(NyPictureCheck::fileSize(path), size);
}

NY_TEST_MAIN(tst_NyPictureCheck)
#include "tst_NyPictureCheck.moc"
