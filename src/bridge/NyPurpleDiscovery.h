#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <connection.h>
#include <xmlnode.h>

class NyPurpleApi;

// The conference services of an XMPP account's own server, as the library
// discovers them at log-in: it asks the server for its items and each item
// for its identity. Reading those answers as they arrive, the helper reports
// every item that says it is a text conference service
// (NyPurpleApi::accountChatService). Only the items the account's own server
// listed count, so no other sender can slip a server in.
class NyPurpleDiscovery
{
public:
    explicit NyPurpleDiscovery(NyPurpleApi& api);

    // Follows the XMPP plug-in's incoming stanzas; a no-op without the plug-in.
    void start(void* handle);
    // Forgets what the account's last connection listed.
    void forget(PurpleAccount* account);
    // Reads one incoming stanza of that connection.
    void read(PurpleConnection* connection, xmlnode* packet);

    // The domain of a library login ("user@domain/resource"), lower-cased.
    static QString domainOf(const QString& username);

private:
    static void receiving(PurpleConnection* connection, xmlnode** packet, gpointer data);

    NyPurpleApi& api;
    // Per library account: the items its server listed and not yet
    // answered as conference services.
    QHash<PurpleAccount*, QSet<QString>> candidates;
};
