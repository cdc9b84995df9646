#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

// Pictures from the network as a hostile peer makes them: a PNG of any size
// in pixels that is small on disk, since its rows are all alike and
// compress to almost nothing.
namespace NyPictureTest {

inline quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray chunk(const char* type, const QByteArray& data)
{
    QByteArray length(4, '\0');
    qToBigEndian(quint32(data.size()), length.data());
    const QByteArray body = QByteArray(type, 4) + data;
    QByteArray crc(4, '\0');
    qToBigEndian(crc32(body), crc.data());
    return length + body + crc;
}

// One of the crafted pictures of the picture check's fuzz seeds
// (fuzz/make_picture_seeds.py): "scans-10686.jpg", "scans-20.jpg",
// "flat-2048.png", "flat-2048.gif", "frames-2048.gif".
inline QString craftedPath(const char* name)
{
    return QStringLiteral(NY_SOURCE_DIR "/fuzz/corpus/picture_check/") + QLatin1String(name);
}

inline QByteArray crafted(const char* name)
{
    QFile file(craftedPath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A whole, decodable grey PNG of that size.
inline QByteArray greyPng(int width, int height)
{
    QByteArray header(13, '\0');
    qToBigEndian(quint32(width), header.data());
    qToBigEndian(quint32(height), header.data() + 4);
    header[8] = 8; // bits per sample
    header[9] = 0; // grey
    QByteArray rows;
    rows.reserve(qsizetype(height) * (width + 1));
    const QByteArray row = QByteArray(1, '\0') + QByteArray(width, '\x80');
    for (int y = 0; y < height; ++y)
        rows += row;
    // qCompress writes the length first, then a zlib stream: the stream is
    // what the picture holds.
    const QByteArray compressed = qCompress(rows, 9).mid(4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", compressed)
        + chunk("IEND", QByteArray());
}

}
