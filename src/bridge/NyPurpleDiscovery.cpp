/*
 * Follows the XMPP plug-in's incoming stanzas for service-discovery results. An items result from
 * the account's own domain replaces that account's candidate set. An info result from a candidate
 * that reports a text conference identity is emitted once through the api and removed from the
 * set. Every attribute is compared trimmed and lower-cased, so case differences in addresses do
 * not matter.
 */
#include "bridge/NyPurpleDiscovery.h"

#include "bridge/NyPurpleApi.h"
#include "bridge/NyPurpleXmppPlugin.h"
#include "core/NyLog.h"

#include <plugin.h>
#include <signals.h>

namespace {

const char* const itemsNamespace = "http://jabber.org/protocol/disco#items";
const char* const infoNamespace = "http://jabber.org/protocol/disco#info";
// More items than any server lists: the rest are not followed.
const int itemLimit = 200;

// A missing attribute gives an empty string, which the callers treat as absent.
QString attribute(xmlnode* node, const char* name)
{
    return QString::fromUtf8(xmlnode_get_attrib(node, name)).trimmed().toLower();
}

}

NyPurpleDiscovery::NyPurpleDiscovery(NyPurpleApi& owner)
    : api(owner)
{
}

void NyPurpleDiscovery::start(void* handle)
{
    PurplePlugin* xmpp = NyPurpleXmppPlugin::plugin();
    if (!xmpp)
        return;
    purple_signal_connect(xmpp, "jabber-receiving-xmlnode", handle, PURPLE_CALLBACK(receiving), this);
}

void NyPurpleDiscovery::forget(PurpleAccount* account)
{
    candidates.remove(account);
}

QString NyPurpleDiscovery::domainOf(const QString& username)
{
    const qsizetype at = username.indexOf(QLatin1Char('@'));
    const qsizetype slash = username.indexOf(QLatin1Char('/'), at + 1);
    const qsizetype end = slash < 0 ? username.size() : slash;
    return username.mid(at + 1, end - at - 1).toLower();
}

void NyPurpleDiscovery::receiving(PurpleConnection* connection, xmlnode** packet, gpointer data)
{
    // A stanza is read only when the connection, the packet and the helper passed at connect time
    // are all present.
    if (connection && packet && *packet && data)
        static_cast<NyPurpleDiscovery*>(data)->read(connection, *packet);
}

void NyPurpleDiscovery::read(PurpleConnection* connection, xmlnode* packet)
{
    if (!packet->name || qstrcmp(packet->name, "iq") != 0 || qstrcmp(xmlnode_get_attrib(packet, "type"), "result") != 0)
        return;
    PurpleAccount* account = purple_connection_get_account(connection);
    if (!account)
        return;
    const QString from = attribute(packet, "from");
    if (xmlnode* items = xmlnode_get_child_with_namespace(packet, "query", itemsNamespace)) {
        // The account's own server lists its items; nodes are no services.
        if (from.isEmpty() || from != domainOf(QString::fromUtf8(purple_account_get_username(account)))
            || xmlnode_get_attrib(items, "node"))
            return;
        // A new list replaces the old one entirely, so services the server no longer lists stop
        // counting.
        QSet<QString>& listed = candidates[account];
        listed.clear();
        // Items carrying a node, or with an empty jid, are skipped, and at most itemLimit
        // addresses are kept.
        for (xmlnode* item = xmlnode_get_child(items, "item"); item && listed.size() < itemLimit;
             item = xmlnode_get_next_twin(item))
            if (!xmlnode_get_attrib(item, "node") && !attribute(item, "jid").isEmpty())
                listed.insert(attribute(item, "jid"));
        return;
    }
    xmlnode* info = xmlnode_get_child_with_namespace(packet, "query", infoNamespace);
    const auto listed = candidates.find(account);
    if (!info || listed == candidates.end() || !listed->contains(from))
        return;
    for (xmlnode* identity = xmlnode_get_child(info, "identity"); identity;
         identity = xmlnode_get_next_twin(identity)) {
        if (attribute(identity, "category") != QLatin1String("conference")
            || attribute(identity, "type") != QLatin1String("text"))
            continue;
        // Removed before reporting, so a second answer from the same service is not reported
        // again.
        listed->remove(from);
        const uint id = api.accountIdOf(account);
        NyLog::instance()->trace("NyPurpleDiscovery - conference service %u\n", id);
        if (id != NyPurpleApi::NoAccountId)
            Q_EMIT api.accountChatService(id, from);
        return;
    }
}
