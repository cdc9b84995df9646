// The message HTML functions on any text: the first line is the key looked
// for, the rest the HTML. Positions stay inside the text, the functions that
// wrap a text keep all of it, an action loses only its command, and a
// shortened text is a start of it.
#include "NyFuzzSupport.h"

#include "core/NyHtmlParser.h"

#include <QColor>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    NyFuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = NyFuzz::text(data, size);
    const qsizetype line = input.indexOf(QLatin1Char('\n'));
    const QString key = line < 0 ? QString() : input.left(line);
    const QString html = line < 0 ? input : input.mid(line + 1);

    NyFuzz::TimeBound bound;
    const int start = NyHtmlParser::bodyStart(html);
    const int end = NyHtmlParser::bodyEnd(html);
    if (start < 0 || start > html.size() || end < 0 || end > html.size())
        NyFuzz::fail("a body position outside the text");
    if (!key.isEmpty()) {
        NyHtmlParser::getStyleValue(html, key);
        NyHtmlParser::getQuotedValue(html, key);
        const QColor colour = NyHtmlParser::getColor(html, key);
        if (colour.alpha() != 0 && colour.alpha() != 255)
            NyFuzz::fail("a colour neither found nor missing");
    }
    NyHtmlParser::removeLineBreaks(html);
    NyHtmlParser* parser = NyHtmlParser::instance();
    parser->makeLink(key, html);
    parser->makeMailLink(key);
    const bool me = parser->isMeAction(html);
    const QString action = parser->formatMeAction(html, QColor(0x64, 0x64, 0x64));
    if (!me && action != html)
        NyFuzz::fail("a text without an action was changed");
    // The command's three characters stand in order in the text, outside
    // tags, each a character or one reference.
    const QVector<QPair<qsizetype, qsizetype>> command = NyHtmlParser::meCommand(html);
    if (command.isEmpty() == me)
        NyFuzz::fail("an action without its command, or a command without an action");
    qsizetype after = 0;
    qsizetype written = 0;
    for (const auto& [from, to] : command) {
        if (from < after || to <= from || to > html.size() || html.at(from) == QLatin1Char('<'))
            NyFuzz::fail("a command character outside the text or inside a tag");
        after = to;
        written += to - from;
    }
    if (me && parser->formatMeAction(html, QColor()).size() < html.size() - written)
        NyFuzz::fail("an action lost more than its command");
    const QString coloured = NyHtmlParser::colorize(html, QColor(0x12, 0x34, 0x56));
    if (coloured.size() < html.size())
        NyFuzz::fail("colouring lost text");
    // Cut to a few hundred characters: a start of the text, bounded, and
    // never a lone half of a surrogate pair at the cut.
    const int limit = 1 + int(size % 500);
    const QString shortened = NyHtmlParser::shorten(html, limit);
    if (shortened != html) {
        if (shortened.size() > qsizetype(limit) * 16 + 1 || !html.startsWith(shortened.chopped(1)))
            NyFuzz::fail("a shortened text that is no bounded start of the text");
        const QString kept = shortened.chopped(1);
        if (!kept.isEmpty() && kept.back().isHighSurrogate() && html.at(kept.size()).isLowSurrogate())
            NyFuzz::fail("a surrogate pair cut in two");
    }
    return 0;
}
