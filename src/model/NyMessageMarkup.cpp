/*
 * Writes an outgoing message's look as three nested spans and reads a received message's look back
 * from its markup. read finds each key with findKey, which accepts only whole style or attribute
 * names, and parses the value with colourOf, styleValueOf or quotedValueOf. applyTo then sets the
 * sender's colours and font family in a fixed order, so a later key overrides an earlier one.
 */
#include "model/NyMessageMarkup.h"

#include "look/NyStyle.h"
#include "model/NyContactUser.h"

namespace {

// Characters allowed just before a key. A '-' is not among them, so "color" inside "bubble-color"
// does not count as the key "color".
bool isSeparator(QChar c)
{
    return c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char(' ') || c == QLatin1Char(';')
        || c == QLatin1Char('<') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool isQuote(QChar c)
{
    return c == QLatin1Char('\'') || c == QLatin1Char('"');
}

// Returns -1 for any character that is not a hex digit, so callers can reject the colour.
int hexDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Where the value after a key begins: blanks and one opening quote skipped.
qsizetype valueStart(const QString& html, qsizetype at)
{
    while (at < html.size() && isBlank(html.at(at)))
        ++at;
    if (at < html.size() && isQuote(html.at(at)))
        ++at;
    while (at < html.size() && isBlank(html.at(at)))
        ++at;
    return at;
}

// "#rrggbb" right at the value of the key; invalid otherwise.
QColor colourOf(const QString& html, const QString& key)
{
    // Stays 0 when the key is missing, but it is not read then because the function returns first.
    qsizetype end = 0;
    if (NyMessageMarkup::findKey(html, key, &end) < 0)
        return QColor();
    const qsizetype hash = valueStart(html, end);
    // Checks that '#' and six digits fit in html before any of them is read with at().
    if (hash + 7 > html.size() || html.at(hash) != QLatin1Char('#'))
        return QColor();
    int rgb[6];
    for (int i = 0; i < 6; ++i) {
        rgb[i] = hexDigit(html.at(hash + 1 + i));
        if (rgb[i] < 0)
            return QColor();
    }
    // "#rrggbbaa" or a longer run of digits is not a colour of this form.
    if (hash + 7 < html.size() && hexDigit(html.at(hash + 7)) >= 0)
        return QColor();
    // For example, "#ff8000" gives 15*16+15=255, 8*16+0=128 and 0.
    return QColor(rgb[0] * 16 + rgb[1], rgb[2] * 16 + rgb[3], rgb[4] * 16 + rgb[5]);
}

// A style value: up to ";", a quote or the end of a tag.
QString styleValueOf(const QString& html, const QString& key)
{
    qsizetype end = 0;
    if (NyMessageMarkup::findKey(html, key, &end) < 0)
        return QString();
    const qsizetype start = valueStart(html, end);
    qsizetype stop = start;
    // The scan may go one character past maxFamilyLength, so a value that is too long is
    // recognised below and not cut short.
    while (stop < html.size() && stop - start <= NyMessageMarkup::maxFamilyLength) {
        const QChar c = html.at(stop);
        if (c == QLatin1Char(';') || isQuote(c) || c == QLatin1Char('>') || c == QLatin1Char('<'))
            break;
        ++stop;
    }
    // A value longer than maxFamilyLength is ignored rather than truncated.
    if (stop - start > NyMessageMarkup::maxFamilyLength)
        return QString();
    return html.mid(start, stop - start).trimmed();
}

// An attribute value between double quotes right after the key's "=".
QString quotedValueOf(const QString& html, const QString& key)
{
    qsizetype end = 0;
    if (NyMessageMarkup::findKey(html, key, &end) < 0)
        return QString();
    qsizetype at = end;
    while (at < html.size() && isBlank(html.at(at)))
        ++at;
    if (at >= html.size() || html.at(at) != QLatin1Char('"'))
        return QString();
    const qsizetype close = html.indexOf(QLatin1Char('"'), at + 1);
    // The value's length is close - at - 1. A value with no closing quote, or one that is too
    // long, is ignored.
    if (close < 0 || close - at - 1 > NyMessageMarkup::maxFamilyLength)
        return QString();
    return html.mid(at + 1, close - at - 1).trimmed();
}

// A family written into a style attribute: no character that could end
// the value (";"), the attribute (a quote) or the tag.
QString safeFamily(const QString& family)
{
    QString result;
    result.reserve(family.size());
    for (QChar c : family)
        if (c != QLatin1Char(';') && !isQuote(c) && c != QLatin1Char('<') && c != QLatin1Char('>')
            && c != QLatin1Char('&') && c != QLatin1Char('\\') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            result += c;
    return result;
}

}

QString NyMessageMarkup::write(const QString& family, const QColor& bubble, const QColor& text, const QString& message)
{
    // '&' is escaped first. Escaping it later would turn the '&' of "&lt;" into "&amp;lt;".
    QString escaped = message;
    escaped.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    escaped.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    escaped.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    escaped.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
    // The colours are written as '#' followed by whatever NyStyle::colorToHex returns.
    return QLatin1String("<span style='font-family: ") + safeFamily(family) + QLatin1String(";'>")
        + QLatin1String("<span style='bubble-color: #") + NyStyle::colorToHex(bubble) + QLatin1String(";'>")
        + QLatin1String("<span style='bubble-textColor: #") + NyStyle::colorToHex(text) + QLatin1String(";'>")
        + escaped + QLatin1String("</span></span></span>");
}

qsizetype NyMessageMarkup::findKey(const QString& html, const QString& key, qsizetype* end)
{
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = html.indexOf(key, from);
        if (at < 0)
            return -1;
        // The next search starts one character after this match, so an occurrence embedded in a
        // longer name is skipped and the search goes on.
        from = at + 1;
        if (at > 0 && !isSeparator(html.at(at - 1)))
            continue;
        qsizetype after = at + key.size();
        while (after < html.size() && isBlank(html.at(after)))
            ++after;
        // Blanks are allowed between the key and its ':' or '='. end points just past that sign.
        if (after < html.size() && (html.at(after) == QLatin1Char(':') || html.at(after) == QLatin1Char('='))) {
            if (end)
                *end = after + 1;
            return at;
        }
    }
}

NyMessageMarkup::Look NyMessageMarkup::read(const QString& html)
{
    Look look;
    look.background = colourOf(html, QStringLiteral("background"));
    if (!look.background.isValid())
        look.background = colourOf(html, QStringLiteral("background-color"));
    look.bubble = colourOf(html, QStringLiteral("bubble-color"));
    look.color = colourOf(html, QStringLiteral("color"));
    look.bubbleText = colourOf(html, QStringLiteral("bubble-textColor"));
    // indexOf is case sensitive, so "COLOR" and "color" are separate keys.
    look.upperColor = colourOf(html, QStringLiteral("COLOR"));
    look.family = styleValueOf(html, QStringLiteral("font-family"));
    look.face = quotedValueOf(html, QStringLiteral("FONT FACE"));
    return look;
}

QString NyMessageMarkup::applyTo(NyContactUser& sender, const QString& html)
{
    const Look look = read(html);
    QString text = html;
    if (look.background.isValid()) {
        const QLatin1String background("style='background:");
        // Only the first "style='background:" is renamed, and only when it is written exactly like
        // that.
        const qsizetype at = text.indexOf(background);
        if (at >= 0)
            text.replace(at, background.size(), QLatin1String("style='bubble-color:"));
        sender.setColor(look.background);
    }
    // An explicit bubble colour replaces the one taken from the background.
    if (look.bubble.isValid())
        sender.setColor(look.bubble);
    if (look.color.isValid()) {
        sender.setTextColor(look.color);
        // When no background is given, a plain text colour also gives the sender a white bubble.
        if (!look.background.isValid())
            sender.setColor(Qt::white);
    }
    if (look.bubbleText.isValid())
        sender.setTextColor(look.bubbleText);
    if (look.upperColor.isValid()) {
        sender.setTextColor(look.upperColor);
        if (!look.background.isValid())
            sender.setColor(Qt::white);
    }
    // The family comes first so that a "FONT FACE" value, when present, wins.
    if (!look.family.isEmpty())
        sender.setFontFamily(look.family);
    if (!look.face.isEmpty())
        sender.setFontFamily(look.face);
    return text;
}
