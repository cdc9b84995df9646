/*
 * Builds a picture's identity from a pixmap: a 16-bit CRC over all of the image's bytes, the
 * pixmap's width and height, and a SHA-1 digest over each row's pixel bytes. operator== compares
 * only CRC and size, while samePixels also needs equal digests. Copies carry these three values
 * but no QObject parent.
 */
#include "look/NyPictureChecksum.h"

#include <QCryptographicHash>
#include <QImage>
#include <QPixmap>

NyPictureChecksum::NyPictureChecksum(QObject* parent)
    : QObject(parent)
{
}

NyPictureChecksum::NyPictureChecksum(const QPixmap& pixmap, QObject* parent)
    : QObject(parent)
    , size(pixmap.width(), pixmap.height())
{
    const QImage image = pixmap.toImage();
    // A null image keeps checksum 0 and an empty digest, with the size taken from the pixmap.
    if (image.isNull())
        return;
    checksum = qChecksum(QByteArrayView(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()),
                         Qt::ChecksumIso3309);
    // The digest reads only the bytes that carry pixels: row padding is not
    // part of the picture.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // Bits per row rounded up to whole bytes; for example, width 3 at depth 24 gives (72 + 7) / 8
    // = 9 bytes.
    const qsizetype rowBytes = (qsizetype(image.width()) * image.depth() + 7) / 8;
    for (int y = 0; y < image.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(image.constScanLine(y)), rowBytes));
    digest = hash.result();
}

NyPictureChecksum::NyPictureChecksum(const NyPictureChecksum& other)
    : QObject(nullptr)
    , checksum(other.checksum)
    , size(other.size)
    , digest(other.digest)
{
}

NyPictureChecksum& NyPictureChecksum::operator=(const NyPictureChecksum& other)
{
    checksum = other.checksum;
    size = other.size;
    digest = other.digest;
    return *this;
}

bool NyPictureChecksum::operator==(const NyPictureChecksum& other) const
{
    return checksum == other.checksum && size.width() == other.size.width() && size.height() == other.size.height();
}

bool NyPictureChecksum::samePixels(const NyPictureChecksum& other) const
{
    return *this == other && digest == other.digest;
}
