// The message sanitiser on any text another person may send: no crash, no
// sanitizer report, no input over 100 ms, cleaning what was cleaned changes
// nothing (what passed once passes as it is), and a reader of the cleaned
// text asks for no resource but a smiley picture: no other picture, style
// sheet or background survives, however it was spelt.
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
    NySafeHtml once;
    {
        NyFuzz::TimeBound bound;
        once = NyHtmlSanitizer::clean(html);
    }
    if (NyHtmlSanitizer::clean(once.html()) != once)
        NyFuzz::fail("cleaning a cleaned text changed it");
    NyFuzz::checkNamesOnlySmileys(once.html());
    return 0;
}
