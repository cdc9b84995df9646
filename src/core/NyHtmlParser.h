#pragma once

#include "core/NySingleton.h"

#include <QColor>
#include <QObject>
#include <QString>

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

    QString makeLink(const QString& address, const QString& text);
    QString makeMailLink(const QString& address);

    // "/me" right after the end of a tag: at the start of a message or of a line.
    // The action is written in the colour given, the theme's soft text
    // colour: the parser is built below the look and knows no theme.
    bool isMeAction(const QString& html);
    QString formatMeAction(const QString& html, const QColor& colour);

    // Wraps the text in a colour span unless it already holds one.
    static QString colorize(const QString& html, const QColor& colour);
};
