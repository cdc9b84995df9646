#pragma once

#include <QString>

// Messages from other people are HTML that anybody may have written. Before
// one is shown it is reduced to what a chat message needs: spans with font
// and colour styles, bold, italic, underline, line breaks, font tags, links
// to web, mail and XMPP addresses, and the program's own smiley pictures. Everything else loses its tag and keeps its text; the
// content of scripts, style sheets and document heads is dropped whole.
// Tags that pass as they are are copied verbatim, so the program's own
// markup comes out unchanged and cleaning twice equals cleaning once.
class NyHtmlSanitizer
{
public:
    static QString clean(const QString& html);

    // A link target that may be followed: http, https, mailto or xmpp.
    static bool isSafeLink(const QString& target);
    // A picture source of the program's own: a smiley, nyData/nySmileys/<file>.
    static bool isOwnPicture(const QString& source);
};
