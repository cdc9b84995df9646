#include "bridge/NyPurpleLeftRooms.h"

#include "bridge/NyPurpleEventLoop.h"
#include "bridge/NyPurpleXmppPlugin.h"
#include "core/NyLog.h"

#include <connection.h>
#include <plugin.h>
#include <server.h>
#include <signals.h>
#include <util.h>

#include <algorithm>

NyPurpleLeftRooms::~NyPurpleLeftRooms()
{
    clear();
}

void NyPurpleLeftRooms::start(void* handle)
{
    PurplePlugin* xmpp = NyPurpleXmppPlugin::plugin();
    if (xmpp)
        purple_signal_connect(xmpp, "jabber-receiving-presence", handle, PURPLE_CALLBACK(onPresence), this);
    purple_signal_connect(purple_connections_get_handle(), "signed-off", handle, PURPLE_CALLBACK(onSignedOff), this);
}

void NyPurpleLeftRooms::onSignedOff(PurpleConnection* gc, gpointer data)
{
    static_cast<NyPurpleLeftRooms*>(data)->connectionEnded(gc);
}

void NyPurpleLeftRooms::join(PurpleConnection* gc, const QByteArray& room, GHashTable* components)
{
    const int waiting = indexOf(gc, room);
    if (waiting >= 0) {
        g_hash_table_destroy(joins[waiting].components);
        joins[waiting].components = components;
        return;
    }
    if (!holds(gc, room)) {
        serv_join_chat(gc, components);
        // The protocol copies what it keeps of the components.
        g_hash_table_destroy(components);
        return;
    }
    NyLog::instance()->trace("NyPurpleLeftRooms - a join waits for the XMPP plug-in to let the room go\n");
    joins.append(Join { gc, room, components });
}

bool NyPurpleLeftRooms::holds(PurpleConnection* gc, const QByteArray& room)
{
    using Find = void* (*)(void* stream, const char* room, const char* server);
    void* stream = NyPurpleXmppPlugin::stream(gc);
    auto* find = reinterpret_cast<Find>(NyPurpleXmppPlugin::entryPoint("jabber_chat_find"));
    if (!stream || !find || room.isEmpty())
        return false;
    // The plug-in keeps its records under the room's address as it writes
    // it itself.
    const char* normal = purple_normalize(purple_connection_get_account(gc), room.constData());
    const QByteArray address(normal && *normal ? normal : room.constData());
    const int at = address.indexOf('@');
    if (at <= 0 || at == address.size() - 1)
        return false;
    return find(stream, address.left(at).constData(), address.mid(at + 1).constData()) != nullptr;
}

bool NyPurpleLeftRooms::waits(const QByteArray& room) const
{
    return std::any_of(joins.cbegin(), joins.cend(), [&room](const Join& join) { return join.room == room; });
}

bool NyPurpleLeftRooms::drop(PurpleConnection* gc, const QByteArray& room)
{
    const int waiting = indexOf(gc, room);
    if (waiting < 0)
        return false;
    removeAt(waiting);
    return true;
}

void NyPurpleLeftRooms::connectionEnded(PurpleConnection* gc)
{
    for (int i = joins.size() - 1; i >= 0; --i)
        if (joins.at(i).gc == gc)
            removeAt(i);
}

void NyPurpleLeftRooms::clear()
{
    while (!joins.isEmpty())
        removeAt(joins.size() - 1);
}

gboolean NyPurpleLeftRooms::onPresence(PurpleConnection* gc, const char*, const char*, xmlnode*, gpointer data)
{
    auto* rooms = static_cast<NyPurpleLeftRooms*>(data);
    const bool waits = std::any_of(rooms->joins.cbegin(), rooms->joins.cend(),
                                   [gc](const Join& join) { return join.gc == gc; });
    // Looked at once the plug-in has read this presence, and whatever else
    // came with it.
    if (waits && !rooms->source)
        rooms->source = NyPurpleEventLoop::timeoutAdd(0, onCheck, rooms);
    // The presence goes on to the plug-in.
    return FALSE;
}

gboolean NyPurpleLeftRooms::onCheck(gpointer data)
{
    auto* rooms = static_cast<NyPurpleLeftRooms*>(data);
    rooms->source = 0;
    rooms->check();
    return G_SOURCE_REMOVE;
}

void NyPurpleLeftRooms::check()
{
    // One join at a time, the list looked at afresh after each: a join
    // hands control to the library, which reports back into this list.
    for (;;) {
        const auto ready = std::find_if(joins.begin(), joins.end(),
                                        [](const Join& join) { return !holds(join.gc, join.room); });
        if (ready == joins.end())
            break;
        const Join join = *ready;
        joins.erase(ready);
        serv_join_chat(join.gc, join.components);
        g_hash_table_destroy(join.components);
    }
}

int NyPurpleLeftRooms::indexOf(PurpleConnection* gc, const QByteArray& room) const
{
    for (int i = 0; i < joins.size(); ++i)
        if (joins.at(i).gc == gc && joins.at(i).room == room)
            return i;
    return -1;
}

void NyPurpleLeftRooms::removeAt(int index)
{
    g_hash_table_destroy(joins.at(index).components);
    joins.remove(index);
    // Nothing left to look for: the look to come is dropped.
    if (joins.isEmpty() && source) {
        NyPurpleEventLoop::sourceRemove(source);
        source = 0;
    }
}
