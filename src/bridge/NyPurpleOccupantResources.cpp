#include "bridge/NyPurpleOccupantResources.h"

#include "bridge/NyPurpleXmppPlugin.h"
#include "core/NyLog.h"

const NyPurpleOccupantResources::EntryPoints& NyPurpleOccupantResources::entryPoints()
{
    static EntryPoints calls;
    static bool found = false;
    if (found)
        return calls;
    if (!NyPurpleXmppPlugin::isLoaded())
        return calls;
    EntryPoints resolved;
    resolved.findBuddy =
        reinterpret_cast<decltype(resolved.findBuddy)>(NyPurpleXmppPlugin::entryPoint("jabber_buddy_find"));
    resolved.findResource =
        reinterpret_cast<decltype(resolved.findResource)>(NyPurpleXmppPlugin::entryPoint("jabber_buddy_find_resource"));
    resolved.removeResource = reinterpret_cast<decltype(resolved.removeResource)>(
        NyPurpleXmppPlugin::entryPoint("jabber_buddy_remove_resource"));
    found = true;
    if (resolved.findBuddy && resolved.findResource && resolved.removeResource)
        calls = resolved;
    else
        NyLog::instance()->trace("NyPurpleOccupantResources - the XMPP plug-in's occupant records are out of reach\n");
    return calls;
}

void* NyPurpleOccupantResources::roomBuddy(PurpleConnection* gc, const QString& room, const EntryPoints& calls)
{
    void* stream = NyPurpleXmppPlugin::stream(gc);
    if (!calls.findBuddy || !stream || room.isEmpty())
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
