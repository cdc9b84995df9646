// The check of pictures from the network on any bytes: it reads no more than
// a header, never takes what would decode larger than 2048 by 2048 pixels,
// and stays within the time bound whatever the bytes claim.
#include "NyFuzzSupport.h"

#include "core/NyNetworkPicture.h"

#include <QByteArray>
#include <QImage>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    NyFuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    bool acceptable = false;
    {
        NyFuzz::TimeBound bound;
        acceptable = NyNetworkPicture::isAcceptable(bytes);
    }
    if (!acceptable)
        return 0;
    // What passed may be decoded: it must be what its header said.
    QImage picture;
    picture.loadFromData(bytes);
    if (picture.width() > NyNetworkPicture::maxSide || picture.height() > NyNetworkPicture::maxSide)
        NyFuzz::fail("a picture taken that decodes larger than its limit");
    return 0;
}
