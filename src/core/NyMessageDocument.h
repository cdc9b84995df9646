#pragma once

#include <QObject>
#include <QVariant>

class QTextDocument;
class QUrl;

// What a document showing other people's text may load. Such a document
// shows the program's own smiley pictures and nothing else: a picture, a
// style sheet or any other resource named by anybody is answered with an
// empty transparent picture, so that neither the document nor the rich-text
// layout behind it ever opens the file or address named.
//
// A document asks its parent object first and reads a name from disk only
// when the parent answers nothing; an image the document cannot get is read
// from disk by the layout itself. So a secured document becomes a child of
// the one object of this class, which answers every name.
class NyMessageDocument : public QObject
{
    Q_OBJECT
public:
    // Makes the document a child of the answering object; the document's
    // owner still deletes it.
    static void secure(QTextDocument* document);

    // The answer for one name: a smiley picture of the smiley table, read once
    // per run, or the empty picture. Never a null value.
    static QVariant resource(const QUrl& name);
    // Whether the name is one of the smiley table's pictures.
    static bool isSmileyPicture(const QUrl& name);

    // Called by the documents, by name, for every resource they need.
    Q_INVOKABLE QVariant loadResource(int type, const QUrl& name);

private:
    NyMessageDocument() = default;
};
