#include "bridge/NyPurpleStanzaFilter.h"

#include "bridge/NyPurpleXmppPlugin.h"
#include "core/NyLog.h"

#include <account.h>
#include <blist.h>
#include <conversation.h>
#include <plugin.h>
#include <prpl.h>
#include <signals.h>

#include <cstring>

namespace {

const char* const mediaSessions[] = { "urn:xmpp:jingle:1", "http://www.google.com/session" };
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

// Frees every element of the request: the plug-in acts on an iq by its
// first element only, and the next would take its place.
void emptyRequest(xmlnode* iq)
{
    for (xmlnode* child = iq->child; child;) {
        xmlnode* next = child->next;
        if (child->type == XMLNODE_TYPE_TAG)
            xmlnode_free(child);
        child = next;
    }
}

void removeChildren(xmlnode* parent, const char* name, const char* xmlns)
{
    while (xmlnode* child = xmlnode_get_child_with_namespace(parent, name, xmlns))
        xmlnode_free(child);
}

// The element after this one in document order, inside root only, without
// recursion: a stanza may nest as deep as its sender likes.
xmlnode* nextElement(xmlnode* root, xmlnode* node)
{
    for (xmlnode* child = node->child; child; child = child->next)
        if (child->type == XMLNODE_TYPE_TAG)
            return child;
    for (; node != root; node = node->parent)
        for (xmlnode* sibling = node->next; sibling; sibling = sibling->next)
            if (sibling->type == XMLNODE_TYPE_TAG)
                return sibling;
    return nullptr;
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
    PurplePlugin* jabber = NyPurpleXmppPlugin::plugin();
    if (!jabber)
        return;
    purple_signal_connect(jabber, "jabber-receiving-xmlnode", &handle, PURPLE_CALLBACK(onReceiving), this);
    purple_signal_connect(jabber, "jabber-sending-xmlnode", &handle, PURPLE_CALLBACK(onSending), this);
    purple_signal_connect(purple_connections_get_handle(), "signed-off", &handle, PURPLE_CALLBACK(onSignedOff),
                          this);
}

void NyPurpleStanzaFilter::detach()
{
    purple_signals_disconnect_by_handle(&handle);
    // The library unloads the plug-in as it quits.
    capabilityReset.cancel();
}

void NyPurpleStanzaFilter::onReceiving(PurpleConnection* gc, xmlnode** packet, void* data)
{
    if (packet && *packet)
        static_cast<NyPurpleStanzaFilter*>(data)->filter(gc, *packet);
}

void NyPurpleStanzaFilter::onSending(PurpleConnection* gc, xmlnode** packet, void* data)
{
    if (packet && *packet)
        static_cast<NyPurpleStanzaFilter*>(data)->sending(gc, *packet);
}

void NyPurpleStanzaFilter::sending(PurpleConnection* gc, xmlnode* packet)
{
    capabilities.noteQuestion(gc, packet);
}

void NyPurpleStanzaFilter::onSignedOff(PurpleConnection* gc, void* data)
{
    auto* filter = static_cast<NyPurpleStanzaFilter*>(data);
    filter->capabilities.forget(gc);
    filter->capabilityReset.connectionEnded(gc);
}

void NyPurpleStanzaFilter::filter(PurpleConnection* gc, xmlnode* packet)
{
    // The plug-in finds an avatar announcement in messages and in answers
    // alike, in more places than one: every stanza is looked through.
    dropAvatarAddresses(packet);
    if (isElement(packet, "presence")) {
        // Who sent it matters only to a presence with a tag.
        const bool tagged = NyPurpleCapabilityBudget::carriesTag(packet);
        capabilities.admit(gc, packet,
                           tagged ? (senderCheck ? senderCheck(gc, packet) : senderOf(gc, packet))
                                  : NyPurpleCapabilityBudget::Sender());
    } else if (isElement(packet, "iq")) {
        // Read once, before anything acts: refusing an answer rewrites its
        // type, which frees the text the attribute had.
        const char* type = xmlnode_get_attrib(packet, "type");
        const bool question = is(type, "get");
        const bool order = is(type, "set");
        const bool result = is(type, "result");
        const bool error = is(type, "error");
        type = nullptr;
        if (result || error)
            capabilities.checkAnswer(gc, packet);
        else if (question || order)
            refuseMediaSession(packet);
        if (question)
            refusePersonalQuestion(gc, packet);
        else if (order)
            refuseFileOffer(packet);
        if (result)
            dropUnaskedRegistration(gc, packet);
    }
}

void NyPurpleStanzaFilter::dropAvatarAddresses(xmlnode* stanza)
{
    // The plug-in reads an announcement's <info url='...'/> by the element's
    // name alone, under a parent it finds by name alone, in any of the
    // events and item lists of a message: every element of that name loses
    // its address, wherever it stands.
    for (xmlnode* element = stanza; element; element = nextElement(stanza, element)) {
        if (!is(element->name, "info"))
            continue;
        for (xmlnode* attribute = element->child; attribute;) {
            xmlnode* next = attribute->next;
            if (attribute->type == XMLNODE_TYPE_ATTRIB && is(attribute->name, "url")) {
                NyLog::instance()->trace("NyPurpleStanzaFilter - an avatar's address dropped\n");
                // Freeing an attribute unlinks it from its element.
                xmlnode_free(attribute);
            }
            attribute = next;
        }
    }
}

void NyPurpleStanzaFilter::refuseMediaSession(xmlnode* iq)
{
    // The plug-in acts on an iq by its first element only.
    xmlnode* request = firstElement(iq);
    if (!request)
        return;
    const char* xmlns = xmlnode_get_namespace(request);
    for (const char* session : mediaSessions)
        if (is(xmlns, session)) {
            // Without its content, the library answers as to a request it
            // does not know.
            NyLog::instance()->trace("NyPurpleStanzaFilter - a media session refused\n");
            emptyRequest(iq);
            return;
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
    emptyRequest(iq);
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

NyPurpleCapabilityBudget::Sender NyPurpleStanzaFilter::senderOf(PurpleConnection* gc, xmlnode* presence)
{
    NyPurpleCapabilityBudget::Sender sender;
    const char* from = xmlnode_get_attrib(presence, "from");
    PurpleAccount* account = gc ? purple_connection_get_account(gc) : nullptr;
    if (!from || !*from || !account)
        return sender;
    const QByteArray bare = bareOf(from).toLower();
    // The plug-in reads a presence from a room it is in as an occupant's, and
    // asks every occupant about its tag: the room pays for all of them.
    if (PurpleConversation* room
        = purple_find_conversation_with_account(PURPLE_CONV_TYPE_CHAT, bare.constData(), account)) {
        if (std::strchr(from, '/') && !purple_conv_chat_has_left(PURPLE_CONV_CHAT(room))) {
            sender.asked = true;
            sender.share = "room " + bare;
        }
        return sender;
    }
    // Anyone else it asks only when on the account's list, or when it is
    // the account itself; not the account's server, not a stranger.
    const QByteArray own = bareOf(purple_account_get_username(account)).toLower();
    if (bare == own || purple_find_buddy(account, bare.constData())) {
        sender.asked = true;
        sender.share = bare;
    }
    return sender;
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
