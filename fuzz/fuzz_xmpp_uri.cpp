// Feeds arbitrary bytes to the "xmpp:" command grammar: scheme test, command
// text, percent-decoding and the JID check. An accepted address must itself
// pass the JID check again, so decoding and checking agree.
#include "app/NyExternalController.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString message = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!NyExternalController::isXmppCommand(message))
        return 0;
    const NyExternalController::Command command =
        NyExternalController::parseCommand(NyExternalController::getCommandText(message));
    if (command.valid && !NyExternalController::isValidJid(command.address))
        abort();
    if (!command.valid && !command.address.isEmpty())
        abort();
    return 0;
}
