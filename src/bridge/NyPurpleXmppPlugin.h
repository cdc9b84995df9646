#pragma once

#include <connection.h>

// The XMPP plug-in as the program reaches it beyond libpurple's interface:
// the connections it runs, and the functions its own library exports and
// uses itself, found in the library the plug-in module loaded. Library
// thread only.
class NyPurpleXmppPlugin
{
public:
    // The id libpurple knows the plug-in by, and its accounts' protocol.
    static constexpr const char* protocolId = "prpl-jabber";

    // The plug-in's function of that name, or null while its library is not
    // loaded or where it exports none of that name.
    static void* entryPoint(const char* name);
    // The plug-in itself, where its signals are; null where libpurple has
    // none.
    static PurplePlugin* plugin();
    // Whether the connection is one the plug-in runs.
    static bool runs(PurpleConnection* gc);
    // The plug-in's own stream of a connected connection it runs, as its
    // exported functions take it; null for any other connection.
    static void* stream(PurpleConnection* gc);
    // Whether the plug-in runs any connection, in whatever state: connecting,
    // connected, or closing.
    static bool hasConnections();

private:
    // The handle of the plug-in's library, or null while it is not loaded.
    static void* library();
};
