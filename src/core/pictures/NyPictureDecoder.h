#pragma once

#include <QByteArray>
#include <QImage>

// Decodes a picture from the network into the one small copy the program
// keeps of it: only what passes NyNetworkPicture's check is decoded, only
// its first frame, at most side by side pixels (a JPEG is decoded at a
// reduced scale straight away), and within a time limit: a decoder that
// still reads its input past the limit is cut off, and a picture that took
// longer is refused all the same. Runs in any thread.
class NyPictureDecoder
{
public:
    // The limit of a decode; tests of pictures that must decode on a
    // loaded machine raise it.
    static inline int timeLimitMs = 1000;

    // The picture fitted within side by side pixels (a smaller one keeps its
    // size), or a null image when it is refused, damaged or too slow.
    static QImage decode(const QByteArray& data, int side, int limitMs = timeLimitMs);
};
