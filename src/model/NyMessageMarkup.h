#pragma once

#include <QColor>
#include <QString>

class NyContactUser;

// The look a person sends along with every message: three nested spans
// carrying "font-family", "bubble-color" and "bubble-textColor" around the
// escaped text. Written by identities and contacts; read back from whatever
// a sender's client put in a message to colour that sender's bubbles.
class NyMessageMarkup
{
public:
    // What a message says of its sender's look; an invalid colour or an
    // empty family means the message does not say.
    struct Look
    {
        QColor background;
        QColor bubble;
        QColor color;
        QColor bubbleText;
        QColor upperColor;
        QString family;
        QString face;
    };

    // The three spans around the text: "&", "<" and ">" escaped, newlines
    // turned into "<br/>". The family loses the characters that could end
    // its style value or attribute.
    static QString write(const QString& family, const QColor& bubble, const QColor& text, const QString& message);

    // Reads the keys of a received message. A key counts only as a whole
    // style or attribute name: at the start or after a quote, a space, "<"
    // or ";", and followed by ":" or "=". Its value must come right after.
    static Look read(const QString& html);

    // Applies the look of html to its sender and returns the copy of the
    // message to show: a background style there becomes the bubble colour.
    static QString applyTo(NyContactUser& sender, const QString& html);

    // Longest font family taken from a message; a longer one is ignored.
    static constexpr int maxFamilyLength = 100;

    // Position of the first whole occurrence of key in html, or -1; end is
    // set to the position just after its ":" or "=".
    static qsizetype findKey(const QString& html, const QString& key, qsizetype* end);
};
