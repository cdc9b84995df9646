// Other people's texts as they enter and as they are shown: a status read
// as plain text, a cut, an isolation and the breaking of long words, on any
// text. The plain text never grows, a cut is a start of the text without a
// half pair at its end, the isolation is balanced, and the breaks add only
// their marks.
#include "NyFuzzSupport.h"

#include "core/NyRemoteText.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    NyFuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = NyFuzz::text(data, size);
    NyFuzz::TimeBound bound;

    if (NyRemoteText::plainText(input).size() > input.size())
        NyFuzz::fail("a plain text longer than its markup");

    const int limit = int(size % 300);
    const QString cut = NyRemoteText::cut(input, limit);
    if (cut.size() > limit || !input.startsWith(cut))
        NyFuzz::fail("a cut that is no bounded start of the text");
    if (!cut.isEmpty() && cut.back().isHighSurrogate() && input.size() > cut.size()
        && input.at(cut.size()).isLowSurrogate())
        NyFuzz::fail("a surrogate pair cut in two");

    const QString isolated = NyRemoteText::isolate(input);
    int open = 0;
    for (const QChar c : isolated) {
        if (c.unicode() >= 0x2066 && c.unicode() <= 0x2068)
            ++open;
        else if (c.unicode() == 0x2069 && --open < 0)
            NyFuzz::fail("an isolation closed before its end");
        else if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(QChar::ParagraphSeparator))
            NyFuzz::fail("a paragraph end inside an isolation");
    }
    if (open != 0)
        NyFuzz::fail("an isolation left open");

    for (const QString& broken : { NyRemoteText::breakHtml(input), NyRemoteText::breakPlain(input) })
        if (NyRemoteText::withoutBreaks(broken) != NyRemoteText::withoutBreaks(input))
            NyFuzz::fail("breaking words changed more than its marks");
    return 0;
}
