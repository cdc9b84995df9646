// The check of a picture file before it is decoded, on any bytes: it ends,
// never accepts a size past the limit (nor a network picture past its
// stricter ones), and the end-marker walk of JPEG
// streams reads nothing past the end marker (what follows never changes a
// complete stream's verdict).
#include "NyFuzzSupport.h"

#include "core/pictures/NyNetworkPicture.h"
#include "core/pictures/NyPictureCheck.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QList>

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
    if (category.startsWith(QLatin1String("qt.gui.imageio")) || category.startsWith(QLatin1String("qt.svg"))
        || message.startsWith(QLatin1String("libpng")))
        return;
    std::fprintf(stderr, "==NyFuzz== Qt (%s): %s\n", context.category ? context.category : "", qPrintable(message));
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

// Each input makes an image reader whose decoder buffers are large; with the
// sanitizer's default quarantine of freed memory, recycling it every few
// seconds costs one unlucky input over 100 ms. A small quarantine keeps the
// time bound about the check itself.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=16";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    NyFuzz::start(argc, argv);
    qInstallMessageHandler(stopOnOtherWarnings);
    // Qt loads its picture plug-ins and the decoders set themselves up the
    // first time a file may be theirs: that happens once, here, and not
    // inside the time bound of an input.
    QList<QByteArray> warmUps = { "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2\" height=\"2\"/>",
                                  "GIF89a\x02\x00\x02\x00\x00\x00\x00;", "P1 1 1 0" };
    QImage sample(4, 4, QImage::Format_RGB32);
    sample.fill(Qt::red);
    for (const char* format : { "JPEG", "PNG", "BMP", "ICO" }) {
        QByteArray encoded;
        QBuffer out(&encoded);
        out.open(QIODevice::WriteOnly);
        sample.save(&out, format);
        warmUps.append(encoded);
    }
    for (QByteArray& bytes : warmUps) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        NyPictureCheck::check(buffer);
    }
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

    // A picture from the network passes only within the stricter limits.
    if (NyNetworkPicture::isAcceptable(bytes)
        && (verdict != NyPictureCheck::Fine || claimed.width() > NyNetworkPicture::maxSide
            || claimed.height() > NyNetworkPicture::maxSide))
        NyFuzz::fail("a network picture past its limits was accepted");

    if (completeJpeg(bytes) && !completeJpeg(bytes + QByteArray("\xff\xd8\x00\xff", 4)))
        NyFuzz::fail("bytes after the end marker changed a complete stream's verdict");
    return 0;
}
