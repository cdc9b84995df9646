// Stanzas from anyone as the XMPP plug-in would get them, through the
// stanza filter first. The input is a run of stanzas, one per block ended by
// an empty line, each read by the library's own XML reader; a stanza inside
// <sent> is one the plug-in sends. Once filtered, no element named info
// keeps a web address, no request asks for a media session, a stranger's
// personal question is gone whole, a presence keeps one capability tag at
// most with a few extension tokens, and none from a stranger; an oversized
// capability answer is an error, the capability budget holds in the whole
// and for each sender, and every stanza's written size is what the
// library's writer makes of it. A sender whose address starts with "c" is
// taken as a contact, one of a domain that starts with "room" as a room's
// occupant, anyone else as a stranger.
#include "NyFuzzSupport.h"

#include "bridge/NyPurpleStanzaFilter.h"

#include <xmlnode.h>

#include <glib.h>

#include <cstring>
#include <set>
#include <vector>

// libpurple's, from a header that only C can read.
extern "C" void purple_dbus_init_ids(void);

namespace {

bool is(const char* text, const char* expected)
{
    return text && std::strcmp(text, expected) == 0;
}

xmlnode* firstElement(xmlnode* node)
{
    for (xmlnode* child = node->child; child; child = child->next)
        if (child->type == XMLNODE_TYPE_TAG)
            return child;
    return nullptr;
}

// Every element below root, root included, without recursion.
template <typename Visit>
void forEachElement(xmlnode* root, Visit visit)
{
    xmlnode* node = root;
    while (node) {
        if (node->type == XMLNODE_TYPE_TAG)
            visit(node);
        if (node->type == XMLNODE_TYPE_TAG && node->child) {
            node = node->child;
            continue;
        }
        while (node != root && !node->next)
            node = node->parent;
        if (node == root)
            break;
        node = node->next;
    }
}

QByteArray bareOf(const char* address)
{
    const char* slash = std::strchr(address, '/');
    return slash ? QByteArray(address, int(slash - address)) : QByteArray(address);
}

NyPurpleCapabilityBudget::Sender senderOf(PurpleConnection*, xmlnode* presence)
{
    NyPurpleCapabilityBudget::Sender sender;
    const char* from = xmlnode_get_attrib(presence, "from");
    if (!from)
        return sender;
    const QByteArray bare = bareOf(from).toLower();
    const qsizetype at = bare.indexOf('@');
    if (at >= 0 && bare.mid(at + 1).startsWith("room")) {
        sender.asked = std::strchr(from, '/') != nullptr;
        sender.share = "room " + bare;
    } else if (bare.startsWith('c')) {
        sender.asked = true;
        sender.share = bare;
    }
    return sender;
}

// Every share a presence of the run may have paid from.
std::set<QByteArray> sharesSeen;

void check(xmlnode* stanza)
{
    forEachElement(stanza, [](xmlnode* element) {
        if (is(element->name, "info") && xmlnode_get_attrib(element, "url"))
            NyFuzz::fail("an avatar address left for the library");
    });
    const char* type = xmlnode_get_attrib(stanza, "type");
    if (is(stanza->name, "iq") && (is(type, "get") || is(type, "set"))) {
        xmlnode* request = firstElement(stanza);
        const char* xmlns = request ? xmlnode_get_namespace(request) : nullptr;
        if (is(xmlns, "urn:xmpp:jingle:1") || is(xmlns, "http://www.google.com/session"))
            NyFuzz::fail("a media session left for the library");
        // The filter has no connection here: every sender is a stranger.
        const char* from = xmlnode_get_attrib(stanza, "from");
        if (is(type, "get") && from && *from
            && (is(xmlns, "jabber:iq:version") || is(xmlns, "urn:xmpp:time") || is(xmlns, "jabber:iq:time")
                || is(xmlns, "jabber:iq:last")))
            NyFuzz::fail("a stranger's personal question left for the library");
    }
    if (is(stanza->name, "presence")) {
        int tags = 0;
        for (xmlnode* child = stanza->child; child; child = child->next) {
            if (child->type != XMLNODE_TYPE_TAG || !is(child->name, "c")
                || !is(child->xmlns, "http://jabber.org/protocol/caps"))
                continue;
            ++tags;
            if (!senderOf(nullptr, stanza).asked)
                NyFuzz::fail("a stranger's capability tag left for the library");
            if (const char* ext = xmlnode_get_attrib(child, "ext")) {
                if (xmlnode_get_attrib(child, "hash"))
                    NyFuzz::fail("extension tokens left beside a hash");
                int tokens = 1;
                for (const char* c = ext; *c; ++c)
                    tokens += *c == ' ' ? 1 : 0;
                if (tokens > NyPurpleCapabilityBudget::maxExtensions)
                    NyFuzz::fail("too many extension tokens left");
            }
        }
        if (tags > 1)
            NyFuzz::fail("more than one capability tag left");
        sharesSeen.insert(senderOf(nullptr, stanza).share);
    }
    if (is(stanza->name, "iq") && is(type, "result")) {
        xmlnode* query = xmlnode_get_child_with_namespace(stanza, "query", "http://jabber.org/protocol/disco#info");
        const char* node = query ? xmlnode_get_attrib(query, "node") : nullptr;
        if (node && std::strchr(node, '#')) {
            int entries = 0;
            for (xmlnode* child = query->child; child; child = child->next)
                entries += child->type == XMLNODE_TYPE_TAG ? 1 : 0;
            if (entries > NyPurpleCapabilityBudget::maxFeatures
                || NyPurpleCapabilityCache::writtenSize(query, 1, nullptr) > NyPurpleCapabilityBudget::maxAnswerBytes)
                NyFuzz::fail("an oversized capability answer left for the library");
        }
    }
}

}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    NyFuzz::start(argc, argv);
    // The library registers every element it makes in tables that its start
    // creates first; the rest of the library is not needed here.
    purple_dbus_init_ids();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Read by the library's own reader first, which the time bound leaves
    // out: it is the library's cost, paid for every stanza anyway.
    std::vector<xmlnode*> stanzas;
    const char* text = reinterpret_cast<const char*>(data);
    size_t start = 0;
    while (start < size) {
        const void* gap = memmem(text + start, size - start, "\n\n", 2);
        const size_t end = gap ? size_t(static_cast<const char*>(gap) - text) : size;
        if (end > start)
            if (xmlnode* stanza = xmlnode_from_str(text + start, gssize(end - start)))
                stanzas.push_back(stanza);
        start = end + 2;
    }

    // The written size of every stanza as read, against the library's writer.
    for (xmlnode* stanza : stanzas) {
        int length = 0;
        char* text = xmlnode_to_formatted_str(stanza, &length);
        g_free(text);
        if (NyPurpleCapabilityCache::writtenSize(stanza, 0, nullptr) + 41 != length)
            NyFuzz::fail("a written size that is not the library's");
    }

    NyPurpleStanzaFilter filter;
    filter.setSenderCheck(senderOf);
    sharesSeen.clear();
    {
        NyFuzz::TimeBound bound;
        for (xmlnode* stanza : stanzas) {
            if (!is(stanza->name, "sent"))
                filter.filter(nullptr, stanza);
            else if (xmlnode* sent = firstElement(stanza))
                filter.sending(nullptr, sent);
        }
    }
    for (xmlnode* stanza : stanzas) {
        if (!is(stanza->name, "sent"))
            check(stanza);
        xmlnode_free(stanza);
    }
    const NyPurpleCapabilityBudget& budget = filter.capabilityBudget();
    if (budget.usedBytes() > NyPurpleCapabilityBudget::maxBytes
        || budget.usedEntries() > NyPurpleCapabilityBudget::maxEntries || budget.fileBytes() > budget.usedBytes())
        NyFuzz::fail("the capability budget overrun");
    for (const QByteArray& share : sharesSeen)
        if (budget.shareBytes(share) > NyPurpleCapabilityBudget::maxShareBytes
            || budget.shareEntries(share) > NyPurpleCapabilityBudget::maxShareEntries)
            NyFuzz::fail("a sender's share of the capability budget overrun");
    return 0;
}
