#include "bridge/NyPurpleCapabilityBudget.h"

#include "core/NyLog.h"

#include <cstring>

namespace {

const char* const capsNamespace = "http://jabber.org/protocol/caps";
const char* const discoInfoNamespace = "http://jabber.org/protocol/disco#info";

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

int elementChildren(const xmlnode* parent)
{
    int count = 0;
    for (const xmlnode* child = parent->child; child; child = child->next)
        count += child->type == XMLNODE_TYPE_TAG ? 1 : 0;
    return count;
}

// The query the plug-in reads an answer from, found as it finds it.
xmlnode* queryOf(xmlnode* iq)
{
    return xmlnode_get_child_with_namespace(iq, "query", discoInfoNamespace);
}

void trace(const char* what)
{
    NyLog::instance()->trace("NyPurpleStanzaFilter - %s\n", what);
}

}

bool NyPurpleCapabilityBudget::carriesTag(const xmlnode* presence)
{
    for (const xmlnode* child = presence->child; child; child = child->next)
        if (isElement(child, "c", capsNamespace))
            return true;
    return false;
}

void NyPurpleCapabilityBudget::dropTags(xmlnode* presence)
{
    for (xmlnode* child = presence->child; child;) {
        xmlnode* next = child->next;
        if (isElement(child, "c", capsNamespace))
            xmlnode_free(child);
        child = next;
    }
}

void NyPurpleCapabilityBudget::admit(PurpleConnection* gc, xmlnode* presence, const Sender& sender)
{
    expected.clear();
    expectedOn = nullptr;
    xmlnode* tag = nullptr;
    int tags = 0;
    for (xmlnode* child = presence->child; child; child = child->next)
        if (isElement(child, "c", capsNamespace) && ++tags == 1)
            tag = child;
    if (!tag)
        return;
    const char* from = xmlnode_get_attrib(presence, "from");
    // Nobody's client sends two tags; the plug-in would read one of them.
    // It asks no stranger about a tag.
    if (tags > 1 || !from || !sender.asked) {
        dropTags(presence);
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
        trace("a capability tag without a usable version dropped");
        xmlnode_free(tag);
        return;
    }
    const QByteArray nodeText(node, nodeLength);
    const QByteArray verText(ver, verLength);
    const QByteArray hashText = hash ? QByteArray(hash, hashLength) : QByteArray();
    const QByteArray* hashed = hash ? &hashText : nullptr;
    const QByteArray& share = sender.share;
    const bool clientKnown = cache.hasClient(nodeText, verText, hashed);
    int planned = 0;
    if (!clientKnown) {
        // The plug-in will ask: its answer needs room, as the question does.
        if (!hasRoomForQuestion(share, 0) || !fits(share, { NyPurpleCapabilityCache::recordBytes, 1 })) {
            trace("a capability tag past the budget dropped");
            xmlnode_free(tag);
            return;
        }
        expected.insert(nodeText + '#' + verText, Expected { Kind::Client, nodeText, verText, bool(hash), hashText, false });
        planned = 1;
    }
    expectedOn = gc;
    expectedTo = QByteArray(from).toLower();
    expectedShare = share;

    const char* ext = xmlnode_get_attrib(tag, "ext");
    if (!ext)
        return;
    // With a hash the plug-in ignores the tokens.
    if (hash || !*ext) {
        xmlnode_remove_attrib(tag, "ext");
        return;
    }
    admitExtensions(tag, nodeText, verText, clientKnown, share, planned);
}

void NyPurpleCapabilityBudget::admitExtensions(xmlnode* tag, const QByteArray& node, const QByteArray& ver,
                                               bool clientKnown, const QByteArray& share, int planned)
{
    // The plug-in splits the list at every space, empty tokens included, and
    // asks about every token it does not know. The list is read only as far
    // as its first maxExtensions tokens, kept or not: it may hold thousands.
    const char* ext = xmlnode_get_attrib(tag, "ext");
    QByteArray kept;
    int keptCount = 0;
    int read = 0;
    bool changed = false;
    for (const char* at = ext;; ++read) {
        if (read >= maxExtensions) {
            changed = true;
            break;
        }
        const char* space = std::strchr(at, ' ');
        const qsizetype length = space ? qsizetype(space - at) : lengthOf(at);
        bool keep = length <= maxText;
        if (keep) {
            const QByteArray token(at, length);
            const QByteArray question = node + '#' + token;
            if (cache.knowsExtension(node, token)) {
                // Asked no more.
            } else if (!clientKnown && token == ver) {
                // Its question could not be told from the tag's.
                keep = false;
            } else if (!hasRoomForQuestion(share, planned)) {
                keep = false;
            } else if (expected.contains(question)) {
                ++planned;
            } else if (fits(share, { NyPurpleCapabilityCache::recordBytes + length, 1 })) {
                expected.insert(question, Expected { Kind::Extension, node, token, false, QByteArray(), false });
                ++planned;
            } else {
                keep = false;
            }
        }
        if (keep) {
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
    if (keptCount > 0) {
        // The plug-in makes the node's table, and a client entry it knows
        // already writes that table from now on.
        NyPurpleCapabilityCache::Cost cost = cache.tableCost(node);
        if (clientKnown && cache.hasTable(node))
            cost.bytes += cache.carryCost(node, ver).bytes;
        if (fits(share, cost)) {
            charge(share, cost);
            cache.addTable(node);
            if (clientKnown) {
                const NyPurpleCapabilityCache::Cost carry = cache.carryCost(node, ver);
                charge(share, carry);
                cache.carryTable(node, ver);
            } else {
                expected[node + '#' + ver].carries = true;
            }
        } else {
            for (auto it = expected.begin(); it != expected.end();)
                it = it->kind == Kind::Extension ? expected.erase(it) : std::next(it);
            kept.clear();
            changed = true;
        }
    }
    if (!changed)
        return;
    trace("capability extensions past the budget dropped");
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
    xmlnode* query = queryOf(iq);
    const char* node = query ? xmlnode_get_attrib(query, "node") : nullptr;
    const char* id = xmlnode_get_attrib(iq, "id");
    const char* to = xmlnode_get_attrib(iq, "to");
    // The plug-in asks about a tag or a token as "node#ver" or "node#token".
    if (!node || !std::strchr(node, '#') || !id || !to)
        return;
    const auto at = qMakePair(gc, QByteArray(id));
    if (questions.contains(at))
        return;
    Question question;
    question.to = QByteArray(to).toLower();
    const auto found = gc == expectedOn && question.to == expectedTo ? expected.constFind(QByteArray(node))
                                                                     : expected.cend();
    if (found != expected.cend()) {
        question.about = *found;
        question.share = expectedShare;
    } else {
        // Not one the presence just read makes the plug-in ask: what its
        // answer would teach is not known, and it is refused.
        question.about.kind = Kind::Unknown;
        question.share = question.to;
    }
    ++shares[question.share].questions;
    questions.insert(at, question);
}

void NyPurpleCapabilityBudget::checkAnswer(PurpleConnection* gc, xmlnode* iq)
{
    const bool result = is(xmlnode_get_attrib(iq, "type"), "result");
    const char* id = xmlnode_get_attrib(iq, "id");
    const auto found = id ? questions.find(qMakePair(gc, QByteArray(id))) : questions.end();
    xmlnode* query = queryOf(iq);
    if (found == questions.end()) {
        // Not an answer to a question of the plug-in about capabilities; one
        // that says it is about a tag is held to the size of one all the same.
        const char* node = query ? xmlnode_get_attrib(query, "node") : nullptr;
        if (result && node && std::strchr(node, '#')
            && (elementChildren(query) > maxFeatures
                || NyPurpleCapabilityCache::writtenSize(query, 1, nullptr) > maxAnswerBytes)) {
            trace("an oversized capability answer refused");
            refuse(iq);
        }
        return;
    }
    const Question question = *found;
    // The plug-in takes the answer from the one it asked only; until that one
    // answers, the question still waits.
    const char* from = xmlnode_get_attrib(iq, "from");
    if (from && QByteArray(from).toLower() == question.to)
        questionDone(found);
    if (!result || !query)
        return;
    if (!keep(question, query)) {
        trace("a capability answer past the budget refused");
        refuse(iq);
    }
}

bool NyPurpleCapabilityBudget::keep(const Question& question, const xmlnode* query)
{
    const Expected& about = question.about;
    if (about.kind == Kind::Unknown || elementChildren(query) > maxFeatures)
        return false;
    if (about.kind == Kind::Client) {
        const QByteArray* hash = about.hashed ? &about.hash : nullptr;
        // The plug-in keeps the first answer about a tag and drops the others.
        if (cache.hasClient(about.node, about.name, hash))
            return true;
        const NyPurpleCapabilityCache::Client client = NyPurpleCapabilityCache::clientOf(about.node, about.name, hash, query);
        if (client.head + client.children > maxAnswerBytes)
            return false;
        const NyPurpleCapabilityCache::Cost cost = cache.clientCost(about.node, about.name, hash, client, about.carries);
        if (!fits(question.share, cost))
            return false;
        charge(question.share, cost);
        cache.addClient(about.node, about.name, hash, client, about.carries);
        return true;
    }
    const qsizetype size = NyPurpleCapabilityCache::extensionSize(about.name, query);
    if (size > maxAnswerBytes)
        return false;
    const NyPurpleCapabilityCache::Cost cost = cache.extensionCost(about.node, about.name, size);
    if (!fits(question.share, cost))
        return false;
    charge(question.share, cost);
    cache.addExtension(about.node, about.name, size);
    return true;
}

void NyPurpleCapabilityBudget::forget(PurpleConnection* gc)
{
    for (auto it = questions.begin(); it != questions.end();) {
        if (it.key().first != gc)
            ++it;
        else
            it = questionDone(it);
    }
    if (expectedOn == gc) {
        expected.clear();
        expectedOn = nullptr;
    }
}

bool NyPurpleCapabilityBudget::isEmpty() const
{
    return cache.entries() == 0 && cache.keptBytes() == 0 && shares.isEmpty() && questions.isEmpty();
}

void NyPurpleCapabilityBudget::clear()
{
    cache = NyPurpleCapabilityCache();
    shares.clear();
    questions.clear();
    expected.clear();
    expectedOn = nullptr;
    expectedTo.clear();
    expectedShare.clear();
}

NyPurpleCapabilityBudget::Questions::iterator NyPurpleCapabilityBudget::questionDone(Questions::iterator question)
{
    const auto share = shares.find(question->share);
    if (share != shares.end() && --share->questions <= 0 && share->bytes == 0 && share->entries == 0)
        shares.erase(share);
    return questions.erase(question);
}

bool NyPurpleCapabilityBudget::hasRoomForQuestion(const QByteArray& share, int planned) const
{
    if (questions.size() + planned >= maxQuestions)
        return false;
    const auto found = shares.constFind(share);
    return (found == shares.cend() ? 0 : found->questions) + planned < maxQuestionsPerShare;
}

bool NyPurpleCapabilityBudget::fits(const QByteArray& share, const NyPurpleCapabilityCache::Cost& cost) const
{
    if (cost.bytes <= 0 && cost.entries <= 0)
        return true;
    const Share used = shares.value(share);
    return cache.keptBytes() + cost.bytes <= maxBytes && cache.entries() + cost.entries <= maxEntries
        && used.bytes + cost.bytes <= maxShareBytes && used.entries + cost.entries <= maxShareEntries;
}

void NyPurpleCapabilityBudget::charge(const QByteArray& share, const NyPurpleCapabilityCache::Cost& cost)
{
    if (cost.bytes == 0 && cost.entries == 0)
        return;
    Share& used = shares[share];
    used.bytes += cost.bytes;
    used.entries += cost.entries;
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
