#include "core/NyHtmlParser.h"

#include <algorithm>

int NyHtmlParser::bodyStart(const QString& html)
{
    const int body = int(html.indexOf(QLatin1String("<body")));
    if (body < 0)
        return 0;
    const int close = int(html.indexOf(QLatin1Char('>'), body));
    return close < 0 ? 0 : close + 1;
}

int NyHtmlParser::bodyEnd(const QString& html)
{
    const int end = int(html.indexOf(QLatin1String("</body")));
    return end < 0 ? int(html.size()) : end;
}

QString NyHtmlParser::getStyleValue(const QString& html, const QString& key)
{
    const qsizetype at = html.indexOf(key);
    if (at < 0)
        return QString();
    qsizetype colon = html.indexOf(QLatin1Char(':'), at);
    if (colon < 0)
        return QString();
    qsizetype start = colon + 1;
    while (start < html.size() && html.at(start) == QLatin1Char(' '))
        ++start;
    const qsizetype end = html.indexOf(QLatin1Char(';'), start);
    return end < 0 ? html.mid(start) : html.mid(start, end - start);
}

QString NyHtmlParser::getQuotedValue(const QString& html, const QString& key)
{
    const qsizetype at = html.indexOf(key);
    if (at < 0)
        return QString();
    const qsizetype quote = html.indexOf(QLatin1Char('"'), at);
    if (quote < 0)
        return QString();
    const qsizetype end = html.indexOf(QLatin1Char('"'), quote + 1);
    return end < 0 ? html.mid(quote + 1) : html.mid(quote + 1, end - quote - 1);
}

QColor NyHtmlParser::getColor(const QString& html, const QString& key)
{
    QColor colour(0, 0, 0, 0);
    const qsizetype at = html.indexOf(key);
    if (at < 0)
        return colour;
    const qsizetype hash = html.indexOf(QLatin1Char('#'), at);
    // Six digits must follow; the last of them may end the text.
    if (hash < 0 || html.size() - hash - 1 < 6)
        return colour;
    // Two hexadecimal digits, or 0: QString::toInt would also take a sign
    // or white space, and "-f" is no colour component.
    auto component = [&](int offset) {
        const QString pair = html.mid(hash + 1 + offset, 2);
        for (QChar c : pair) {
            const char16_t u = c.unicode();
            if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')))
                return 0;
        }
        return pair.toInt(nullptr, 16);
    };
    colour.setRgb(component(0), component(2), component(4), 255);
    return colour;
}

QString NyHtmlParser::removeLineBreaks(const QString& text)
{
    QString result = text;
    for (const char* lineBreak : { "<br>", "<br/>", "<br />" })
        result.replace(QLatin1String(lineBreak), QLatin1String(" "), Qt::CaseInsensitive);
    result.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return result;
}

qsizetype NyHtmlParser::shownEnd(const QString& html, int limit, qsizetype markupLimit)
{
    if (limit < 0 || html.size() <= std::min(qsizetype(limit), markupLimit))
        return html.size();
    const qsizetype size = html.size();
    int shown = 0;
    qsizetype at = 0;
    while (at < size) {
        const QChar c = html.at(at);
        qsizetype next = at + 1;
        bool visible = true;
        if (c == u'<') {
            const qsizetype close = html.indexOf(u'>', at + 1);
            // A tag that never closes ends the text where it begins.
            if (close < 0)
                break;
            next = close + 1;
            visible = false;
        } else if (c == u'&') {
            // An entity is one character, when it is one: up to 10 letters,
            // digits or "#" and then ";".
            qsizetype end = at + 1;
            while (end < size && end - at <= 10 && (html.at(end).isLetterOrNumber() || html.at(end) == u'#'))
                ++end;
            if (end < size && html.at(end) == u';' && end > at + 1)
                next = end + 1;
        } else if (c.isHighSurrogate() && at + 1 < size && html.at(at + 1).isLowSurrogate()) {
            next = at + 2;
        }
        if ((visible && shown == limit) || next > markupLimit)
            break;
        if (visible)
            ++shown;
        at = next;
    }
    return at;
}

QString NyHtmlParser::shorten(const QString& html, int limit)
{
    const qsizetype end = shownEnd(html, limit, qsizetype(limit) * 16);
    if (end >= html.size())
        return html;
    return html.left(end) + QChar(0x2026);
}

QString NyHtmlParser::makeLink(const QString& address, const QString& text)
{
    // The address is written into an attribute: a quote in it must not end it.
    return QLatin1String("<a href=\"") + address.toHtmlEscaped() + QLatin1String("\">")
        + (text.isEmpty() ? address.toHtmlEscaped() : text) + QLatin1String("</a>");
}

QString NyHtmlParser::makeMailLink(const QString& address)
{
    const QString escaped = address.toHtmlEscaped();
    return QLatin1String("<a href=\"mailto:") + escaped + QLatin1String("\">") + escaped + QLatin1String("</a>");
}

namespace {

// The character that the text at html[at] shows, and where that piece of
// text ends: a character, or a character reference read as the one it
// stands for (decimal, hexadecimal, or the non-breaking space). Any other
// reference shows as its "&" here: none of them writes a white space or a
// letter of "/me" as the rich-text reader reads them.
char32_t shownCharacter(const QString& html, qsizetype at, qsizetype* end)
{
    *end = at + 1;
    const QChar c = html.at(at);
    if (c != QLatin1Char('&'))
        return c.unicode();
    qsizetype semi = at + 1;
    while (semi < html.size() && semi - at <= 10 && (html.at(semi).isLetterOrNumber() || html.at(semi) == u'#'))
        ++semi;
    if (semi >= html.size() || html.at(semi) != u';' || semi == at + 1)
        return c.unicode();
    const QStringView name = QStringView(html).mid(at + 1, semi - at - 1);
    bool ok = false;
    uint code = 0;
    if (name.startsWith(QLatin1String("#x")) || name.startsWith(QLatin1String("#X")))
        code = name.mid(2).toUInt(&ok, 16);
    else if (name.startsWith(u'#'))
        code = name.mid(1).toUInt(&ok, 10);
    else if (name == QLatin1String("nbsp"))
        code = 0xa0, ok = true;
    if (!ok || code == 0 || code > 0x10ffff)
        return c.unicode();
    *end = semi + 1;
    return code;
}

bool isBlank(char32_t c)
{
    return c <= 0xffff && QChar(char16_t(c)).isSpace();
}

// Whether the tag that starts at html[at] begins a new line of the shown
// text: a line break, or the start or end of a paragraph or a division,
// in any case, with or without attributes or a closing slash.
bool breaksLine(const QString& html, qsizetype at)
{
    qsizetype name = at + 1;
    if (name < html.size() && html.at(name) == u'/')
        ++name;
    // Only the few characters of the names looked for are read.
    qsizetype end = name;
    while (end < html.size() && end - name <= 3 && html.at(end).isLetter())
        ++end;
    if (end < html.size() && html.at(end) != u'>' && html.at(end) != u'/' && !html.at(end).isSpace())
        return false;
    const QStringView written = QStringView(html).mid(name, end - name);
    for (const char* breaking : { "br", "p", "div" })
        if (written.compare(QLatin1String(breaking), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}

qsizetype NyHtmlParser::tagEnd(const QString& html, qsizetype at)
{
    QChar quote;
    for (qsizetype i = at + 1; i < html.size(); ++i) {
        const QChar c = html.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return i + 1;
        }
    }
    return -1;
}

QVector<QPair<qsizetype, qsizetype>> NyHtmlParser::meCommand(const QString& html)
{
    // The shown text is read once from its start, tags skipped, line by
    // line: a line that does not begin with the command is passed over to
    // its end, so the cost stays one pass, however long the message.
    static const char16_t command[] = { u'/', u'm', u'e' };
    QVector<QPair<qsizetype, qsizetype>> found;
    bool spaceAfter = false;
    // False once this line can hold no command any more.
    bool open = true;
    const auto newLine = [&] {
        found.clear();
        spaceAfter = false;
        open = true;
    };
    qsizetype at = 0;
    while (at < html.size()) {
        if (html.at(at) == u'<') {
            const qsizetype end = tagEnd(html, at);
            // A tag that never ends hides the rest of the text.
            if (end < 0)
                break;
            if (breaksLine(html, at))
                newLine();
            at = end;
            continue;
        }
        qsizetype end = 0;
        const char32_t c = shownCharacter(html, at, &end);
        if (c == u'\n') {
            newLine();
        } else if (open && found.size() < 3) {
            // Blanks before the command are passed over.
            const bool leading = found.isEmpty() && isBlank(c);
            if (!leading && c == command[found.size()])
                found.append({ at, end });
            else if (!leading)
                open = false;
        } else if (open && isBlank(c)) {
            spaceAfter = true;
        } else if (open) {
            // The command word stands alone and an action follows it on
            // its line.
            if (spaceAfter)
                return found;
            open = false;
        }
        at = end;
    }
    return {};
}

bool NyHtmlParser::isMeAction(const QString& html)
{
    return !meCommand(html).isEmpty();
}

QString NyHtmlParser::formatMeAction(const QString& html, const QColor& colour)
{
    const QVector<QPair<qsizetype, qsizetype>> command = meCommand(html);
    if (command.isEmpty())
        return html;
    // Only the characters of "/me" go: the tags around and between them,
    // and the sender's formatting with them, stay.
    QString result = html;
    for (qsizetype i = command.size() - 1; i >= 0; --i)
        result.remove(command.at(i).first, command.at(i).second - command.at(i).first);
    QString head = QLatin1String("<span style='font-weight: bold;'>");
    QString tail = QLatin1String("</span>");
    if (colour.isValid()) {
        head += QLatin1String("<span style='color: ") + colour.name() + QLatin1String(";'>");
        tail += QLatin1String("</span>");
    }
    result.insert(bodyStart(result), head + tr("* "));
    result.insert(bodyEnd(result), tr(" *") + tail);
    return result;
}

QString NyHtmlParser::colorize(const QString& html, const QColor& colour)
{
    if (html.contains(QLatin1String("<span style='color")))
        return html;
    QString result = html;
    result.insert(bodyStart(result),
                  QLatin1String("<span style='color: ") + colour.name() + QLatin1String(";'>"));
    result.insert(bodyEnd(result), QLatin1String("</span>"));
    return result;
}
