#pragma once

#include "core/NySafeHtml.h"

#include <QString>

// Messages from other people are HTML that anybody may have written. Before
// one is shown it is reduced to what a chat message needs: spans with font
// and colour styles, bold, italic, underline, line breaks, font tags, links
// to web, mail and XMPP addresses, and the program's own smiley pictures. Everything else loses its tag and keeps its text; the
// content of scripts, style sheets and document heads is dropped whole.
// Tags that pass as they are are copied verbatim, so the program's own
// markup comes out unchanged and cleaning twice equals cleaning once.
//
// What comes out is typed: clean rich text (NySafeHtml) is made here and
// nowhere else, so the places that show text take it once cleaned.
class NyHtmlSanitizer
{
public:
    static NySafeHtml clean(const QString& html);
    // Plain text as rich text that shows it as it is.
    static NySafeHtml escape(const QString& text);

    // A link target that may be followed: http, https, mailto or xmpp.
    static bool isSafeLink(const QString& target);
    // A picture source of the program's own: a smiley, nyData/nySmileys/<file>.
    static bool isOwnPicture(const QString& source);
};
