#pragma once

#include <QChar>
#include <QFontMetrics>
#include <QString>

// Text that other people wrote and the program keeps or shows beside its
// own: nicks, statuses, room names, descriptions and subjects. Anybody can
// send any amount of it, in any direction.
//
// Such a text is cut where it enters, before anything reads it, so that
// neither memory, the stored files nor the layout of a line grows with what
// a peer chose to send. Where it is shown inside a sentence of the program's
// own, it is isolated, so that its direction marks and right-to-left letters
// cannot reorder the program's words around it.
//
// Messages are kept whole, but their words longer than a line can hold are
// made breakable for display. The text layout looks for a place to end a
// line by reading to the end of the word that does not fit, line after
// line, so one word of 100,000 characters costs seconds; with a break
// opportunity every few characters it costs what ordinary text does.
class NyRemoteText
{
public:
    // Nicks, room names and room descriptions.
    static constexpr int nameLength = 1024;
    // Status messages and room subjects.
    static constexpr int statusLength = 4096;

    // The text cut to at most limit characters, never between the two
    // halves of a surrogate pair.
    static QString cut(const QString& text, int limit);

    // What a reader sees of a short piece of HTML (a status message), in
    // one pass and without a text document: tags dropped (an unclosed one
    // with the rest of the text), line breaks and paragraph ends as line
    // ends, the contents of style, script, head and title dropped,
    // character references resolved, runs of white space as one space,
    // and no white space at either end.
    static QString plainText(const QString& html);

    // The text between the isolate marks FSI and PDI, so that it takes its
    // direction from itself and leaves that of the text around it alone.
    // Line ends become spaces (a new paragraph would end the isolation), a
    // PDI without its own opening mark is dropped and any mark the text
    // leaves open is closed before the final PDI.
    static QString isolate(const QString& text);

    // The text cut at its end to fit width, as a single line, with an
    // ellipsis that stays after it: the part kept is isolated, so that an
    // override it carries cannot draw the ellipsis on its other side.
    static QString elide(const QString& text, const QFontMetrics& metrics, int width);

    // Words of more than longestWord characters get a zero-width space
    // (breakMark) after every breakChunk characters: they look the same,
    // and a line ends where such a word meets the edge. Shorter words are
    // left as they are, and no mark goes inside a surrogate pair, before a
    // combining mark or beside a zero-width joiner. What the program stores
    // or sends never goes through here, and what the user copies from a
    // shown text has the marks taken out again (withoutBreaks).
    static constexpr int longestWord = 100;
    static constexpr int breakChunk = 8;
    static constexpr QChar breakMark = QChar(0x200B);
    // HTML as the rich-text reader takes it: only the text between tags
    // counts, a character reference is one character, a tag inside a word
    // does not end it, and style, script, head and title contents are left
    // alone.
    static QString breakHtml(const QString& html);
    static QString breakPlain(const QString& text);
    static QString withoutBreaks(const QString& text);
};
