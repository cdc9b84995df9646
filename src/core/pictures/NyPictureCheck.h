#pragma once

#include <QSize>
#include <QString>

class QIODevice;

// What a picture file's header says about it, read before anything is
// decoded: whether it is a picture at all, its size, and for a JPEG whether
// the file runs to its end marker. Decoding a crafted file costs as much
// memory as its header claims, and a cut JPEG still decodes (the missing
// part comes out grey), so both are turned away here.
class NyPictureCheck
{
public:
    enum Verdict { Fine, NotAnImage, TooLarge };

    // Neither side of an accepted picture is longer.
    static constexpr int maxSide = 8192;

    // A path that is not a regular file is no picture. size, when given,
    // receives the size the header claims.
    static Verdict check(const QString& path, QSize* size = nullptr);
    // Reads from the device's current position; the device must be seekable.
    static Verdict check(QIODevice& device, QSize* size = nullptr);
    // True when the JPEG stream from the device's position goes from its
    // start marker through every segment and scan to its end marker; what
    // follows the end marker is not read.
    static bool isCompleteJpeg(QIODevice& device);
    // The number of scans of such a complete stream, or -1 when it is not
    // complete. Each scan of a progressive JPEG is one more pass over the
    // whole picture when it is decoded.
    static int jpegScans(QIODevice& device);
    // The size of a picture file to lay it out by, 0 x 0 when it holds no
    // picture. The header tells it for most formats; the others are loaded.
    static QSize fileSize(const QString& path);
};
