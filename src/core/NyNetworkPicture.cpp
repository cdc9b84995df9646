/*
 * Decides whether a picture, given as a file path or as bytes in memory, is acceptable. Both entry
 * points first bound the byte count by maxBytes, then pass a QImageReader to the shared check.
 * That check asks for a readable format from a fixed list and a non-empty size no wider or taller
 * than maxSide.
 */
#include "core/NyNetworkPicture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

bool NyNetworkPicture::isAcceptable(const QString& path)
{
    const QFileInfo file(path);
    // Directories, missing files and empty files fail before any reader opens them.
    if (!file.isFile() || file.size() <= 0 || file.size() > maxBytes)
        return false;
    QImageReader reader(path);
    return isAcceptable(reader);
}

bool NyNetworkPicture::isAcceptable(const QByteArray& data)
{
    if (data.isEmpty() || data.size() > maxBytes)
        return false;
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    QImageReader reader(&buffer);
    return isAcceptable(reader);
}

bool NyNetworkPicture::isAcceptable(QImageReader& reader)
{
    // The content decides, never a file name: and only formats whose header
    // gives the size, so that nothing is decoded to learn it.
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        return false;
    const QByteArray format = reader.format().toLower();
    static const char* const common[] = { "png", "jpeg", "jpg", "gif", "bmp", "webp" };
    bool known = false;
    for (const char* name : common)
        known = known || format == name;
    if (!known)
        return false;
    const QSize size = reader.size();
    return size.isValid() && !size.isEmpty() && size.width() <= maxSide && size.height() <= maxSide;
}
