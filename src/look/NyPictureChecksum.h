#pragma once

#include <QByteArray>
#include <QObject>
#include <QSize>

class QPixmap;

// The identity of a picture: a 16-bit CRC of its pixel bytes with its width
// and height. Sixteen bits collide easily between photos of the same size, so
// a digest of the pixels travels along: equal keys are only the same picture
// when samePixels() says so too.
class NyPictureChecksum : public QObject
{
    Q_OBJECT
public:
    NyPictureChecksum(QObject* parent = nullptr);
    explicit NyPictureChecksum(const QPixmap& pixmap, QObject* parent = nullptr);
    NyPictureChecksum(const NyPictureChecksum& other);
    NyPictureChecksum& operator=(const NyPictureChecksum& other);

    bool operator==(const NyPictureChecksum& other) const;
    bool operator!=(const NyPictureChecksum& other) const { return !(*this == other); }
    // Same pixels, not just the same CRC and size.
    bool samePixels(const NyPictureChecksum& other) const;

    quint16 checksum = 0;
    QSize size = QSize(0, 0);
    QByteArray digest;
};
