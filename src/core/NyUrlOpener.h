#pragma once

#include <functional>

class QUrl;

// Hands web and mail addresses to the desktop's opener. Only absolute
// http, https and mailto addresses leave the program; anything else (local
// files, other schemes, relative or broken addresses) is refused with a
// trace line, whoever supplied it. Tests put a recorder in place of the
// desktop with setOpener.
class NyUrlOpener
{
public:
    using Opener = std::function<bool(const QUrl&)>;

    // True when the address may be handed to the desktop.
    static bool isOpenable(const QUrl& url);
    // Opens an openable address; false when it was refused or the desktop
    // could not open it.
    static bool open(const QUrl& url);
    // Replaces the desktop's opener; an empty function puts it back.
    static void setOpener(Opener opener);
};
