// Smiley insertion on any text, plain or as the sanitised HTML a message
// becomes: every code becomes its picture exactly as the plain search from
// the start of the document after each replacement would have made it.
#include "NyFuzzSupport.h"

#include "core/NyHtmlSanitizer.h"
#include "look/NySmileyController.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>

namespace {

// The document as text with its pictures named in place and its blocks
// apart, so two documents can be compared.
QString shape(const QTextDocument& document)
{
    QString out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                for (int i = 0; i < fragment.length(); ++i)
                    out += QLatin1Char('[') + format.toImageFormat().name() + QLatin1Char(']');
            } else {
                out += fragment.text();
            }
        }
        out += QChar(QChar::ParagraphSeparator);
    }
    return out;
}

// The search from the start after every replacement, one code after another.
void replaceOneByOne(QTextDocument& document, NySmileyController& smileys)
{
    for (auto it = smileys.codeMap.constBegin(); it != smileys.codeMap.constEnd(); ++it) {
        QTextCursor cursor = document.find(it.key(), 0);
        while (!cursor.isNull()) {
            cursor.insertImage(it.value());
            cursor = document.find(it.key(), 0);
        }
    }
}

}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    NyFuzz::start(argc, argv);
    NySmileyController::instance()->Creating();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool asHtml = data[0] & 2;
    const QString text = NyFuzz::text(data, size);
    // Made once: a new document per input would cost more than the work.
    static QTextDocument document;
    static QTextDocument expected;
    document.setUndoRedoEnabled(false);
    expected.setUndoRedoEnabled(false);
    if (asHtml) {
        const QString html = NyHtmlSanitizer::clean(text).html();
        document.setHtml(html);
        expected.setHtml(html);
    } else {
        document.setPlainText(text);
        expected.setPlainText(text);
    }
    NySmileyController* smileys = NySmileyController::instance();
    {
        NyFuzz::TimeBound bound;
        smileys->insertSmileys(&document);
    }
    replaceOneByOne(expected, *smileys);
    if (shape(document) != shape(expected))
        NyFuzz::fail("the pictures differ from those of the search from the start");
    return 0;
}
