#include "bridge/NyPurpleCapabilityBudget.h"

#include "core/NyLog.h"

#include <cstring>

namespace {

const char* const capsNamespace = "http://jabber.org/protocol/caps";
const char* const occupantNamespace = "http://jabber.org/protocol/muc#user";
const char* const discoInfoNamespace = "http://jabber.org/protocol/disco#info";

// What a kept tag or token costs beside its texts: the plug-in's records
// and the markup around it in its cache file.
const qsizetype entryOverhead = 96;

bool is(const char* text, const char* expected)
{
    return text && std::strcmp(text, expected) == 0;
}

bool isElement(const xmlnode* node, const char* name, const char* xmlns)
{
    return node && node->type == XMLNODE_TYPE_TAG && is(node->name, name) && is(node->xmlns, xmlns);
}

qsizetype lengthOf(const char* text)
{
    return text ? qsizetype(std::strlen(text)) : 0;
}

// Written out, <, >, &, ' and " take up to six bytes each.
qsizetype escapedLength(const char* text, size_t length)
{
    qsizetype size = 0;
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        size += (c == '<' || c == '>' || c == '&' || c == '\'' || c == '"') ? 6 : 1;
    }
    return size;
}

QByteArray bareOf(const char* address)
{
    const char* slash = std::strchr(address, '/');
    return slash ? QByteArray(address, int(slash - address)) : QByteArray(address);
}

// The first child of that name and namespace, where the plug-in reads it.
xmlnode* childOf(xmlnode* parent, const char* name, const char* xmlns)
{
    for (xmlnode* child = parent->child; child; child = child->next)
        if (isElement(child, name, xmlns))
            return child;
    return nullptr;
}

int elementChildren(const xmlnode* parent)
{
    int count = 0;
    for (const xmlnode* child = parent->child; child; child = child->next)
        count += child->type == XMLNODE_TYPE_TAG ? 1 : 0;
    return count;
}

}

qsizetype NyPurpleCapabilityBudget::writtenSize(const xmlnode* element)
{
    qsizetype size = 0;
    // Walked without recursion: an answer may nest as deep as it likes.
    const xmlnode* node = element;
    while (node) {
        switch (node->type) {
        case XMLNODE_TYPE_TAG:
            size += 2 * lengthOf(node->name) + 5;
            // A namespace is written where it changes.
            if (node->xmlns && (node == element || !node->parent || !is(node->parent->xmlns, node->xmlns)))
                size += lengthOf(node->xmlns) + 9;
            break;
        case XMLNODE_TYPE_ATTRIB:
            size += lengthOf(node->name) + 4 + (node->data ? escapedLength(node->data, std::strlen(node->data)) : 0);
            break;
        case XMLNODE_TYPE_DATA:
            size += node->data ? escapedLength(node->data, node->data_sz) : 0;
            break;
        }
        if (node->type == XMLNODE_TYPE_TAG && node->child) {
            node = node->child;
            continue;
        }
        while (node != element && !node->next)
            node = node->parent;
        if (node == element)
            break;
        node = node->next;
    }
    return size;
}

void NyPurpleCapabilityBudget::admit(xmlnode* presence)
{
    xmlnode* tag = nullptr;
    int tags = 0;
    for (xmlnode* child = presence->child; child; child = child->next)
        if (isElement(child, "c", capsNamespace) && ++tags == 1)
            tag = child;
    if (!tag)
        return;
    const char* from = xmlnode_get_attrib(presence, "from");
    // Nobody's client sends two tags; the plug-in would read one of them.
    if (tags > 1 || !from || isOccupant(presence)) {
        for (xmlnode* child = presence->child; child;) {
            xmlnode* next = child->next;
            if (isElement(child, "c", capsNamespace))
                xmlnode_free(child);
            child = next;
        }
        return;
    }
    const char* node = xmlnode_get_attrib(tag, "node");
    const char* ver = xmlnode_get_attrib(tag, "ver");
    const char* hash = xmlnode_get_attrib(tag, "hash");
    const qsizetype nodeLength = lengthOf(node);
    const qsizetype verLength = lengthOf(ver);
    const qsizetype hashLength = lengthOf(hash);
    // The plug-in ignores a tag without both; longer texts are no client's.
    if (!nodeLength || !verLength || nodeLength > maxText || verLength > maxText || hashLength > maxText) {
        NyLog::instance()->trace("NyPurpleStanzaFilter - a capability tag without a usable version dropped\n");
        xmlnode_free(tag);
        return;
    }
    const bool room = hasRoomForQuestions(from);
    // Every presence of every contact comes here: the texts are put
    // together with one allocation each.
    QByteArray key;
    key.reserve(nodeLength + 1 + verLength);
    key.append(node, nodeLength).append('#').append(ver, verLength);
    // The plug-in keeps a tag under its node, version and hash.
    QByteArray identity;
    identity.reserve(4 + nodeLength + 9 + hashLength);
    identity.append("tag\n").append(node, nodeLength).append(hash ? "\nhash " : "\nno hash");
    if (hash)
        identity.append(hash, hashLength);
    // Whether the plug-in will ask about the tag is not known here (it asks
    // again about one whose answer it did not keep): it goes through only
    // while questions have room.
    if (!room || !letThrough(key, identity, nodeLength + verLength + hashLength + entryOverhead)) {
        NyLog::instance()->trace("NyPurpleStanzaFilter - a capability tag past the budget dropped\n");
        xmlnode_free(tag);
        return;
    }

    const char* ext = xmlnode_get_attrib(tag, "ext");
    if (!ext)
        return;
    // With a hash the plug-in ignores the tokens.
    if (hash || !*ext) {
        xmlnode_remove_attrib(tag, "ext");
        return;
    }
    // The plug-in splits the list at every space, empty tokens included, and
    // asks about every token it does not know. The list is read only as far
    // as the tokens kept: it may hold thousands.
    const QByteArray extensionIdentity = "extension\n" + QByteArray(node, nodeLength);
    QByteArray kept;
    int keptCount = 0;
    bool changed = false;
    for (const char* at = ext;;) {
        if (keptCount >= maxExtensions) {
            changed = true;
            break;
        }
        const char* space = std::strchr(at, ' ');
        const qsizetype length = space ? qsizetype(space - at) : lengthOf(at);
        if (length <= maxText
            && letThrough(QByteArray(node, nodeLength) + '#' + QByteArray(at, length), extensionIdentity,
                          nodeLength + length + entryOverhead)) {
            if (keptCount++)
                kept.append(' ');
            kept.append(at, length);
        } else {
            changed = true;
        }
        if (!space)
            break;
        at = space + 1;
    }
    if (!changed)
        return;
    NyLog::instance()->trace("NyPurpleStanzaFilter - capability extensions past the budget dropped\n");
    // Replacing the attribute frees the text ext points to.
    if (kept.isEmpty())
        xmlnode_remove_attrib(tag, "ext");
    else
        xmlnode_set_attrib(tag, "ext", kept.constData());
}

void NyPurpleCapabilityBudget::noteQuestion(PurpleConnection* gc, xmlnode* iq)
{
    if (!iq || iq->type != XMLNODE_TYPE_TAG || !is(iq->name, "iq") || !is(xmlnode_get_attrib(iq, "type"), "get"))
        return;
    xmlnode* query = childOf(iq, "query", discoInfoNamespace);
    const char* node = query ? xmlnode_get_attrib(query, "node") : nullptr;
    const char* id = xmlnode_get_attrib(iq, "id");
    const char* to = xmlnode_get_attrib(iq, "to");
    // The plug-in asks about a tag or a token as "node#ver" or "node#token".
    if (!node || !std::strchr(node, '#') || !id || !to)
        return;
    const auto at = qMakePair(gc, QByteArray(id));
    if (questions.contains(at))
        return;
    Question question { QByteArray(node), QByteArray(to).toLower(), bareOf(to).toLower() };
    ++questionsPerSender[question.sender];
    questions.insert(at, question);
}

void NyPurpleCapabilityBudget::checkAnswer(PurpleConnection* gc, xmlnode* iq)
{
    const bool result = is(xmlnode_get_attrib(iq, "type"), "result");
    const char* id = xmlnode_get_attrib(iq, "id");
    const auto found = id ? questions.constFind(qMakePair(gc, QByteArray(id))) : questions.cend();
    xmlnode* query = childOf(iq, "query", discoInfoNamespace);
    if (found == questions.cend()) {
        // Not an answer to a question of the plug-in about capabilities; one
        // that says it is about a tag is held to the size of one all the same.
        const char* node = query ? xmlnode_get_attrib(query, "node") : nullptr;
        if (result && node && std::strchr(node, '#')
            && (elementChildren(query) > maxFeatures || writtenSize(query) > maxAnswerBytes)) {
            NyLog::instance()->trace("NyPurpleStanzaFilter - an oversized capability answer refused\n");
            refuse(iq);
        }
        return;
    }
    const QByteArray key = found->key;
    // The plug-in takes the answer from the one it asked only; until that one
    // answers, the question still waits.
    const char* from = xmlnode_get_attrib(iq, "from");
    if (from && QByteArray(from).toLower() == found->to) {
        if (--questionsPerSender[found->sender] <= 0)
            questionsPerSender.remove(found->sender);
        questions.erase(found);
    }
    if (!result || !query)
        return;
    const qsizetype size = writtenSize(query);
    if (elementChildren(query) > maxFeatures || size > maxAnswerBytes) {
        NyLog::instance()->trace("NyPurpleStanzaFilter - an oversized capability answer refused\n");
        refuse(iq);
        return;
    }
    if (!entries.contains(key) && !letThrough(key, "asked", key.size() + entryOverhead)) {
        NyLog::instance()->trace("NyPurpleStanzaFilter - a capability answer past the budget refused\n");
        refuse(iq);
        return;
    }
    // The plug-in keeps one answer per tag or token: what this one adds is
    // what it holds beyond the largest kept before.
    Entry& entry = entries[key];
    const qsizetype extra = qMax<qsizetype>(0, size - entry.answerBytes);
    if (used + extra > maxBytes) {
        NyLog::instance()->trace("NyPurpleStanzaFilter - a capability answer past the budget refused\n");
        refuse(iq);
        return;
    }
    used += extra;
    entry.answerBytes += extra;
}

void NyPurpleCapabilityBudget::forget(PurpleConnection* gc)
{
    for (auto it = questions.begin(); it != questions.end();) {
        if (it.key().first != gc) {
            ++it;
            continue;
        }
        if (--questionsPerSender[it->sender] <= 0)
            questionsPerSender.remove(it->sender);
        it = questions.erase(it);
    }
}

bool NyPurpleCapabilityBudget::isOccupant(xmlnode* presence)
{
    return childOf(presence, "x", occupantNamespace) != nullptr;
}

bool NyPurpleCapabilityBudget::hasRoomForQuestions(const char* from) const
{
    if (questions.size() >= maxQuestions)
        return false;
    return questionsPerSender.isEmpty() || questionsPerSender.value(bareOf(from).toLower()) < maxQuestionsPerSender;
}

bool NyPurpleCapabilityBudget::letThrough(const QByteArray& key, const QByteArray& identity, qsizetype cost)
{
    const auto known = entries.constFind(key);
    if (known != entries.cend())
        return known->identity == identity;
    if (entries.size() >= maxEntries || used + cost > maxBytes)
        return false;
    entries.insert(key, Entry { identity, 0 });
    used += cost;
    return true;
}

void NyPurpleCapabilityBudget::refuse(xmlnode* iq)
{
    // Without its content, as an error, the answer is one the plug-in does
    // not keep.
    for (xmlnode* child = iq->child; child;) {
        xmlnode* next = child->next;
        if (child->type == XMLNODE_TYPE_TAG)
            xmlnode_free(child);
        child = next;
    }
    xmlnode_set_attrib(iq, "type", "error");
}
