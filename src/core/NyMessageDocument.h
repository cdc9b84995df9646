#pragma once

#include "core/NySafeHtml.h"

#include <QTextDocument>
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
    // The same with the words too long for a line made breakable, for
    // display only: zero-width spaces go into the text between its tags
    // (NyRemoteText::breakHtml), never into a tag.
    void setBreakableHtml(const NySafeHtml& html);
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
};
