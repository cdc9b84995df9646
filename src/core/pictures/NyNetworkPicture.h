#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

// The check every picture that came from the network passes before it is
// decoded (by NyPictureDecoder, away from the GUI and library threads),
// stricter than the one of pictures the user picks (NyPictureCheck, whose
// header reading it uses): a picture over 2 MB, larger than 2048 by 2048
// pixels, or in no common picture format is refused without being decoded.
// A 100 KB file may otherwise hold a 5600 by 5600 picture, 120 MB and most
// of a second once decoded. A JPEG of more than 20 scans is refused too: a
// progressive photo has about ten, and each scan is one more pass over the
// whole picture, so 190 KB of tiny scans keep a decoder busy for seconds.
class NyNetworkPicture
{
public:
    static constexpr qint64 maxBytes = 2 * 1024 * 1024;
    static constexpr int maxSide = 2048;
    static constexpr int maxScans = 20;

    static bool isAcceptable(const QString& path);
    static bool isAcceptable(const QByteArray& data);

private:
    static bool isAcceptable(QIODevice& device);
};
