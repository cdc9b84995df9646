#pragma once

#include "bridge/NyPurpleCapabilityBudget.h"
#include "bridge/NyPurpleCapabilityReset.h"

#include <connection.h>
#include <xmlnode.h>

// Looks at every stanza the XMPP protocol plug-in receives before the
// plug-in acts on it (its "jabber-receiving-xmlnode" signal) and takes out
// what would make the library work for a stranger:
// - every avatar announcement loses its web address, wherever it stands in
//   the stanza and whatever its namespaces: the library would fetch it,
//   telling whoever runs that host the user's address, and reaching hosts
//   inside the user's network (NyPurpleFetchGuard refuses any fetch that
//   still comes). An avatar carried in the protocol is still asked for.
// - an invitation to a voice or video session is refused: the library would
//   send its media, or its checks for a path, to whatever addresses the
//   invitation names.
// - what the library learns about capabilities stays within the budget of
//   NyPurpleCapabilityBudget, which also sees the library's own questions
//   (its "jabber-sending-xmlnode" signal); a presence's sender is placed as
//   the library places it: an occupant of a room the account is in, a
//   contact of its list, the account itself, or a stranger it asks nothing.
//   Once no XMPP connection is left, the library's capability tables and
//   the budget empty (NyPurpleCapabilityReset).
// - questions about the program's name and version, the local time and the
//   time since the user's last action, from anyone but the account's own
//   contacts, its other sessions and its server, lose their content: the
//   library answers them with an error, as for any question it does not know.
class NyPurpleStanzaFilter
{
public:
    // Connects to the plug-in's signals; nothing happens without the plug-in.
    void attach();
    void detach();
    // One stanza received on the connection, changed in place.
    void filter(PurpleConnection* gc, xmlnode* packet);
    // One stanza the plug-in sends on the connection, read only.
    void sending(PurpleConnection* gc, xmlnode* packet);
    // What the library was let learn about capabilities so far.
    const NyPurpleCapabilityBudget& capabilityBudget() const { return capabilities; }
    // Who sent a presence with a capability tag, in place of asking the
    // library's buddy list and rooms (a seam for fuzzing without a
    // connection); null for the library's answer.
    using SenderCheck = NyPurpleCapabilityBudget::Sender (*)(PurpleConnection* gc, xmlnode* presence);
    void setSenderCheck(SenderCheck check) { senderCheck = check; }

private:
    static void onReceiving(PurpleConnection* gc, xmlnode** packet, void* data);
    static void onSending(PurpleConnection* gc, xmlnode** packet, void* data);
    static void onSignedOff(PurpleConnection* gc, void* data);
    static bool isKnownSender(PurpleConnection* gc, const char* from);
    static void dropAvatarAddresses(xmlnode* stanza);
    static void refuseMediaSession(xmlnode* iq);
    static void refusePersonalQuestion(PurpleConnection* gc, xmlnode* iq);
    static void refuseFileOffer(xmlnode* iq);
    static void dropUnaskedRegistration(PurpleConnection* gc, xmlnode* iq);
    static bool isOwnServer(PurpleConnection* gc, const char* from);
    static NyPurpleCapabilityBudget::Sender senderOf(PurpleConnection* gc, xmlnode* presence);

    NyPurpleCapabilityBudget capabilities;
    NyPurpleCapabilityReset capabilityReset { capabilities };
    SenderCheck senderCheck = nullptr;
    int handle = 0;
};
