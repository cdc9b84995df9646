#include "bridge/NyPurpleOccupantResources.h"

#include "core/NyLog.h"

#include <plugin.h>

#include <cstring>

#include <dlfcn.h>

namespace {

// The XMPP plug-in's library, as the plug-in module loaded it.
const char* const pluginLibrary = "libjabber.so.0";

}

const NyPurpleOccupantResources::EntryPoints& NyPurpleOccupantResources::entryPoints()
{
    static EntryPoints calls;
    static bool found = false;
    if (found)
        return calls;
    // Only a library already loaded: this never loads one itself.
    void* library = dlopen(pluginLibrary, RTLD_LAZY | RTLD_NOLOAD);
    if (!library)
        return calls;
    EntryPoints resolved;
    resolved.findBuddy = reinterpret_cast<decltype(resolved.findBuddy)>(dlsym(library, "jabber_buddy_find"));
    resolved.findResource =
        reinterpret_cast<decltype(resolved.findResource)>(dlsym(library, "jabber_buddy_find_resource"));
    resolved.removeResource =
        reinterpret_cast<decltype(resolved.removeResource)>(dlsym(library, "jabber_buddy_remove_resource"));
    // The handle stays open: the entry points are used for the rest of the run.
    found = true;
    if (resolved.findBuddy && resolved.findResource && resolved.removeResource)
        calls = resolved;
    else
        NyLog::instance()->trace("NyPurpleOccupantResources - the XMPP plug-in's occupant records are out of reach\n");
    return calls;
}

void* NyPurpleOccupantResources::roomBuddy(PurpleConnection* gc, const QString& room, const EntryPoints& calls)
{
    if (!calls.findBuddy || !gc || purple_connection_get_state(gc) != PURPLE_CONNECTED || room.isEmpty())
        return nullptr;
    PurplePlugin* protocol = purple_connection_get_prpl(gc);
    const char* protocolId = protocol ? purple_plugin_get_id(protocol) : nullptr;
    void* stream = purple_connection_get_protocol_data(gc);
    if (!protocolId || std::strcmp(protocolId, "prpl-jabber") != 0 || !stream)
        return nullptr;
    // Looked up, never made: a room the plug-in has no record of has nothing to forget.
    return calls.findBuddy(stream, room.toUtf8().constData(), 0);
}

void NyPurpleOccupantResources::forget(PurpleConnection* gc, const QString& room, const QStringList& nicks)
{
    if (nicks.isEmpty())
        return;
    const EntryPoints& calls = entryPoints();
    void* buddy = roomBuddy(gc, room, calls);
    if (!buddy || !calls.removeResource)
        return;
    // An occupant the plug-in no longer holds is passed over by the plug-in itself.
    for (const QString& nick : nicks)
        calls.removeResource(buddy, nick.toUtf8().constData());
}

bool NyPurpleOccupantResources::holds(PurpleConnection* gc, const QString& room, const QString& nick)
{
    const EntryPoints& calls = entryPoints();
    void* buddy = roomBuddy(gc, room, calls);
    return buddy && calls.findResource && !nick.isEmpty() && calls.findResource(buddy, nick.toUtf8().constData());
}
