/*
 * Decides whether a network picture may be decoded. The path and byte overloads check the size and
 * wrap the data in a device. The device check tests format, header size and, for JPEG, the scan
 * count. It seeks back to the start position before each later pass. Only headers and markers are
 * read; nothing is decoded.
 */
#include "core/pictures/NyNetworkPicture.h"

#include "core/pictures/NyPictureCheck.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

bool NyNetworkPicture::isAcceptable(const QString& path)
{
    const QFileInfo info(path);
    // Folders, devices and empty files are refused before opening.
    if (!info.isFile() || info.size() <= 0 || info.size() > maxBytes)
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && isAcceptable(file);
}

bool NyNetworkPicture::isAcceptable(const QByteArray& data)
{
    if (data.isEmpty() || data.size() > maxBytes)
        return false;
    QBuffer buffer;
    buffer.setData(data);
    return buffer.open(QIODevice::ReadOnly) && isAcceptable(buffer);
}

bool NyNetworkPicture::isAcceptable(QIODevice& device)
{
    // The content decides, never a name, and only among the formats photos
    // come in: a drawing or an odd format is not rendered for a stranger.
    const qint64 start = device.pos();
    // The format comes from the content; an unrecognized stream gives an empty format, which
    // matches none below.
    const QByteArray format = QImageReader::imageFormat(&device).toLower();
    static const char* const common[] = { "png", "jpeg", "jpg", "gif", "bmp", "webp" };
    bool known = false;
    for (const char* name : common)
        known = known || format == name;
    if (!known || !device.seek(start))
        return false;
    QSize size;
    // Any verdict but Fine refuses it; the header size must also fit maxSide, so a side of exactly
    // 2048 passes.
    if (NyPictureCheck::check(device, &size) != NyPictureCheck::Fine || size.width() > maxSide
        || size.height() > maxSide)
        return false;
    // Only JPEG gets the scan count; the other common formats pass here.
    if (format != "jpeg" && format != "jpg")
        return true;
    // A broken JPEG gives -1 from jpegScans, which is below maxScans, but check has already
    // refused such a file.
    return device.seek(start) && NyPictureCheck::jpegScans(device) <= maxScans;
}
