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

bool NyHtmlParser::isMeAction(const QString& html)
{
    return html.contains(QLatin1String(">/me"));
}

QString NyHtmlParser::formatMeAction(const QString& html, const QColor& colour)
{
    const qsizetype me = html.indexOf(QLatin1String(">/me"));
    if (me < 0)
        return html;
    QString result = html;
    result.replace(me, 4, QLatin1String(">"));
    result.insert(bodyStart(result), QLatin1String("<span style='font-weight: bold;'><span style='color: ")
                                         + colour.name() + QLatin1String(";'>") + tr("* "));
    result.insert(bodyEnd(result), tr(" *") + QLatin1String("</span></span>"));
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
