#pragma once

#include <QByteArray>
#include <QVector>

#include <connection.h>
#include <glib.h>
#include <xmlnode.h>

// A room the account has just left stays with the XMPP plug-in until the
// server says that the account is out: closing a room's conversation sends
// the leave and keeps the plug-in's record of the room, flagged left, until
// the room's unavailable presence for the account's own nick comes back.
// Meanwhile the plug-in drops every join of that room without a word, a
// round trip or more on a real network. A join asked in that window waits
// here instead and goes out once the plug-in has let the room go.
//
// The plug-in lets a room go only while it reads a presence, and tells
// nobody: every presence that a connection with a waiting join receives
// brings one look at the plug-in's records on the loop's next pass, after
// the plug-in has read it. The records are found with the plug-in's own
// exported look-up (NyPurpleXmppPlugin); without it every join goes out at
// once. A waiting join ends with its connection and at quit. Library thread
// only.
class NyPurpleLeftRooms
{
public:
    NyPurpleLeftRooms() = default;
    ~NyPurpleLeftRooms();
    NyPurpleLeftRooms(const NyPurpleLeftRooms&) = delete;
    NyPurpleLeftRooms& operator=(const NyPurpleLeftRooms&) = delete;

    // Listens, under the handle, to the presences the XMPP plug-in receives.
    void start(void* handle);
    // Joins the room (its address, "room@server") on the connection: at once,
    // or once the plug-in lets go of the room where it still holds it. Takes
    // the components. A join of the room that already waits stays the only
    // one, with the components asked last.
    void join(PurpleConnection* gc, const QByteArray& room, GHashTable* components);
    // Whether the XMPP plug-in of this connected connection holds a record of
    // the room: one being joined, entered, or left and not yet let go.
    static bool holds(PurpleConnection* gc, const QByteArray& room);
    // Whether a join of the room waits, on any connection.
    bool waits(const QByteArray& room) const;
    // The waiting join of the room, if any, is not sent; true if there was one.
    bool drop(PurpleConnection* gc, const QByteArray& room);
    // The connection ends: its waiting joins go with it.
    void connectionEnded(PurpleConnection* gc);
    // Every waiting join goes, with the look still to come.
    void clear();

private:
    struct Join
    {
        PurpleConnection* gc;
        QByteArray room;
        GHashTable* components;
    };

    static gboolean onPresence(PurpleConnection* gc, const char* type, const char* from, xmlnode* presence,
                               gpointer data);
    static void onSignedOff(PurpleConnection* gc, gpointer data);
    static gboolean onCheck(gpointer data);
    // Sends every waiting join whose room the plug-in has let go.
    void check();
    int indexOf(PurpleConnection* gc, const QByteArray& room) const;
    void removeAt(int index);

    QVector<Join> joins;
    guint source = 0;
};
