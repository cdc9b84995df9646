#include "core/NyRemoteText.h"

#include "core/NyHtmlParser.h"

#include <QStringView>

#include <array>

namespace {

const QChar firstStrongIsolate(0x2068);
const QChar popDirectionalIsolate(0x2069);

bool isHtmlSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Ends a paragraph for the Unicode direction rules.
bool isParagraphEnd(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar(0x1c) || c == QChar(0x1d) || c == QChar(0x1e)
        || c == QChar(0x85) || c == QChar(QChar::ParagraphSeparator);
}

// The character reference that starts at text[at] == '&' as a reader takes
// it ("&name;" or "&#number;" within a few characters): its character and
// its length, or a length of 0 when none starts there.
struct Reference {
    char32_t code = 0;
    qsizetype length = 0;
};

Reference readReference(const QString& text, qsizetype at)
{
    static const struct {
        const char* name;
        char32_t code;
    } named[] = { { "amp", U'&' }, { "lt", U'<' }, { "gt", U'>' }, { "quot", U'"' }, { "apos", U'\'' },
                  { "nbsp", 0xa0 } };
    qsizetype semi = -1;
    for (qsizetype j = at + 1; j < text.size() && j - at <= 12; ++j) {
        const QChar c = text.at(j);
        if (c == u';') {
            semi = j;
            break;
        }
        if (isHtmlSpace(c) || c == u'&' || c == u'<')
            break;
    }
    if (semi < 0)
        return {};
    const QStringView name = QStringView(text).mid(at + 1, semi - at - 1);
    if (name.startsWith(u'#')) {
        bool ok = false;
        const bool hex = name.size() > 1 && (name.at(1) == u'x' || name.at(1) == u'X');
        const uint code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        // No NUL and no lone surrogate halves: what could not be a character
        // stays as it was written.
        if (!ok || code == 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return {};
        return { char32_t(code), semi - at + 1 };
    }
    for (const auto& entry : named)
        if (name == QLatin1String(entry.name))
            return { entry.code, semi - at + 1 };
    return {};
}

// The name of the tag that starts at text[at] == '<' and where the tag ends
// (its ">", or the end of the text when it never closes), or an empty name
// and -1 when the "<" starts no tag and is only a character.
struct TagSpan {
    QStringView name;
    bool end = false;
    qsizetype close = -1;

    bool is(const char* other) const { return name.compare(QLatin1String(other), Qt::CaseInsensitive) == 0; }
};

TagSpan readTag(const QString& text, qsizetype at)
{
    TagSpan tag;
    const qsizetype size = text.size();
    qsizetype i = at + 1;
    if (i < size && text.at(i) == u'/') {
        tag.end = true;
        ++i;
    }
    if (i >= size || !(isAsciiLetter(text.at(i)) || text.at(i) == u'!' || text.at(i) == u'?'))
        return tag;
    const qsizetype nameStart = i;
    while (i < size && (isAsciiLetter(text.at(i)) || (text.at(i) >= u'0' && text.at(i) <= u'9')))
        ++i;
    tag.name = QStringView(text).mid(nameStart, i - nameStart);
    // Quotes hold a ">" that does not end the tag; an unclosed tag runs to
    // the end of the text.
    const qsizetype end = NyHtmlParser::tagEnd(text, i - 1);
    tag.close = end < 0 ? size : end - 1;
    return tag;
}

bool isLineTag(const TagSpan& tag)
{
    static const char* const names[] = { "br", "p", "div", "li", "tr", "h1", "h2", "h3", "h4", "h5", "h6" };
    for (const char* line : names)
        if (tag.is(line))
            return true;
    return false;
}

bool isHiddenTag(const TagSpan& tag)
{
    return tag.is("style") || tag.is("script") || tag.is("head") || tag.is("title");
}

// Where reading goes on after a whole tag: past the end tag of an element
// whose contents are never shown, else right after the tag.
qsizetype afterTag(const QString& text, const TagSpan& tag)
{
    const qsizetype after = tag.close + 1;
    if (tag.end || !isHiddenTag(tag) || after > text.size() || text.at(tag.close - 1) == u'/')
        return after;
    const qsizetype found = text.indexOf(QLatin1String("</") + tag.name.toString(), after, Qt::CaseInsensitive);
    return found < 0 ? text.size() : readTag(text, found).close + 1;
}

// Spaces where a line may end; the no-break ones hold words together.
bool endsWord(char32_t code)
{
    if (code == 0x200b)
        return true;
    if (code == 0xa0 || code == 0x2007 || code == 0x202f)
        return false;
    return QChar::isSpace(code);
}

QString breakWords(const QString& text, bool html)
{
    const QChar joiner(0x200D);
    const qsizetype size = text.size();
    // The text is copied only once a word proves long, up to each mark.
    QString out;
    qsizetype copied = 0;
    const auto markAt = [&](qsizetype place) {
        if (out.isNull())
            out.reserve(size + size / NyRemoteText::breakChunk + 1);
        out += QStringView(text).mid(copied, place - copied);
        out += NyRemoteText::breakMark;
        copied = place;
    };
    // The places of the marks that the word being read gets if it proves
    // longer than longestWord: only so many come before it does.
    std::array<qsizetype, NyRemoteText::longestWord / NyRemoteText::breakChunk + 2> pending {};
    std::size_t pendingCount = 0;
    int length = 0;
    int sinceMark = 0;
    QChar previous;
    qsizetype at = 0;
    while (at < size) {
        const QChar c = text.at(at);
        if (html && c == u'<') {
            const TagSpan tag = readTag(text, at);
            if (tag.close >= 0) {
                at = afterTag(text, tag);
                continue;
            }
        }
        qsizetype next = at + 1;
        char32_t code = c.unicode();
        if (html && c == u'&') {
            const Reference reference = readReference(text, at);
            if (reference.length > 0) {
                next = at + reference.length;
                code = reference.code;
            }
        } else if (c.isHighSurrogate() && next < size && text.at(next).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text.at(next));
            ++next;
        }
        if (endsWord(code)) {
            length = 0;
            sinceMark = 0;
            pendingCount = 0;
        } else {
            if (sinceMark >= NyRemoteText::breakChunk && !QChar::isMark(code) && c != joiner && previous != joiner) {
                if (length > NyRemoteText::longestWord)
                    markAt(at);
                else if (pendingCount < pending.size())
                    pending[pendingCount++] = at;
                sinceMark = 0;
            }
            ++length;
            ++sinceMark;
            if (length == NyRemoteText::longestWord + 1) {
                for (std::size_t i = 0; i < pendingCount; ++i)
                    markAt(pending[i]);
                pendingCount = 0;
            }
        }
        previous = c;
        at = next;
    }
    if (out.isNull())
        return text;
    out += QStringView(text).mid(copied);
    return out;
}

}

QString NyRemoteText::cut(const QString& text, int limit)
{
    if (limit < 0 || text.size() <= limit)
        return text;
    qsizetype end = limit;
    if (end > 0 && text.at(end - 1).isHighSurrogate() && text.at(end).isLowSurrogate())
        --end;
    return text.left(end);
}

QString NyRemoteText::plainText(const QString& html)
{
    QString out;
    out.reserve(html.size());
    // A space waits until a character follows it on the same line.
    bool space = false;
    bool lineStart = true;
    const auto add = [&out, &space, &lineStart](char32_t code) {
        if (space && !lineStart)
            out += u' ';
        space = false;
        lineStart = false;
        if (QChar::requiresSurrogates(code)) {
            out += QChar(QChar::highSurrogate(code));
            out += QChar(QChar::lowSurrogate(code));
        } else {
            out += QChar(char16_t(code));
        }
    };
    const qsizetype size = html.size();
    qsizetype at = 0;
    while (at < size) {
        const QChar c = html.at(at);
        if (c == u'<') {
            const TagSpan tag = readTag(html, at);
            if (tag.close >= 0) {
                if (isLineTag(tag)) {
                    space = false;
                    if (!lineStart) {
                        out += u'\n';
                        lineStart = true;
                    }
                }
                at = afterTag(html, tag);
                continue;
            }
        } else if (c == u'&') {
            const Reference reference = readReference(html, at);
            if (reference.length > 0) {
                // A no-break space reads as a space, as in a document's plain text.
                add(reference.code == 0xa0 ? U' ' : reference.code);
                at += reference.length;
                continue;
            }
        } else if (isHtmlSpace(c)) {
            space = true;
            ++at;
            continue;
        }
        add(c == QChar(QChar::Nbsp) ? U' ' : char32_t(c.unicode()));
        ++at;
    }
    while (out.endsWith(u'\n') || out.endsWith(u' '))
        out.chop(1);
    return out;
}

QString NyRemoteText::isolate(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += firstStrongIsolate;
    int open = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x2066 && u <= 0x2068) {
            ++open;
        } else if (c == popDirectionalIsolate) {
            if (open == 0)
                continue;
            --open;
        } else if (isParagraphEnd(c)) {
            out += u' ';
            continue;
        }
        out += c;
    }
    for (; open > 0; --open)
        out += popDirectionalIsolate;
    out += popDirectionalIsolate;
    return out;
}

QString NyRemoteText::elide(const QString& text, const QFontMetrics& metrics, int width)
{
    const QChar ellipsis(0x2026);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, width);
    if (shown == text || !shown.endsWith(ellipsis))
        return shown;
    return isolate(shown.chopped(1)) + ellipsis;
}

QString NyRemoteText::breakHtml(const QString& html)
{
    return breakWords(html, true);
}

QString NyRemoteText::breakPlain(const QString& text)
{
    return breakWords(text, false);
}

QString NyRemoteText::withoutBreaks(const QString& text)
{
    if (!text.contains(breakMark))
        return text;
    QString out = text;
    out.remove(breakMark);
    return out;
}
