#include "core/pictures/NyPictureDecoder.h"

#include "core/pictures/NyNetworkPicture.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QImageReader>

namespace {

// The picture's bytes, which stop coming once the deadline has passed: the
// decoder then meets the end of its input, and a crafted file cannot keep
// it reading for longer.
class DeadlineBuffer : public QBuffer
{
public:
    DeadlineBuffer(QByteArray* data, QDeadlineTimer limit)
        : QBuffer(data)
        , deadline(limit)
    {
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (deadline.hasExpired())
            return -1;
        return QBuffer::readData(data, maxSize);
    }

private:
    QDeadlineTimer deadline;
};

}

QImage NyPictureDecoder::decode(const QByteArray& data, int side, int limitMs)
{
    const QDeadlineTimer deadline(limitMs);
    if (side <= 0 || !NyNetworkPicture::isAcceptable(data))
        return QImage();
    QByteArray bytes = data;
    DeadlineBuffer device(&bytes, deadline);
    if (!device.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return QImage();
    const QSize fitted = size.width() > side || size.height() > side
        ? size.scaled(side, side, Qt::KeepAspectRatio).expandedTo(QSize(1, 1))
        : size;
    // A JPEG decoder reduces the picture while it decodes; the others
    // decode it whole and reduce it smoothly afterwards.
    reader.setScaledSize(fitted);
    reader.setQuality(100);
    // The first frame of an animation, never the ones after it.
    QImage image = reader.read();
    if (image.isNull() || deadline.hasExpired())
        return QImage();
    if (image.size() != fitted)
        image = image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (deadline.hasExpired())
        return QImage();
    return image;
}
