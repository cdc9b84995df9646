#include "bridge/NyPurpleStanzaFilter.h"

#include "core/NyLog.h"

#include <account.h>
#include <blist.h>
#include <plugin.h>
#include <prpl.h>
#include <signals.h>

#include <cstring>

namespace {

const char* const capsNamespace = "http://jabber.org/protocol/caps";
const char* const occupantNamespace = "http://jabber.org/protocol/muc#user";
const char* const discoInfoNamespace = "http://jabber.org/protocol/disco#info";
const char* const pubsubEventNamespace = "http://jabber.org/protocol/pubsub#event";
const char* const pubsubNamespace = "http://jabber.org/protocol/pubsub";
const char* const avatarMetadata[] = { "urn:xmpp:avatar:metadata",
                                       "http://www.xmpp.org/extensions/xep-0084.html#ns-metadata" };
const char* const personalQuestions[] = { "jabber:iq:version", "urn:xmpp:time", "jabber:iq:time", "jabber:iq:last" };
// The requests that offer a file: an out-of-band address, a stream initiation.
const struct
{
    const char* name;
    const char* xmlns;
} fileOffers[] = { { "query", "jabber:iq:oob" }, { "si", "http://jabber.org/protocol/si" } };
const char* const registerNamespace = "jabber:iq:register";

bool is(const char* text, const char* expected)
{
    return text && std::strcmp(text, expected) == 0;
}

bool isElement(const xmlnode* node, const char* name)
{
    return node && node->type == XMLNODE_TYPE_TAG && is(node->name, name);
}

xmlnode* firstElement(const xmlnode* node)
{
    for (xmlnode* child = node ? node->child : nullptr; child; child = child->next)
        if (child->type == XMLNODE_TYPE_TAG)
            return child;
    return nullptr;
}

// Frees every element child of that name and namespace.
void removeChildren(xmlnode* parent, const char* name, const char* xmlns)
{
    while (xmlnode* child = xmlnode_get_child_with_namespace(parent, name, xmlns))
        xmlnode_free(child);
}

// The part of an address before its resource, without the resource.
QByteArray bareOf(const char* address)
{
    const char* slash = std::strchr(address, '/');
    return slash ? QByteArray(address, int(slash - address)) : QByteArray(address);
}

}

void NyPurpleStanzaFilter::attach()
{
    PurplePlugin* jabber = purple_find_prpl("prpl-jabber");
    if (!jabber)
        return;
    purple_signal_connect(jabber, "jabber-receiving-xmlnode", &handle, PURPLE_CALLBACK(onReceiving), this);
}

void NyPurpleStanzaFilter::detach()
{
    purple_signals_disconnect_by_handle(&handle);
}

void NyPurpleStanzaFilter::onReceiving(PurpleConnection* gc, xmlnode** packet, void* data)
{
    if (packet && *packet)
        static_cast<NyPurpleStanzaFilter*>(data)->filter(gc, *packet);
}

void NyPurpleStanzaFilter::filter(PurpleConnection* gc, xmlnode* packet)
{
    if (isElement(packet, "message")) {
        dropAvatarAddresses(packet);
    } else if (isElement(packet, "presence")) {
        limitCapabilities(packet);
    } else if (isElement(packet, "iq")) {
        // Read once: refusing an answer rewrites its type, which frees the
        // text the attribute had.
        const char* type = xmlnode_get_attrib(packet, "type");
        const bool result = is(type, "result");
        if (result)
            refuseLargeFeatures(packet);
        else if (is(type, "get"))
            refusePersonalQuestion(gc, packet);
        else if (is(type, "set"))
            refuseFileOffer(packet);
        if (result)
            dropUnaskedRegistration(gc, packet);
        // An answer to the library's own request for a contact's avatar
        // announcement may carry an address as well.
        if (result)
            dropAvatarAddresses(packet);
    }
}

void NyPurpleStanzaFilter::dropAvatarAddresses(xmlnode* stanza)
{
    // <event|pubsub><items><item><metadata><info url='...'/>
    for (const char* container : { pubsubEventNamespace, pubsubNamespace }) {
        xmlnode* event = xmlnode_get_child_with_namespace(stanza, container == pubsubEventNamespace ? "event" : "pubsub",
                                                          container);
        if (!event)
            continue;
        for (xmlnode* items = xmlnode_get_child(event, "items"); items; items = xmlnode_get_next_twin(items))
            for (xmlnode* item = xmlnode_get_child(items, "item"); item; item = xmlnode_get_next_twin(item))
                for (const char* xmlns : avatarMetadata)
                    if (xmlnode* metadata = xmlnode_get_child_with_namespace(item, "metadata", xmlns))
                        for (xmlnode* info = xmlnode_get_child(metadata, "info"); info;
                             info = xmlnode_get_next_twin(info))
                            if (xmlnode_get_attrib(info, "url")) {
                                NyLog::instance()->trace("NyPurpleStanzaFilter - an avatar's address dropped\n");
                                xmlnode_remove_attrib(info, "url");
                            }
    }
}

void NyPurpleStanzaFilter::limitCapabilities(xmlnode* presence)
{
    xmlnode* caps = xmlnode_get_child_with_namespace(presence, "c", capsNamespace);
    if (!caps)
        return;
    if (xmlnode_get_child_with_namespace(presence, "x", occupantNamespace)) {
        removeChildren(presence, "c", capsNamespace);
        return;
    }
    QByteArray key;
    for (const char* attribute : { "node", "ver", "hash", "ext" }) {
        const char* value = xmlnode_get_attrib(caps, attribute);
        key += value ? value : "";
        key += '\n';
    }
    if (capabilities.contains(key))
        return;
    if (capabilities.size() >= maxCapabilities) {
        NyLog::instance()->trace("NyPurpleStanzaFilter - a capability tag past the limit dropped\n");
        removeChildren(presence, "c", capsNamespace);
        return;
    }
    capabilities.insert(key);
}

void NyPurpleStanzaFilter::refuseLargeFeatures(xmlnode* iq)
{
    xmlnode* query = xmlnode_get_child_with_namespace(iq, "query", discoInfoNamespace);
    const char* node = query ? xmlnode_get_attrib(query, "node") : nullptr;
    // Only answers about a capability tag ("node#ver") go to the cache.
    if (!node || !std::strchr(node, '#'))
        return;
    int entries = 0;
    qsizetype bytes = 0;
    for (xmlnode* child = query->child; child; child = child->next) {
        if (child->type != XMLNODE_TYPE_TAG)
            continue;
        ++entries;
        for (const char* attribute : { "var", "category", "type", "name" })
            if (const char* value = xmlnode_get_attrib(child, attribute))
                bytes += qsizetype(std::strlen(value));
        if (entries > maxFeatures || bytes > maxFeatureBytes) {
            NyLog::instance()->trace("NyPurpleStanzaFilter - an oversized capability answer refused\n");
            xmlnode_free(query);
            xmlnode_set_attrib(iq, "type", "error");
            return;
        }
    }
}

void NyPurpleStanzaFilter::refusePersonalQuestion(PurpleConnection* gc, xmlnode* iq)
{
    xmlnode* question = firstElement(iq);
    if (!question)
        return;
    const char* xmlns = xmlnode_get_namespace(question);
    bool personal = false;
    for (const char* known : personalQuestions)
        personal = personal || is(xmlns, known);
    if (!personal || isKnownSender(gc, xmlnode_get_attrib(iq, "from")))
        return;
    // Without its question, the library answers as to one it does not know.
    NyLog::instance()->trace("NyPurpleStanzaFilter - a stranger's question left unanswered\n");
    xmlnode_free(question);
}

void NyPurpleStanzaFilter::refuseFileOffer(xmlnode* iq)
{
    // Every offer goes, wherever it stands among the children: the library
    // reads the first element, which would otherwise be the next offer.
    bool refused = false;
    for (const auto& offer : fileOffers)
        while (xmlnode* child = xmlnode_get_child_with_namespace(iq, offer.name, offer.xmlns)) {
            xmlnode_free(child);
            refused = true;
        }
    if (refused)
        NyLog::instance()->trace("NyPurpleStanzaFilter - a file offer refused\n");
}

void NyPurpleStanzaFilter::dropUnaskedRegistration(PurpleConnection* gc, xmlnode* iq)
{
    if (!xmlnode_get_child_with_namespace(iq, "query", registerNamespace)
        || isOwnServer(gc, xmlnode_get_attrib(iq, "from")))
        return;
    // The library would keep the form for the user until the connection ends.
    NyLog::instance()->trace("NyPurpleStanzaFilter - a registration form nobody asked for dropped\n");
    removeChildren(iq, "query", registerNamespace);
}

bool NyPurpleStanzaFilter::isOwnServer(PurpleConnection* gc, const char* from)
{
    if (!from || !*from)
        return true;
    PurpleAccount* account = gc ? purple_connection_get_account(gc) : nullptr;
    if (!account)
        return false;
    const QByteArray own = bareOf(purple_account_get_username(account)).toLower();
    const qsizetype at = own.indexOf('@');
    return at >= 0 && QByteArray(from).toLower() == own.mid(at + 1);
}

bool NyPurpleStanzaFilter::isKnownSender(PurpleConnection* gc, const char* from)
{
    // Without a sender it comes from the account's own server.
    if (!from || !*from)
        return true;
    PurpleAccount* account = gc ? purple_connection_get_account(gc) : nullptr;
    if (!account)
        return false;
    const QByteArray sender = bareOf(from).toLower();
    const QByteArray own = bareOf(purple_account_get_username(account)).toLower();
    const qsizetype at = own.indexOf('@');
    if (sender == own || (at >= 0 && sender == own.mid(at + 1)))
        return true;
    return purple_find_buddy(account, sender.constData()) != nullptr;
}
