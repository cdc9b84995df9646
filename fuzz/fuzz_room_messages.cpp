// The road of a chat-room message, on any text an occupant may send: the
// room cleans it as it comes and announces clean text that names no
// resource but a smiley picture, its message list adds and lays out the
// rows, and the room's entry on the "Actions" page previews it on one line.
#include "NyFuzzSupport.h"

#include "chatrooms/NyChatItem_widget.h"
#include "chatrooms/NyChatModel.h"
#include "chatrooms/NyChatView_widget.h"
#include "app/NyGlobalController.h"
#include "core/NyHtmlSanitizer.h"
#include "look/NySmileyController.h"
#include "look/NyStyle.h"
#include "model/NyChat.h"
#include "model/NyUser.h"
#include "widgets/text/NyBubbleWidget.h"

#include <QCoreApplication>

// Laying out documents frees much memory per input: a smaller hold of the
// address sanitizer recycles it in small, even steps (see fuzz_message_rows).
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=16";
}

namespace {

NyChat* room = nullptr;
NyChatView_widget* list = nullptr;
NyChatItem_widget* entry = nullptr;
NySafeHtml announced;
int announcements = 0;

const QString member = QStringLiteral("ann");

void receive(const QString& who, const QString& text, convMessageType type)
{
    room->addMessage(who, text, type);
    list->getModel().setWidth(300);
}

}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    NyFuzz::start(argc, argv);
    NyStyle::instance()->init();
    NySmileyController::instance()->Creating();
    // Rows join the global tick to type their text; no tick runs here.
    NyGlobalController::instance()->tick.stop();
    room = new NyChat(nullptr, QStringLiteral("lobby@conference.localhost"));
    room->AddUser(member, QString());
    list = new NyChatView_widget(room);
    list->resize(300, 200);
    entry = new NyChatItem_widget(room);
    entry->resize(200, 60);
    QObject::connect(room, &NyChat::chatMessageAdded, room,
                     [](NyUser*, const QString&, const NySafeHtml& html, convMessageType) {
                         announced = html;
                         ++announcements;
                     });
    // The first layout loads the fonts: that is no cost of any input.
    receive(member, QStringLiteral("warm :-) <b>up</b>"), CONV_MESSAGE_RECEIVED);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = NyFuzz::text(data, size);
    // A member, a stranger or the room itself, as the length chooses.
    const QString who = size % 3 == 0 ? member : size % 3 == 1 ? QStringLiteral("ghost") : QString();
    const convMessageType type = size % 3 == 2 ? CONV_MESSAGE_SYSTEM : CONV_MESSAGE_RECEIVED;
    // The fonts of a script or family met for the first time are loaded
    // once for the whole run: that is no cost of this input.
    receive(who, input, type);
    const int before = announcements;
    {
        NyFuzz::TimeBound bound;
        receive(who, input, type);
    }
    if (announcements != before + 1)
        NyFuzz::fail("a room message was not announced once");
    if (NyHtmlSanitizer::clean(announced.html()) != announced)
        NyFuzz::fail("a room announced a message that was not clean");
    NyFuzz::checkNamesOnlySmileys(announced.html());
    if (list->getModel().totalHeight <= 0)
        NyFuzz::fail("a room's message list of no height");
    // The entry's preview types its text on timers of its own.
    entry->grab();
    QCoreApplication::processEvents();
    return 0;
}
