// The message sanitiser on any text another person may send: no crash, no
// sanitizer report, no input over 100 ms, and cleaning what was cleaned
// changes nothing (what passed once passes as it is).
#include "NyFuzzSupport.h"

#include "core/NyHtmlSanitizer.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    NyFuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString html = NyFuzz::text(data, size);
    QString once;
    {
        NyFuzz::TimeBound bound;
        once = NyHtmlSanitizer::clean(html);
    }
    if (NyHtmlSanitizer::clean(once) != once)
        NyFuzz::fail("cleaning a cleaned text changed it");
    return 0;
}
