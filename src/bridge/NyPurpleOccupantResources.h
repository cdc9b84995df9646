#pragma once

#include <QString>
#include <QStringList>

#include <connection.h>

// The XMPP plug-in's own record of a room's occupants: it keeps each of them
// as a resource of the room's address, in one list that it walks from the
// start for every presence the room sends, so that joining a room of n
// occupants costs it n * n / 2 steps. It forgets an occupant only when the
// room says that occupant left, and a room says nothing more to someone who
// left it: after the program leaves a room, every occupant stays in the
// list, and joining that room again on the same connection walks and moves
// each of them for every occupant's presence, four times the steps of a
// first join. When a room's conversation goes while its connection stays,
// the program tells the plug-in that the occupants it listed are gone, as
// the room itself would have.
//
// The plug-in offers no call for this in libpurple's interface; its own
// library exports the two it uses itself when an occupant leaves, found in
// the loaded library (NyPurpleXmppPlugin). Without them nothing is forgotten.
// Library thread only.
class NyPurpleOccupantResources
{
public:
    // The occupants of the room, by their nicks in it, are gone for the
    // plug-in of this connection. Does nothing for a connection that is not
    // an XMPP one or not connected.
    static void forget(PurpleConnection* gc, const QString& room, const QStringList& nicks);
    // Whether the plug-in of this connection still holds the room's occupant.
    static bool holds(PurpleConnection* gc, const QString& room, const QString& nick);

private:
    struct EntryPoints
    {
        void* (*findBuddy)(void* stream, const char* name, int create) = nullptr;
        void* (*findResource)(void* buddy, const char* resource) = nullptr;
        void (*removeResource)(void* buddy, const char* resource) = nullptr;
    };

    // The plug-in's entry points, looked up in its loaded library; all null
    // while it is not loaded or where one is missing.
    static EntryPoints entryPoints();
    // The plug-in's record of the room's address on a connected XMPP
    // connection, or null.
    static void* roomBuddy(PurpleConnection* gc, const QString& room, const EntryPoints& calls);
};
