// The check of a picture file before it is decoded, on any bytes: it ends,
// never accepts a size past the limit, and the end-marker walk of JPEG
// streams reads nothing past the end marker (what follows never changes a
// complete stream's verdict).
#include "NyFuzzSupport.h"

#include "look/NyPictureCheck.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdio>
#include <cstdlib>

namespace {

// Qt's decoders report damaged files as warnings: that is their answer to
// hostile bytes, not a fault of the check. Anything else ends the run.
void stopOnOtherWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    const QLatin1String category(context.category ? context.category : "");
    if (category.startsWith(QLatin1String("qt.gui.imageio")) || message.startsWith(QLatin1String("libpng")))
        return;
    std::fprintf(stderr, "==NyFuzz== Qt: %s\n", qPrintable(message));
    std::abort();
}

bool completeJpeg(const QByteArray& data)
{
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return NyPictureCheck::isCompleteJpeg(buffer);
}

}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    NyFuzz::start(argc, argv);
    qInstallMessageHandler(stopOnOtherWarnings);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    NyFuzz::TimeBound bound;
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QSize claimed;
    const NyPictureCheck::Verdict verdict = NyPictureCheck::check(buffer, &claimed);
    if (verdict == NyPictureCheck::Fine
        && (!claimed.isValid() || claimed.width() > NyPictureCheck::maxSide || claimed.height() > NyPictureCheck::maxSide))
        NyFuzz::fail("a picture past the size limit was accepted");

    if (completeJpeg(bytes) && !completeJpeg(bytes + QByteArray("\xff\xd8\x00\xff", 4)))
        NyFuzz::fail("bytes after the end marker changed a complete stream's verdict");
    return 0;
}
