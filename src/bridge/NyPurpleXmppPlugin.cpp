#include "bridge/NyPurpleXmppPlugin.h"

#include <plugin.h>

#include <cstring>
#include <initializer_list>

#include <dlfcn.h>

namespace {

// The plug-in's library, as the plug-in module loaded it.
const char* const pluginLibrary = "libjabber.so.0";

}

void* NyPurpleXmppPlugin::library()
{
    static void* handle = nullptr;
    // Only a library already loaded: this never loads one itself. The
    // handle stays open, its functions are used for the rest of the run.
    if (!handle)
        handle = dlopen(pluginLibrary, RTLD_LAZY | RTLD_NOLOAD);
    return handle;
}

void* NyPurpleXmppPlugin::entryPoint(const char* name)
{
    void* handle = library();
    return handle ? dlsym(handle, name) : nullptr;
}

PurplePlugin* NyPurpleXmppPlugin::plugin()
{
    return purple_plugins_find_with_id(protocolId);
}

bool NyPurpleXmppPlugin::runs(PurpleConnection* gc)
{
    PurplePlugin* protocol = gc ? purple_connection_get_prpl(gc) : nullptr;
    const char* id = protocol ? purple_plugin_get_id(protocol) : nullptr;
    return id && std::strcmp(id, protocolId) == 0;
}

void* NyPurpleXmppPlugin::stream(PurpleConnection* gc)
{
    if (!gc || purple_connection_get_state(gc) != PURPLE_CONNECTED || !runs(gc))
        return nullptr;
    return purple_connection_get_protocol_data(gc);
}

bool NyPurpleXmppPlugin::hasConnections()
{
    // A connection is listed from its start; the list of those connecting
    // is looked at as well, so that none is missed whatever its state.
    for (GList* list : { purple_connections_get_all(), purple_connections_get_connecting() })
        for (GList* item = list; item; item = item->next)
            if (runs(static_cast<PurpleConnection*>(item->data)))
                return true;
    return false;
}
