#pragma once

#include "core/NySingleton.h"

#include <QColor>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVector>

// Text functions over the small pieces of HTML that messages travel in: the
// identity's three-span markup, whatever another client sends, and the HTML
// of a QTextDocument. They search for fixed texts and cut or insert at the
// positions found; nothing here builds a document tree. No state is kept.
class NyHtmlParser : public QObject, public NySingleton<NyHtmlParser>
{
    Q_OBJECT
public:
    // Where the content of the body begins (0 without a body) and ends
    // (the length of the text without a body).
    static int bodyStart(const QString& html);
    static int bodyEnd(const QString& html);

    // The value after a key: up to ";" in a style, between double quotes in
    // an attribute, "#rrggbb" as a colour (transparent black when missing).
    static QString getStyleValue(const QString& html, const QString& key);
    static QString getQuotedValue(const QString& html, const QString& key);
    static QColor getColor(const QString& html, const QString& key);

    // One line for the previews of a last message.
    static QString removeLineBreaks(const QString& text);
    // The text cut after limit shown characters (an entity counts as one,
    // tags as none), with "…" in place of the rest, never inside a tag, an
    // entity or a surrogate pair; at most 16 times limit characters of
    // markup are kept. Small places (toasts, previews, one-line bubbles) lay
    // out what another person sent: a 250,000-character word must not cost
    // its whole layout there.
    static QString shorten(const QString& html, int limit);
    // Where a cut after limit shown characters and at most markupLimit
    // characters of markup goes: the length of the markup kept, or the
    // whole length when nothing is cut.
    static qsizetype shownEnd(const QString& html, int limit, qsizetype markupLimit);
    // Where the markup of the tag that starts at html[at] ends (just after
    // its ">"), or -1 when no ">" ends it. A ">" inside a quoted value does
    // not.
    static qsizetype tagEnd(const QString& html, qsizetype at);

    QString makeLink(const QString& address, const QString& text);
    QString makeMailLink(const QString& address);

    // A "/me" action: a line of the shown text, read past tags, leading
    // white space and character references, starts with "/me", white space
    // and more text on that line, whoever wrote the markup around it. A
    // line is the first one or any after a line break: a "br" tag, the
    // start or end of a "p" or "div" block, or a newline character.
    bool isMeAction(const QString& html);
    // The whole message as an action between asterisks, in bold: the
    // characters of the first "/me" that makes it one go, the markup
    // stays. A valid colour, the theme's soft text colour, is written into
    // it (the parser is built below the look and knows no theme); without
    // one the text takes the colour it is painted in.
    QString formatMeAction(const QString& html, const QColor& colour);
    // Where the three characters of a "/me" action's command stand in the
    // markup (start and end of each), or nothing for another text.
    static QVector<QPair<qsizetype, qsizetype>> meCommand(const QString& html);

    // Wraps the text in a colour span unless it already holds one.
    static QString colorize(const QString& html, const QColor& colour);
};
