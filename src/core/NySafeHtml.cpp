/*
 * Makes each new NySafeHtml from the markup of an existing one, through a private constructor that
 * only this class and its friends can call. Most operations hand the markup to NyHtmlParser and
 * wrap what comes back. left instead scans the markup itself so that a cut never splits a tag.
 */
#include "core/NySafeHtml.h"

#include "core/NyHtmlParser.h"

#include <QColor>
#include <QStringList>

NySafeHtml NySafeHtml::shortened(int limit) const
{
    return NySafeHtml(NyHtmlParser::shorten(markup, limit));
}

NySafeHtml NySafeHtml::shownPart(int limit, qsizetype markupLimit) const
{
    const qsizetype end = NyHtmlParser::shownEnd(markup, limit, markupLimit);
    // When the shown end is at or past the markup's end, the same object comes back, not a copy.
    return end >= markup.size() ? *this : NySafeHtml(markup.left(end));
}

NySafeHtml NySafeHtml::left(qsizetype length) const
{
    if (length >= markup.size())
        return *this;
    // Every "<" outside a tag starts one in a clean text: a tag still open
    // at the cut goes whole.
    qsizetype tagStart = -1;
    QChar quote;
    // For example, with "ab<b title='x>y'>c" and length 14, the "<" at 2 opens a tag and the quote
    // at 11 hides the ">" at 13, so the result is "ab".
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = markup.at(i);
        if (tagStart < 0) {
            if (c == QLatin1Char('<'))
                tagStart = i;
        } else if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('>')) {
            tagStart = -1;
        }
    }
    return NySafeHtml(markup.left(tagStart < 0 ? length : tagStart));
}

NySafeHtml NySafeHtml::withoutLineBreaks() const
{
    return NySafeHtml(NyHtmlParser::removeLineBreaks(markup));
}

NySafeHtml NySafeHtml::coloured(const QColor& colour) const
{
    return NySafeHtml(NyHtmlParser::colorize(markup, colour));
}

NySafeHtml NySafeHtml::inColour(const QColor& colour) const
{
    QString wrapped = markup;
    // The closing span goes at the body's end and the opening span at its start, so the colour
    // covers the body only.
    wrapped.insert(NyHtmlParser::bodyEnd(wrapped), QLatin1String("</span>"));
    wrapped.insert(NyHtmlParser::bodyStart(wrapped),
                   QLatin1String("<span style='color: ") + colour.name() + QLatin1String(";'>"));
    return NySafeHtml(wrapped);
}

bool NySafeHtml::isMeAction() const
{
    return NyHtmlParser::instance()->isMeAction(markup);
}

NySafeHtml NySafeHtml::meAction(const QColor& colour) const
{
    return NySafeHtml(NyHtmlParser::instance()->formatMeAction(markup, colour));
}

NySafeHtml NySafeHtml::withSpanColour(const QString& from, const QString& to) const
{
    static const QStringList colours = { QStringLiteral("color"), QStringLiteral("background"),
                                         QStringLiteral("bubble-color"), QStringLiteral("bubble-textColor") };
    if (!colours.contains(from) || !colours.contains(to))
        return *this;
    // Only the first span whose style starts with exactly "<span style='" and the name is renamed;
    // "color" to "background" turns "<span style='color:" into "<span style='background:".
    const QString key = QLatin1String("<span style='") + from + QLatin1Char(':');
    const qsizetype at = markup.indexOf(key);
    if (at < 0)
        return *this;
    QString renamed = markup;
    renamed.replace(at, key.size(), QLatin1String("<span style='") + to + QLatin1Char(':'));
    return NySafeHtml(renamed);
}
