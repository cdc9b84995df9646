#include "core/NyHtmlSanitizer.h"

#include <QColor>
#include <QRegularExpression>
#include <QVarLengthArray>
#include <QVector>

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Names and written forms point into the text being cleaned or at the
// lower-case literals below: reading a tag copies no text but kept values.
struct Attribute {
    QLatin1String name; // lower case
    QStringView written; // as written
    QString value;   // references resolved
    bool decoded = false;    // the value was written with references
    bool unresolved = false; // a reference we cannot read the way the reader does
};

struct Tag {
    QLatin1String name; // lower case, only for a tag kept or dropped whole
    bool droppedWhole = false; // its content goes with it
    QStringView written;
    bool end = false;
    bool selfClosing = false;
    // Written in the plain form that every HTML reader takes the same way:
    // only name="value" or name='value' pairs. Only such a tag may be copied
    // verbatim; any other is written anew from what was understood.
    bool plain = true;
    // Kept tags carry one or two attributes: no allocation for them.
    QVarLengthArray<Attribute, 2> attributes;
    qsizetype length = 0;
};

// Character classes by table: they are asked for every character of a tag.
enum CharClass : unsigned char { Space = 1, NameStart = 2, NameChar = 4 };

constexpr std::array<unsigned char, 128> charClasses()
{
    std::array<unsigned char, 128> classes {};
    for (char c : { ' ', '\t', '\n', '\r', '\f' })
        classes[size_t(c)] = Space;
    for (int c = 'a'; c <= 'z'; ++c)
        classes[size_t(c)] = classes[size_t(c - 'a' + 'A')] = NameStart | NameChar;
    for (int c = '0'; c <= '9'; ++c)
        classes[size_t(c)] = NameChar;
    for (char c : { '-', ':', '_' })
        classes[size_t(c)] = NameChar;
    return classes;
}

constexpr std::array<unsigned char, 128> classes = charClasses();

bool is(QChar c, CharClass charClass)
{
    const char16_t u = c.unicode();
    return u < 128 && (classes[u] & charClass);
}

bool isSpace(QChar c)
{
    return is(c, Space);
}

bool isNameStart(QChar c)
{
    return is(c, NameStart);
}

bool isNameChar(QChar c)
{
    return is(c, NameChar);
}

// Character references as the rich-text reader resolves them. A named one we
// do not know stays as it is written and is reported: the reader might know
// it, so such a value is never copied as written but always written anew,
// escaped, and then reads back as exactly the text that was checked.
QString decodeEntities(const QString& text, bool* unknown)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('&')) {
            out += c;
            continue;
        }
        // The rich-text reader takes "&...;" without white space and within a
        // few characters as a reference; any other "&" is a plain character.
        qsizetype semi = -1;
        for (qsizetype j = i + 1; j < text.size() && j - i <= 12; ++j) {
            if (isSpace(text.at(j)) || text.at(j) == QLatin1Char('&'))
                break;
            if (text.at(j) == QLatin1Char(';')) {
                semi = j;
                break;
            }
        }
        if (semi < 0) {
            out += c;
            continue;
        }
        const QString entity = text.mid(i + 1, semi - i - 1);
        bool ok = false;
        uint code = 0;
        if (entity.startsWith(QLatin1String("#x")) || entity.startsWith(QLatin1String("#X")))
            code = entity.mid(2).toUInt(&ok, 16);
        else if (entity.startsWith(QLatin1Char('#')))
            code = entity.mid(1).toUInt(&ok, 10);
        else if (entity == QLatin1String("amp"))
            code = '&', ok = true;
        else if (entity == QLatin1String("lt"))
            code = '<', ok = true;
        else if (entity == QLatin1String("gt"))
            code = '>', ok = true;
        else if (entity == QLatin1String("quot"))
            code = '"', ok = true;
        else if (entity == QLatin1String("apos"))
            code = '\'', ok = true;
        else if (entity == QLatin1String("nbsp"))
            code = 0xa0, ok = true;
        if (!ok || code == 0 || code > 0x10ffff) {
            *unknown = true;
            out += c;
            continue;
        }
        out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        i = semi;
    }
    return out;
}

// Whether a name as written is the lower-case ASCII name given, whatever
// the case of its letters.
bool isProperty(QStringView written, QLatin1String name)
{
    if (written.size() != name.size())
        return false;
    for (qsizetype i = 0; i < written.size(); ++i) {
        const char16_t c = written.at(i).unicode();
        const char16_t lower = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
        if (lower != char16_t(uchar(name.at(i).toLatin1())))
            return false;
    }
    return true;
}

// The lower-case name of a tag as written, when it is one we keep or one
// whose content goes with it (it is then "dropped"), else an empty name.
// Looked up by length: it runs for every tag of a message.
QLatin1String knownTagName(QStringView written, bool* dropped)
{
    static const QLatin1String kept[] = { QLatin1String("b"), QLatin1String("i"), QLatin1String("u"),
                                          QLatin1String("a"), QLatin1String("br"), QLatin1String("img"),
                                          QLatin1String("span"), QLatin1String("font") };
    // Elements whose content is no text to show: it goes with the tags.
    static const QLatin1String droppedWhole[] = {
        QLatin1String("svg"),    QLatin1String("xmp"),      QLatin1String("head"),     QLatin1String("math"),
        QLatin1String("style"),  QLatin1String("title"),    QLatin1String("script"),   QLatin1String("iframe"),
        QLatin1String("object"), QLatin1String("select"),   QLatin1String("applet"),   QLatin1String("noembed"),
        QLatin1String("textarea"), QLatin1String("noscript"), QLatin1String("template")
    };
    *dropped = false;
    const qsizetype size = written.size();
    if (size > 8)
        return QLatin1String();
    for (QLatin1String name : kept)
        if (name.size() == size && isProperty(written, name))
            return name;
    if (size < 3)
        return QLatin1String();
    for (QLatin1String name : droppedWhole)
        if (name.size() == size && isProperty(written, name)) {
            *dropped = true;
            return name;
        }
    return QLatin1String();
}

// The attributes a kept tag may keep, by their lower-case name; any other
// goes and has an empty name.
QLatin1String keptAttribute(QLatin1String tag, QStringView attribute)
{
    // Compared the way a Unicode reader does: a letter that folds to an ASCII
    // one makes the name too.
    const auto is = [attribute](QLatin1String name) { return attribute.compare(name, Qt::CaseInsensitive) == 0; };
    if (tag == QLatin1String("span") && is(QLatin1String("style")))
        return QLatin1String("style");
    if (tag == QLatin1String("font")) {
        for (QLatin1String name : { QLatin1String("color"), QLatin1String("face"), QLatin1String("size") })
            if (is(name))
                return name;
    }
    if (tag == QLatin1String("a") && is(QLatin1String("href")))
        return QLatin1String("href");
    if (tag == QLatin1String("img") && is(QLatin1String("src")))
        return QLatin1String("src");
    return QLatin1String();
}

enum class TagRead {
    Tag,      // a whole tag
    NoTag,    // no tag starts here: the "<" is only text
    Unclosed, // a tag starts here but runs to the end of the text
};

// Reads the tag that starts at s[at] == '<'. "lastClose" is the place of the
// text's last ">", or -1: a tag that would end past it runs to the end.
TagRead readTag(const QString& s, qsizetype at, qsizetype lastClose, Tag& tag)
{
    qsizetype i = at + 1;
    const qsizetype n = s.size();
    if (i < n && s.at(i) == QLatin1Char('/')) {
        tag.end = true;
        ++i;
    }
    if (i >= n || !isNameStart(s.at(i)))
        return TagRead::NoTag;
    const qsizetype nameStart = i;
    while (i < n && isNameChar(s.at(i)))
        ++i;
    tag.written = QStringView(s).mid(nameStart, i - nameStart);
    tag.name = knownTagName(tag.written, &tag.droppedWhole);
    if (i < n && !isSpace(s.at(i)) && s.at(i) != QLatin1Char('/') && s.at(i) != QLatin1Char('>'))
        return TagRead::NoTag;
    // Only a ">" ends a tag: without one ahead, its attributes need no reading.
    if (lastClose < i)
        return TagRead::Unclosed;

    while (i < n) {
        const QChar c = s.at(i);
        if (isSpace(c)) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('>')) {
            tag.length = i + 1 - at;
            return TagRead::Tag;
        }
        if (c == QLatin1Char('/')) {
            ++i;
            if (i < n && s.at(i) == QLatin1Char('>'))
                tag.selfClosing = true;
            else
                tag.plain = false;
            continue;
        }
        // An attribute name.
        const qsizetype attributeStart = i;
        while (i < n && !isSpace(s.at(i)) && s.at(i) != QLatin1Char('=') && s.at(i) != QLatin1Char('>')
               && s.at(i) != QLatin1Char('/'))
            ++i;
        // An attribute that cannot stay makes the tag be written anew
        // without it: what it holds is not needed, only where it ends.
        Attribute attribute;
        attribute.written = QStringView(s).mid(attributeStart, i - attributeStart);
        const QLatin1String keptAs = tag.name.isEmpty() ? QLatin1String() : keptAttribute(tag.name, attribute.written);
        const bool kept = !keptAs.isEmpty();
        // A name that is a kept one only by Unicode case folding ("ſtyle")
        // stays in the reading but keeps no value: it has no name of ours.
        if (kept && isProperty(attribute.written, keptAs))
            attribute.name = keptAs;
        if (kept) {
            for (QChar a : attribute.written)
                if (!isNameChar(a))
                    tag.plain = false;
        } else {
            tag.plain = false;
        }
        if (tag.end)
            tag.plain = false;
        qsizetype j = i;
        while (j < n && isSpace(s.at(j)))
            ++j;
        if (j >= n || s.at(j) != QLatin1Char('=')) {
            // An attribute without a value.
            tag.plain = false;
            if (kept)
                tag.attributes.append(attribute);
            continue;
        }
        i = j + 1;
        while (i < n && isSpace(s.at(i)))
            ++i;
        if (i >= n)
            return TagRead::Unclosed;
        QStringView raw;
        const QChar quote = s.at(i);
        if (quote == QLatin1Char('"') || quote == QLatin1Char('\'')) {
            const qsizetype close = s.indexOf(quote, i + 1);
            if (close < 0)
                return TagRead::Unclosed;
            raw = QStringView(s).mid(i + 1, close - i - 1);
            // In single quotes the rich-text reader takes "\\'" as a quote
            // that does not end the value: it would read on where we stop.
            if (quote == QLatin1Char('\'') && raw.contains(QLatin1Char('\\')))
                tag.plain = false;
            i = close + 1;
            if (i < n && !isSpace(s.at(i)) && s.at(i) != QLatin1Char('>') && s.at(i) != QLatin1Char('/'))
                tag.plain = false;
        } else {
            const qsizetype valueStart = i;
            while (i < n && !isSpace(s.at(i)) && s.at(i) != QLatin1Char('>'))
                ++i;
            raw = QStringView(s).mid(valueStart, i - valueStart);
            tag.plain = false;
        }
        if (!kept)
            continue;
        // The value is read where it stands, copied only when references
        // are resolved: the text outlives the reading of the tag.
        attribute.value = decodeEntities(QString::fromRawData(raw.data(), raw.size()), &attribute.unresolved);
        attribute.decoded = attribute.value != raw || attribute.unresolved;
        if (attribute.decoded)
            tag.plain = false;
        tag.attributes.append(attribute);
    }
    return TagRead::Unclosed;
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool isSafeColour(QStringView value)
{
    // The form every message of the program carries, checked without the
    // expression: a style is read for each span of a message.
    if (value.size() == 7 && value.at(0) == u'#' && std::all_of(value.begin() + 1, value.end(), isHexDigit))
        return true;
    if (!value.isEmpty() && value.size() <= 30 && std::all_of(value.begin(), value.end(), [](QChar c) {
            return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        }))
        return true;
    static const QRegularExpression colour(QStringLiteral(
        "^(#([0-9a-fA-F]{3}|[0-9a-fA-F]{6}|[0-9a-fA-F]{8})|rgba?\\(\\s*[0-9.%]+(\\s*,\\s*[0-9.%]+){2,3}\\s*\\)|[a-zA-Z]{1,30})$"));
    return colour.match(value).hasMatch();
}

bool isSafeFamily(QStringView value)
{
    static const QRegularExpression family(QStringLiteral("^[A-Za-z0-9 _,.'\"-]{1,100}$"));
    return family.match(value).hasMatch();
}

// A font size another client may ask for: keywords, or a number kept within
// what a chat line can hold. Outsized values are brought into range, so the
// text still shows, at a sane size. Returns false for anything else.
bool fitFontSize(const QString& value, QString* fitted)
{
    static const QStringList keywords = { QStringLiteral("xx-small"), QStringLiteral("x-small"),
                                          QStringLiteral("small"),    QStringLiteral("medium"),
                                          QStringLiteral("large"),    QStringLiteral("x-large"),
                                          QStringLiteral("xx-large"), QStringLiteral("smaller"),
                                          QStringLiteral("larger") };
    if (keywords.contains(value.toLower())) {
        *fitted = value;
        return true;
    }
    static const QRegularExpression number(QStringLiteral("^([0-9]{1,9}(\\.[0-9]{1,4})?)\\s*(pt|px|em|%)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = number.match(value);
    if (!match.hasMatch())
        return false;
    const double size = match.captured(1).toDouble();
    const QString unit = match.captured(3).toLower();
    double low = 8, high = 32; // px, also for a bare number
    if (unit == QLatin1String("pt"))
        low = 6, high = 24;
    else if (unit == QLatin1String("em"))
        low = 0.5, high = 2;
    else if (unit == QLatin1String("%"))
        low = 50, high = 200;
    if (size >= low && size <= high) {
        *fitted = value;
        return true;
    }
    *fitted = QString::number(std::clamp(size, low, high)) + (unit.isEmpty() ? QStringLiteral("px") : unit);
    return true;
}

// One declaration of a style, appended to kept when it may stay.
void cleanDeclaration(QStringView declaration, QString& kept, bool* changed)
{
    static const QRegularExpression weight(QStringLiteral("^(normal|bold|bolder|lighter|[1-9]00)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression fontStyle(QStringLiteral("^(normal|italic|oblique)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression decoration(QStringLiteral("^((none|underline|overline|line-through)\\s*){1,3}$"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QLatin1String colours[] = { QLatin1String("color"), QLatin1String("background"),
                                             QLatin1String("background-color"), QLatin1String("bubble-color"),
                                             QLatin1String("bubble-textcolor") };
    const qsizetype colon = declaration.indexOf(u':');
    if (colon < 0) {
        if (!declaration.trimmed().isEmpty())
            *changed = true;
        return;
    }
    const QStringView name = declaration.left(colon).trimmed();
    const QStringView value = declaration.mid(colon + 1).trimmed();
    QString fitted;
    bool ok = false;
    if (std::any_of(std::begin(colours), std::end(colours), [name](QLatin1String c) { return isProperty(name, c); }))
        ok = isSafeColour(value);
    else if (isProperty(name, QLatin1String("font-family")))
        ok = isSafeFamily(value);
    else if (isProperty(name, QLatin1String("font-size")))
        ok = fitFontSize(value.toString(), &fitted);
    else if (isProperty(name, QLatin1String("font-weight")))
        ok = weight.match(value).hasMatch();
    else if (isProperty(name, QLatin1String("font-style")))
        ok = fontStyle.match(value).hasMatch();
    else if (isProperty(name, QLatin1String("text-decoration")))
        ok = decoration.match(value).hasMatch();
    if (!ok) {
        *changed = true;
        return;
    }
    if (!fitted.isNull() && fitted != value)
        *changed = true;
    if (!kept.isEmpty())
        kept += u' ';
    kept += name;
    kept += QLatin1String(": ");
    if (fitted.isNull())
        kept += value;
    else
        kept += fitted;
    kept += u';';
}

// The declarations of a style attribute that may stay, each possibly
// brought into range. "changed" tells whether anything was left out or fitted.
// Read in place: a message carries a style on each of its spans.
QString cleanStyle(const QString& style, bool* changed)
{
    QString kept;
    kept.reserve(style.size() + 8);
    // Declarations end at ";" outside quotes and brackets.
    QChar quote;
    int depth = 0;
    qsizetype start = 0;
    const QStringView all(style);
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QChar c = all.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            depth = std::max(0, depth - 1);
        } else if (c == u';' && depth == 0) {
            cleanDeclaration(all.mid(start, i - start), kept, changed);
            start = i + 1;
        }
    }
    cleanDeclaration(all.mid(start), kept, changed);
    return kept;
}

// The size attribute of a font tag: 1 to 7, or a step from the normal size.
QString fitFontTagSize(const QString& value)
{
    static const QRegularExpression size(QStringLiteral("^([+-]?)([0-9]{1,9})$"));
    const QRegularExpressionMatch match = size.match(value.trimmed());
    if (!match.hasMatch())
        return QString();
    const QString sign = match.captured(1);
    const int n = int(std::min<qint64>(match.captured(2).toLongLong(), 100));
    if (sign == QLatin1String("+"))
        return QLatin1Char('+') + QString::number(std::min(n, 4));
    if (sign == QLatin1String("-"))
        return QLatin1Char('-') + QString::number(std::min(n, 2));
    return QString::number(std::clamp(n, 1, 7));
}

// A value written anew: in double quotes, where the rich-text reader resolves
// references (it does not in single quotes), so "&amp;" reads back as "&"
// and the reader gets exactly the value that was checked.
void appendQuoted(QString& out, const QString& value)
{
    out += u'"';
    for (const QChar c : value) {
        if (c == u'<')
            out += QLatin1String("&lt;");
        else if (c == u'>')
            out += QLatin1String("&gt;");
        else if (c == u'&')
            out += QLatin1String("&amp;");
        else if (c == u'"')
            out += QLatin1String("&quot;");
        else
            out += c;
    }
    out += u'"';
}

// The tag as it may be shown, added to out, or nothing when it goes.
void cleanTag(const QString& s, qsizetype at, const Tag& tag, QString& out)
{
    if (tag.name.isEmpty() || tag.droppedWhole)
        return;
    if (tag.end) {
        if (tag.name == QLatin1String("br") || tag.name == QLatin1String("img"))
            return;
        out += QLatin1String("</");
        out += tag.name;
        out += u'>';
        return;
    }
    bool changed = !tag.plain;
    // The values that stay; written out only when the tag is written anew.
    QVarLengthArray<std::pair<const Attribute*, QString>, 4> kept;
    for (const Attribute& attribute : tag.attributes) {
        QString value;
        if (tag.name == QLatin1String("span") && attribute.name == QLatin1String("style")) {
            value = cleanStyle(attribute.value, &changed);
        } else if (tag.name == QLatin1String("font") && attribute.name == QLatin1String("color")) {
            // The reader takes a font tag's colour only by a name it knows
            // and warns of any other, as it does not of a style's.
            if (isSafeColour(attribute.value) && QColor::isValidColorName(attribute.value))
                value = attribute.value;
        } else if (tag.name == QLatin1String("font") && attribute.name == QLatin1String("face")) {
            if (isSafeFamily(attribute.value))
                value = attribute.value;
        } else if (tag.name == QLatin1String("font") && attribute.name == QLatin1String("size")) {
            value = fitFontTagSize(attribute.value);
            if (value != attribute.value)
                changed = true;
        } else if (tag.name == QLatin1String("a") && attribute.name == QLatin1String("href")) {
            if (NyHtmlSanitizer::isSafeLink(attribute.value))
                value = attribute.value;
        } else if (tag.name == QLatin1String("img") && attribute.name == QLatin1String("src")) {
            if (NyHtmlSanitizer::isOwnPicture(attribute.value))
                value = attribute.value;
        }
        if (value.isEmpty()) {
            changed = true;
            continue;
        }
        kept.append({ &attribute, value });
    }
    if (tag.name == QLatin1String("img")) {
        // A picture that is not ours is not shown at all.
        if (kept.size() != 1 || !kept.first().first->written.startsWith(QLatin1String("src"), Qt::CaseInsensitive))
            return;
    }
    if (!changed) {
        out += QStringView(s).mid(at, tag.length);
        return;
    }
    out += u'<';
    out += tag.written;
    for (const auto& [attribute, value] : kept) {
        out += u' ';
        out += attribute->written;
        out += u'=';
        appendQuoted(out, value);
    }
    if (tag.name == QLatin1String("br") || tag.name == QLatin1String("img"))
        out += QLatin1String(" /");
    out += u'>';
}

}

bool NyHtmlSanitizer::isSafeLink(const QString& target)
{
    for (QChar c : target)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    const QString link = target.trimmed();
    const qsizetype colon = link.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    const QString scheme = link.left(colon);
    if (!isNameStart(scheme.at(0)))
        return false;
    for (QChar c : scheme)
        if (!isNameChar(c) && c != QLatin1Char('+') && c != QLatin1Char('.'))
            return false;
    static const QStringList allowed = { QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
                                         QStringLiteral("xmpp") };
    return allowed.contains(scheme, Qt::CaseInsensitive);
}

bool NyHtmlSanitizer::isOwnPicture(const QString& source)
{
    // Only the smileys: profile photos and temporary pictures are not for
    // another person to show.
    static const QRegularExpression path(QStringLiteral("^nyData/nySmileys/[A-Za-z0-9_.-]+$"));
    return path.match(source).hasMatch() && !source.contains(QLatin1String(".."));
}

NySafeHtml NyHtmlSanitizer::escape(const QString& text)
{
    return NySafeHtml(text.toHtmlEscaped());
}

NySafeHtml NyHtmlSanitizer::clean(const QString& html)
{
    QString out;
    out.reserve(html.size());
    const qsizetype n = html.size();
    qsizetype i = 0;
    bool tagsEnded = false;
    const qsizetype lastClose = html.lastIndexOf(QLatin1Char('>'));
    // The next place of each character that ends plain text, looked for
    // again only once passed: each is searched over the text once in all.
    qsizetype nextOpen = -1, nextClose = -1, nextNull = -1;
    const auto next = [&html, n](QChar c, qsizetype& place, qsizetype from) {
        if (place < from) {
            place = html.indexOf(c, from);
            if (place < 0)
                place = n;
        }
        return place;
    };
    while (i < n) {
        // Plain text goes over as it is, in one piece.
        const qsizetype plain = std::min(std::min(next(QLatin1Char('<'), nextOpen, i), next(QLatin1Char('>'), nextClose, i)),
                                         next(QChar(0), nextNull, i));
        if (plain > i) {
            out += QStringView(html).mid(i, plain - i);
            i = plain;
            continue;
        }
        const QChar c = html.at(i);
        if (c == QLatin1Char('>')) {
            out += QLatin1String("&gt;");
            ++i;
            continue;
        }
        if (c.unicode() == 0) {
            ++i;
            continue;
        }
        if (c != QLatin1Char('<')) {
            out += c;
            ++i;
            continue;
        }
        if (QStringView(html).mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
            i = end < 0 ? n : end + 3;
            continue;
        }
        if (i + 1 < n && (html.at(i + 1) == QLatin1Char('!') || html.at(i + 1) == QLatin1Char('?'))) {
            const qsizetype end = html.indexOf(QLatin1Char('>'), i + 2);
            i = end < 0 ? n : end + 1;
            continue;
        }
        Tag tag;
        const TagRead read = tagsEnded ? TagRead::Unclosed : readTag(html, i, lastClose, tag);
        if (read != TagRead::Tag) {
            // A tag that runs to the end of the text (no ">" closes it, or a
            // quote is never closed) takes the rest of the text with it, as
            // a reader would. That rest is shown as text instead, and no "<"
            // in it is read as a tag again: otherwise every one of them would
            // be read to the end once more, and a text full of unclosed tags
            // would take quadratic time.
            if (read == TagRead::Unclosed)
                tagsEnded = true;
            out += QLatin1String("&lt;");
            ++i;
            continue;
        }
        const qsizetype after = i + tag.length;
        if (!tag.end && !tag.selfClosing && tag.droppedWhole) {
            // Skip to the end of the element, or of the text when it is not closed.
            qsizetype close = after;
            const QString endTag = QLatin1String("</") + tag.name;
            while (true) {
                close = html.indexOf(endTag, close, Qt::CaseInsensitive);
                if (close < 0)
                    break;
                const qsizetype next = close + endTag.size();
                if (next >= n || !isNameChar(html.at(next)))
                    break;
                close = next;
            }
            if (close < 0) {
                i = n;
            } else {
                const qsizetype end = html.indexOf(QLatin1Char('>'), close);
                i = end < 0 ? n : end + 1;
            }
            continue;
        }
        cleanTag(html, i, tag, out);
        i = after;
    }
    return NySafeHtml(out);
}
