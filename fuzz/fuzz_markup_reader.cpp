// Reads the look of a received message from arbitrary bytes, as the
// conversation does with whatever a peer's client sends.
#include "model/NyMessageMarkup.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString html = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const NyMessageMarkup::Look look = NyMessageMarkup::read(html);
    if (look.family.size() > NyMessageMarkup::maxFamilyLength || look.face.size() > NyMessageMarkup::maxFamilyLength)
        __builtin_trap();
    // What the reader took must be safe to write back around a text.
    const QString written = NyMessageMarkup::write(look.family, look.bubble, look.color, html);
    if (!written.startsWith(QLatin1String("<span style='font-family: ")))
        __builtin_trap();
    return 0;
}
