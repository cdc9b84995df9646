/*
 * Inspects pictures without decoding them. check reads format and size from the header with
 * QImageReader. For JPEG, it then walks the marker structure to confirm the file reaches its
 * end-of-image marker. jpegScans does that walk through a buffered ByteReader. It skips segments
 * by their stated length, scans entropy-coded data for the next marker, and counts start-of-scan
 * segments. Callers pass a device at the picture's start; the walk leaves it elsewhere.
 */
#include "core/pictures/NyPictureCheck.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {

// Bytes of a device read a block at a time.
class ByteReader
{
public:
    explicit ByteReader(QIODevice& source)
        : device(source)
    {
    }

    bool next(uchar& byte)
    {
        // Refills when the buffer is used up; a read of zero bytes or an error ends the stream.
        if (position == length) {
            length = device.read(buffer, sizeof(buffer));
            position = 0;
            if (length <= 0) {
                length = 0;
                return false;
            }
        }
        byte = uchar(buffer[position++]);
        return true;
    }

    bool skip(qint64 count)
    {
        // Buffered bytes go first, then the device skips the rest. Example: 100 buffered bytes
        // left and a skip of 300 uses the 100, then asks the device for 200; fewer means the data
        // ended.
        const qint64 buffered = qMin(count, length - position);
        position += buffered;
        count -= buffered;
        if (count == 0)
            return true;
        return device.skip(count) == count;
    }

private:
    QIODevice& device;
    // The 64 KB buffer lives inside the object, so each reader takes that much of the stack.
    char buffer[65536];
    qint64 length = 0;
    qint64 position = 0;
};

const uchar markerStart = 0xFF;
const uchar startOfImage = 0xD8;
const uchar endOfImage = 0xD9;
const uchar startOfScan = 0xDA;

// Markers that stand alone, without a length: restart markers and TEM.
bool isStandalone(uchar marker)
{
    return (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01;
}

}

NyPictureCheck::Verdict NyPictureCheck::check(const QString& path, QSize* size)
{
    // A device, a pipe or a folder would block or mean nothing here.
    if (!QFileInfo(path).isFile())
        return NotAnImage;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return NotAnImage;
    return check(file, size);
}

NyPictureCheck::Verdict NyPictureCheck::check(QIODevice& device, QSize* size)
{
    // Remembered because QImageReader moves the device while reading the header.
    const qint64 start = device.pos();
    QByteArray format;
    QSize claimed;
    {
        QImageReader reader(&device);
        reader.setDecideFormatFromContent(true);
        if (!reader.canRead())
            return NotAnImage;
        format = reader.format();
        claimed = reader.size();
    }
    // Filled before the verdict, so callers see the claimed size even for TooLarge.
    if (size)
        *size = claimed;
    // An unreadable header size is invalid, and a zero side is empty; both count as not an image.
    if (!claimed.isValid() || claimed.isEmpty())
        return NotAnImage;
    if (claimed.width() > maxSide || claimed.height() > maxSide)
        return TooLarge;
    // Only JPEG gets the structure walk; other formats pass on their header alone.
    if (format == "jpeg" || format == "jpg") {
        if (!device.seek(start) || !isCompleteJpeg(device))
            return NotAnImage;
    }
    return Fine;
}

bool NyPictureCheck::isCompleteJpeg(QIODevice& device)
{
    // Zero scans still counts as complete; any structural failure gives -1.
    return jpegScans(device) >= 0;
}

int NyPictureCheck::jpegScans(QIODevice& device)
{
    ByteReader bytes(device);
    uchar first = 0;
    uchar second = 0;
    // A JPEG must open with FF D8.
    if (!bytes.next(first) || !bytes.next(second) || first != markerStart || second != startOfImage)
        return -1;
    int scans = 0;

    uchar byte = 0;
    uchar marker = 0;
    bool markerRead = false;
    for (;;) {
        if (!markerRead) {
            // Stray bytes before a marker are passed over, as decoders do.
            do {
                if (!bytes.next(byte))
                    return -1;
            } while (byte != markerStart);
            // Repeated 0xFF bytes are fill before the marker code.
            do {
                if (!bytes.next(marker))
                    return -1;
            } while (marker == markerStart);
        }
        markerRead = false;

        // End-of-image is the only successful return, with the scan count; running out of bytes
        // anywhere gives -1.
        if (marker == endOfImage)
            return scans;
        // Outside scan data, 0x00 and a second start-of-image mean a broken stream.
        if (marker == 0x00 || marker == startOfImage)
            return -1;
        if (isStandalone(marker))
            continue;

        uchar high = 0;
        uchar low = 0;
        if (!bytes.next(high) || !bytes.next(low))
            return -1;
        // The length is big-endian and counts its own two bytes: high 0x00 and low 0x10 give 16,
        // so 14 bytes are skipped.
        const int length = (int(high) << 8) | int(low);
        if (length < 2 || !bytes.skip(length - 2))
            return -1;
        if (marker != startOfScan)
            continue;
        // The scan header was skipped; compressed data follows.
        ++scans;

        // Entropy-coded data: 0xFF is followed by a stuffed 0x00 or a restart
        // marker inside it, by fill bytes, or by the marker that ends it.
        for (;;) {
            if (!bytes.next(byte))
                return -1;
            if (byte != markerStart)
                continue;
            do {
                if (!bytes.next(marker))
                    return -1;
            } while (marker == markerStart);
            // A stuffed 0x00 or a restart marker RST0 to RST7 stays inside the data.
            if (marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7))
                continue;
            // Any other marker ends the scan; the outer loop handles it without looking for
            // another.
            markerRead = true;
            break;
        }
    }
}

QSize NyPictureCheck::fileSize(const QString& path)
{
    // Empty paths and unreadable files give 0 by 0.
    if (path.isEmpty())
        return QSize(0, 0);
    QImageReader reader(path);
    if (!reader.canRead())
        return QSize(0, 0);
    const QSize size = reader.size();
    if (size.isValid())
        return size;
    // When the header gives no size, the whole picture is decoded to learn it.
    const QImage image = reader.read();
    return image.isNull() ? QSize(0, 0) : image.size();
}
