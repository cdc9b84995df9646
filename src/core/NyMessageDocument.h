#pragma once

#include <QVariant>

class QTextDocument;
class QUrl;

// What a document showing other people's text may load. Such a document
// shows the program's own smiley pictures and nothing else: a picture, a
// style sheet or any other resource named by anybody is answered with an
// empty transparent picture, so that neither the document nor the rich-text
// layout behind it ever opens the file or address named (the layout reads a
// name from disk by itself when a document answers nothing).
class NyMessageDocument
{
public:
    // Puts the document under this rule; its copies keep it.
    static void secure(QTextDocument* document);

    // The answer for one name: a smiley picture of the smiley table, read once
    // per run, or the empty picture.
    static QVariant resource(const QUrl& name);
    // Whether the name is one of the smiley table's pictures.
    static bool isSmileyPicture(const QUrl& name);
};
