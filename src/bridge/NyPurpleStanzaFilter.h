#pragma once

#include <QByteArray>
#include <QSet>

#include <connection.h>
#include <xmlnode.h>

// Looks at every stanza the XMPP protocol plug-in receives before the
// plug-in acts on it (its "jabber-receiving-xmlnode" signal) and takes out
// what would make the library work for a stranger:
// - an avatar announced by its web address loses the address: the library
//   would fetch it, telling whoever runs that host the user's address, and
//   reaching hosts inside the user's network. An avatar carried in the
//   protocol is still asked for.
// - a room occupant's presence loses its capability tag, and once
//   maxCapabilities distinct tags were let through, anyone's new one does:
//   the library asks the sender about every new tag and keeps the answer in
//   its cache (memory and xmpp-caps.xml) for the rest of the run. An answer
//   of more than maxFeatures entries, or larger than maxFeatureBytes, turns
//   into an error, which the library does not keep.
// - questions about the program's name and version, the local time and the
//   time since the user's last action, from anyone but the account's own
//   contacts, its other sessions and its server, lose their content: the
//   library answers them with an error, as for any question it does not know.
class NyPurpleStanzaFilter
{
public:
    static constexpr int maxCapabilities = 200;
    static constexpr int maxFeatures = 200;
    static constexpr int maxFeatureBytes = 32 * 1024;

    // Connects to the plug-in's signal; nothing happens without the plug-in.
    void attach();
    void detach();
    // One stanza received on the connection, changed in place.
    void filter(PurpleConnection* gc, xmlnode* packet);

private:
    static void onReceiving(PurpleConnection* gc, xmlnode** packet, void* data);
    static bool isKnownSender(PurpleConnection* gc, const char* from);
    static void dropAvatarAddresses(xmlnode* message);
    void limitCapabilities(xmlnode* presence);
    static void refuseLargeFeatures(xmlnode* iq);
    static void refusePersonalQuestion(PurpleConnection* gc, xmlnode* iq);
    static void refuseFileOffer(xmlnode* iq);
    static void dropUnaskedRegistration(PurpleConnection* gc, xmlnode* iq);
    static bool isOwnServer(PurpleConnection* gc, const char* from);

    // The capability tags the library was let ask about.
    QSet<QByteArray> capabilities;
    int handle = 0;
};
