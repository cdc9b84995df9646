#pragma once

#include <QMetaType>
#include <QString>

class QColor;

// Rich text that may be shown although anybody may have written it. Only
// the sanitiser makes one from a text (NyHtmlSanitizer::clean, or escape for
// plain text); the operations below make new ones out of such and keep what
// they make as clean: they cut between tags, drop whole tags or add the
// program's own markup, and never bring in a name of anything to load. A
// message document reads its text from here (and writes what it holds back
// into one), so rich text that did not pass the sanitiser cannot reach the
// screen by mistake.
class NySafeHtml
{
public:
    NySafeHtml() = default;

    // The markup, to read: its words, its colours, its length.
    const QString& html() const { return markup; }
    bool isEmpty() const { return markup.isEmpty(); }
    qsizetype size() const { return markup.size(); }

    bool operator==(const NySafeHtml& other) const { return markup == other.markup; }
    bool operator!=(const NySafeHtml& other) const { return markup != other.markup; }
    // One after the other: every tag of a clean text is whole, so the second
    // text starts as text, whatever the first one left open.
    NySafeHtml operator+(const NySafeHtml& other) const { return NySafeHtml(markup + other.markup); }

    // At most limit shown characters, with "…" for the rest (NyHtmlParser::shorten).
    NySafeHtml shortened(int limit) const;
    // At most limit shown characters in at most markupLimit characters of
    // markup, and nothing for the rest: the same text when it holds no more.
    NySafeHtml shownPart(int limit, qsizetype markupLimit) const;
    // The first characters up to that length, without a tag the cut would
    // leave unfinished.
    NySafeHtml left(qsizetype length) const;
    // One line: line breaks and newlines become spaces.
    NySafeHtml withoutLineBreaks() const;
    // Wrapped in a span of that colour, unless it holds one (NyHtmlParser::colorize).
    NySafeHtml coloured(const QColor& colour) const;
    // Wrapped in a span of that colour whatever it holds.
    NySafeHtml inColour(const QColor& colour) const;
    // A "/me" action, whoever sent it, and its written form in the colour
    // given, the theme's soft text colour; with an invalid colour it has
    // none of its own and takes the colour it is painted in
    // (NyHtmlParser::isMeAction, formatMeAction).
    bool isMeAction() const;
    NySafeHtml meAction(const QColor& colour) const;
    // The first span whose style starts with one of the colour properties a
    // message may carry ("color", "background", "bubble-color",
    // "bubble-textColor") gets another of them: the sanitiser let only a
    // colour through for any of them. Other names leave the text as it is.
    NySafeHtml withSpanColour(const QString& from, const QString& to) const;

private:
    explicit NySafeHtml(const QString& html)
        : markup(html)
    {
    }

    friend class NyHtmlSanitizer;
    friend class NyMessageDocument;

    QString markup;
};

Q_DECLARE_METATYPE(NySafeHtml)
