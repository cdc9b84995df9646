// The rows that show another person's text in a message list, on any text
// as the conversation cleans it: a bubble reads its colours and the "/me"
// form from the markup, a system line is wrapped in the information colour,
// both are laid out; and any name a document asks for gets a picture, which
// is a real one only for the program's own smileys.
#include "NyFuzzSupport.h"

#include "app/NyGlobalController.h"
#include "core/NyHtmlSanitizer.h"
#include "look/NyMessageDocument.h"
#include "look/NySmileyController.h"
#include "look/NyStyle.h"
#include "model/messages/NyInfoItem.h"
#include "model/messages/NyMessageItem.h"

#include <QPixmap>
#include <QTextDocument>
#include <QUrl>

// Laying out documents frees much memory per input; the address sanitizer
// holds freed memory back and recycles it in batches, each of which would be
// counted against the one input during which it happens. A smaller hold
// recycles it in small, even steps.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=16";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    NyFuzz::start(argc, argv);
    NyStyle::instance()->init();
    NySmileyController::instance()->Creating();
    // Rows join the global tick to type their text; no tick runs here.
    NyGlobalController::instance()->tick.stop();
    // The first layout loads the fonts: that is no cost of any input.
    NyMessageItem warm(nullptr, NyHtmlSanitizer::clean(QStringLiteral("warm :-) <b>up</b>")), 2, nullptr);
    warm.heightForWidth(300);
    NyInfoItem line(NyHtmlSanitizer::clean(QStringLiteral("<i>warm</i>")), nullptr);
    line.heightForWidth(300);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = NyFuzz::text(data, size);
    const NySafeHtml input = NyHtmlSanitizer::clean(text);
    {
        // The fonts of a script or family met for the first time are loaded
        // once for the whole run: that is no cost of this input.
        NyMessageItem first(nullptr, input, 2, nullptr);
        first.heightForWidth(300);
        NyInfoItem line(input, nullptr);
        line.heightForWidth(300);
    }
    // The check of what the text names lays the whole text out in a reader
    // of its own: that is the harness's cost, not the rows', and stays out
    // of the bound.
    NySafeHtml shown;
    {
        NyFuzz::TimeBound bound;
        NyMessageItem bubble(nullptr, input, 2, nullptr);
        shown = bubble.parseMessage(input);
        if (!bubble.isAction()) {
            // At most the markup's own text-colour span is renamed.
            const qsizetype renamed = QStringLiteral("<span style='bubble-textColor:").size()
                - QStringLiteral("<span style='color:").size();
            if (shown != input && shown.size() != input.size() - renamed)
                NyFuzz::fail("a bubble changed more of the text than its colour span");
        }
        const int height = bubble.heightForWidth(300);
        if (height < bubble.topSpacing() + bubble.bottomSpacing() + 32 || bubble.bubbleWidth() < 24)
            NyFuzz::fail("a bubble lower than its picture or narrower than its edges");

        NyInfoItem line(input, nullptr);
        if (line.heightForWidth(300) < 0)
            NyFuzz::fail("a system line of negative height");

        const QUrl name(text);
        const QVariant answer = NyMessageDocument::resource(name);
        const QPixmap picture = answer.value<QPixmap>();
        if (picture.isNull())
            NyFuzz::fail("a name answered with no picture: the layout would read it from disk");
        if (picture.size() != QSize(1, 1) && !NyMessageDocument::isSmileyPicture(name))
            NyFuzz::fail("a picture loaded for a name that is not a smiley of the table");
    }
    NyFuzz::checkNamesOnlySmileys(shown.html());
    return 0;
}
