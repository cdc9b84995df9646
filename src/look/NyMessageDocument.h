#pragma once

#include "core/NySafeHtml.h"

#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QVariant>

class QUrl;

// The document of every text that shows other people's words: rows,
// bubbles, previews, panels, toasts, events, the copies the shared text
// browser shows and the parts a typing text shows. It loads nothing but the
// program's own smiley pictures: any other picture, style sheet or resource
// its text names is answered with an empty transparent picture, so that
// neither the document nor the rich-text layout behind it ever opens the
// file or address named, whatever reached the text.
//
// Its rich text comes in only as clean text (NySafeHtml), and what it holds
// goes out as such; its copies are message documents too.
class NyMessageDocument : public QTextDocument
{
    Q_OBJECT
public:
    explicit NyMessageDocument(QObject* parent = nullptr);

    void setHtml(const NySafeHtml& html);

    // A message as a row or bubble shows it. Reading and laying out cost
    // what the text and its markup are long, and a peer can send any
    // length: only the first shownLength characters, in at most shownMarkup
    // characters of markup, are laid out, followed by a line of its own
    // saying that the message goes on (shownMark). Words too long for a line are made
    // breakable (NyRemoteText::breakHtml, breakPlain); zero-width spaces go
    // between the tags, never into one. The whole text stays with the
    // document and its clones, so that a copy of a selection that reaches
    // the mark holds the whole rest of the message (wholeFrom).
    static constexpr int shownLength = 4096;
    static constexpr int shownMarkup = 8192;
    void setShownHtml(const NySafeHtml& html);
    void setShownPlainText(const QString& text);
    static QString shownMark();
    // Whether the text shown is the first part of a longer one, and where
    // the mark's line starts.
    bool isCut() const { return markStart >= 0; }
    int markPosition() const { return markStart; }
    // The whole text from the place that position has in the part shown:
    // its break marks do not count, and a position in the mark's line
    // stands for the end of the part shown. Built when asked: a copy is
    // the only reader of the rest.
    QTextDocumentFragment wholeFrom(int position) const;
    // Text that did not pass the sanitiser has no way in.
    void setHtml(const QString& html) = delete;
    // The document written out: its content came in clean, as plain text or
    // as the smiley table's pictures.
    NySafeHtml toSafeHtml() const;
    // A copy of the whole document, as QTextDocument::clone makes one, that
    // loads no more than this one.
    NyMessageDocument* clone(QObject* parent = nullptr) const;

    // The words of a clean text, as a document shows them.
    static QString plainText(const NySafeHtml& html);

    // The answer for one name: a smiley picture of the smiley table, read once
    // per run, or the empty picture. Never a null value.
    static QVariant resource(const QUrl& name);
    // Whether the name is one of the smiley table's pictures.
    static bool isSmileyPicture(const QUrl& name);

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    // Adds the mark's line after the part shown.
    void appendMark();
    void forgetWhole();

    // The message the part shown comes from (its markup, or its plain text),
    // and the first position of the mark's line; -1 while nothing is cut.
    NySafeHtml wholeHtml;
    QString wholePlain;
    bool wholeIsRich = false;
    int markStart = -1;
    // Set while the document fills itself: any other change of its content
    // makes it a plain document again.
    bool filling = false;
};
