#include "bridge/NyPurpleOccupantResources.h"

#include "bridge/NyPurpleXmppPlugin.h"
#include "core/NyLog.h"

NyPurpleOccupantResources::EntryPoints NyPurpleOccupantResources::entryPoints()
{
    EntryPoints calls;
    calls.findBuddy = reinterpret_cast<decltype(calls.findBuddy)>(NyPurpleXmppPlugin::entryPoint("jabber_buddy_find"));
    calls.findResource =
        reinterpret_cast<decltype(calls.findResource)>(NyPurpleXmppPlugin::entryPoint("jabber_buddy_find_resource"));
    calls.removeResource = reinterpret_cast<decltype(calls.removeResource)>(
        NyPurpleXmppPlugin::entryPoint("jabber_buddy_remove_resource"));
    if (!calls.findBuddy || !calls.findResource || !calls.removeResource) {
        NyLog::instance()->trace("NyPurpleOccupantResources - the XMPP plug-in's occupant records are out of reach\n");
        return {};
    }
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
    const EntryPoints calls = entryPoints();
    void* buddy = roomBuddy(gc, room, calls);
    if (!buddy)
        return;
    // An occupant the plug-in no longer holds is passed over by the plug-in itself.
    for (const QString& nick : nicks)
        calls.removeResource(buddy, nick.toUtf8().constData());
}

bool NyPurpleOccupantResources::holds(PurpleConnection* gc, const QString& room, const QString& nick)
{
    const EntryPoints calls = entryPoints();
    void* buddy = roomBuddy(gc, room, calls);
    return buddy && !nick.isEmpty() && calls.findResource(buddy, nick.toUtf8().constData());
}
