/*
 * Tracks, in bytes only, what the XMPP plug-in keeps of capability answers and how large its cache
 * file grows. The static helpers turn an answer into sizes: escapedSize, writtenSize, clientOf and
 * extensionSize. Each change has a cost method and an add method that run the same "after"
 * computation. The cost runs it on copies and returns the change in keptBytes, so a cost always
 * matches the add that follows it. All running sums live in totals. When a table changes, its old
 * tableWritten and tableHeld shares are subtracted, the table is changed, and the new shares are
 * added back.
 */
#include "bridge/NyPurpleCapabilityCache.h"

#include <climits>
#include <cstring>

namespace {

// "<?xml version='1.0' encoding='UTF-8' ?>" and two line ends.
const qsizetype declarationBytes = 41;
// "<capabilities>\n" and "</capabilities>\n", or "<capabilities/>\n".
const qsizetype openRootBytes = 15;
const qsizetype closeRootBytes = 16;
const qsizetype emptyRootBytes = 16;
// A client entry with children: ">\n" after its head, "\t</client>\n" last;
// without: "/>\n".
const qsizetype clientOpenBytes = 2;
const qsizetype clientCloseBytes = 11;
const qsizetype clientEmptyBytes = 3;

qsizetype lengthOf(const char* text)
{
    // A null text counts as empty.
    return text ? qsizetype(std::strlen(text)) : 0;
}

qsizetype escaped(const char* text)
{
    return text ? NyPurpleCapabilityCache::escapedSize(text, std::strlen(text)) : 0;
}

qsizetype escaped(const QByteArray& text)
{
    // Embedded NULs in the array are counted, one byte each, since the whole size is passed.
    return NyPurpleCapabilityCache::escapedSize(text.constData(), size_t(text.size()));
}

// " name='value'", the value escaped.
qsizetype attribute(const char* name, qsizetype escapedValue)
{
    // The 4 is the space, '=' and two quotes. For example, " var='x'" is 3 + 4 + 1 = 8.
    return lengthOf(name) + 4 + escapedValue;
}

bool is(const char* text, const char* expected)
{
    return text && std::strcmp(text, expected) == 0;
}

const xmlnode* firstTag(const xmlnode* node)
{
    // Attributes and text siblings are skipped; null when no tag follows.
    for (; node; node = node->next)
        if (node->type == XMLNODE_TYPE_TAG)
            return node;
    return nullptr;
}

struct NamespaceSize
{
    qsizetype size = 0;
};

void addNamespace(gpointer key, gpointer value, gpointer data)
{
    // Written as " xmlns:key='value'" or " xmlns='value'", as they are.
    const qsizetype keyLength = lengthOf(static_cast<const char*>(key));
    // " xmlns:" plus the quotes and '=' around the value make 10; " xmlns=''" makes 9. The value
    // is counted unescaped.
    static_cast<NamespaceSize*>(data)->size
        += (keyLength ? 10 + keyLength : 9) + lengthOf(static_cast<const char*>(value));
}

}

// Entities are counted by length: "&amp;" is 5, "&lt;"/"&gt;" are 4, "&apos;"/"&quot;" are 6. For
// example, "a<b" gives 1 + 4 + 1 = 6. NUL, tab, line feed and carriage return count as one byte
// each.
qsizetype NyPurpleCapabilityCache::escapedSize(const char* text, size_t length)
{
    qsizetype size = 0;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '&':
            size += 5;
            break;
        case '<':
        case '>':
            size += 4;
            break;
        case '\'':
        case '"':
            size += 6;
            break;
        default:
            if ((c >= 0x1 && c <= 0x8) || c == 0xb || c == 0xc || (c >= 0xe && c <= 0x1f) || c == 0x7f) {
                // "&#x%x;"
                size += c < 0x10 ? 5 : 6;
            } else if (c == 0xc2 && i + 1 < length) {
                // The control characters U+0080 to U+009F but U+0085.
                const unsigned char next = static_cast<unsigned char>(text[i + 1]);
                // The two-byte UTF-8 sequence becomes one reference such as "&#x80;", 6 bytes, so
                // the second byte is consumed here.
                if (next >= 0x80 && next <= 0x9f && next != 0x85) {
                    size += 6;
                    ++i;
                } else {
                    // A lone 0xc2, or one before any other byte, is copied as is.
                    size += 1;
                }
            } else {
                size += 1;
            }
        }
    }
    return size;
}

qsizetype NyPurpleCapabilityCache::writtenSize(const xmlnode* element, int depth, const char* parentXmlns)
{
    qsizetype size = 0;
    // Below an element with text in it, everything is written without tabs
    // and line ends: the depth of the shallowest such element still open.
    int plainBelow = INT_MAX;
    // Walked without recursion: an element may nest as deep as it likes.
    const xmlnode* node = element;
    int level = depth;
    for (;;) {
        // Only elements nested strictly deeper than the text-bearing element lose their tabs and
        // line ends; that element's own tags stay formatted.
        const bool formatted = level <= plainBelow;
        // A prefix adds "prefix:", which is its length plus the colon.
        const qsizetype name = escaped(node->name) + (node->prefix ? lengthOf(node->prefix) + 1 : 0);
        // Tabs for the indent, then '<'.
        size += (formatted && level > 0 ? level : 0) + 1 + name;
        // When a namespace map is present, it replaces the single xmlns attribute.
        if (node->namespace_map) {
            NamespaceSize namespaces;
            g_hash_table_foreach(node->namespace_map, addNamespace, &namespaces);
            size += namespaces.size;
        } else if (node->xmlns) {
            const char* above = node == element ? parentXmlns : node->parent ? node->parent->xmlns : nullptr;
            // The starting element compares against the caller's namespace. Every other element
            // compares against its parent's. The 9 bytes are " xmlns=''".
            if (!above || std::strcmp(above, node->xmlns) != 0)
                size += 9 + escaped(node->xmlns);
        }
        bool hasChildren = false;
        bool hasText = false;
        for (const xmlnode* child = node->child; child; child = child->next) {
            if (child->type == XMLNODE_TYPE_ATTRIB) {
                // Each attribute is " name='value'": 4 bytes, plus "prefix:" when there is a
                // prefix, plus the escaped name and value.
                size += 4 + (child->prefix ? lengthOf(child->prefix) + 1 : 0) + escaped(child->name)
                      + escaped(child->data);
            } else {
                hasChildren = true;
                if (child->type == XMLNODE_TYPE_DATA) {
                    hasText = true;
                    // Written up to its first NUL, if any.
                    if (child->data && child->data_sz > 0) {
                        const void* end = std::memchr(child->data, 0, child->data_sz);
                        size += escapedSize(child->data,
                                            end ? size_t(static_cast<const char*>(end) - child->data) : child->data_sz);
                    }
                }
            }
        }
        if (!hasChildren) {
            // An empty element is closed by "/>", plus a line end when formatted.
            size += 2 + (formatted ? 1 : 0);
        } else {
            // With text inside, no line end follows '>' and the closing tag gets no indent. For
            // example, a tag-only element "x" at level 2 adds ">\n" (2) and "\t\t</x>\n" (7).
            const bool pretty = formatted && !hasText;
            size += 1 + (pretty ? 1 : 0);
            size += (pretty && level > 0 ? level : 0) + 3 + name + (formatted ? 1 : 0);
            // Only the first, shallowest text-bearing element sets the mark; deeper ones are
            // already unformatted.
            if (!pretty && plainBelow == INT_MAX)
                plainBelow = level;
            // The closing tag is already counted, so only the first tag child needs a visit; its
            // text siblings were counted above.
            if (const xmlnode* child = firstTag(node->child)) {
                node = child;
                ++level;
                continue;
            }
        }
        // The element is done: on to the next one after it.
        for (;;) {
            // Leaving the element that set the mark restores formatting for what follows.
            if (level == plainBelow)
                plainBelow = INT_MAX;
            // The walk stops at the starting element, so its siblings are never measured.
            if (node == element)
                return size;
            if (const xmlnode* sibling = firstTag(node->next)) {
                node = sibling;
                break;
            }
            // The parent's closing tag was counted when it was opened, so climbing adds nothing.
            node = node->parent;
            --level;
        }
    }
}

NyPurpleCapabilityCache::Client NyPurpleCapabilityCache::clientOf(const QByteArray& node, const QByteArray& ver,
                                                                  const QByteArray* hash, const xmlnode* query)
{
    // "\t<client" is 1 + 7 = 8 bytes.
    Client client;
    // "\t<client" and its attributes.
    client.head = 8 + attribute("node", escaped(node)) + attribute("ver", escaped(ver))
                + (hash ? attribute("hash", escaped(*hash)) : 0);
    // What the plug-in reads of an answer, each at the second level.
    for (const xmlnode* child = query ? query->child : nullptr; child; child = child->next) {
        if (child->type != XMLNODE_TYPE_TAG)
            continue;
        // xmlnode_get_attrib takes a non-const node; it is only read here.
        xmlnode* element = const_cast<xmlnode*>(child);
        if (is(child->name, "identity")) {
            const char* category = xmlnode_get_attrib(element, "category");
            const char* type = xmlnode_get_attrib(element, "type");
            const char* name = xmlnode_get_attrib(element, "name");
            const char* lang = xmlnode_get_attrib(element, "lang");
            // An identity without category or type adds nothing.
            if (!category || !type)
                continue;
            // Written as two tabs, "<identity" (9), its attributes, then "/>\n" (3).
            client.children += 2 + 9 + attribute("category", escaped(category)) + attribute("type", escaped(type))
                             + (name ? attribute("name", escaped(name)) : 0)
                             + (lang ? attribute("lang", escaped(lang)) : 0) + 3;
        } else if (is(child->name, "feature")) {
            if (const char* var = xmlnode_get_attrib(element, "var"))
                client.children += 2 + 8 + attribute("var", escaped(var)) + 3;
        } else if (is(child->name, "x") && is(child->xmlns, "jabber:x:data")) {
            // A data form is measured whole at depth 2. A null parent namespace makes its xmlns
            // always count.
            client.children += writtenSize(child, 2, nullptr);
        }
    }
    return client;
}

qsizetype NyPurpleCapabilityCache::extensionSize(const QByteArray& token, const xmlnode* query)
{
    // "\t\t<ext identifier='...'" and its features at the third level.
    const qsizetype head = 6 + attribute("identifier", escaped(token));
    qsizetype features = 0;
    bool any = false;
    xmlnode* feature = query ? xmlnode_get_child(query, "feature") : nullptr;
    for (; feature; feature = xmlnode_get_next_twin(feature)) {
        if (const char* var = xmlnode_get_attrib(feature, "var")) {
            // Each feature is three tabs, "<feature" (8), its var and "/>\n".
            features += 3 + 8 + attribute("var", escaped(var)) + 3;
            any = true;
        }
    }
    // With features, the element adds ">\n", then the features, then "\t\t</ext>\n" (9). Without
    // them, it is closed by "/>\n".
    return any ? head + 2 + features + 9 : head + 3;
}

QByteArray NyPurpleCapabilityCache::clientKey(const QByteArray& node, const QByteArray& ver, const QByteArray* hash)
{
    // Lengths first: no text can pass for another's.
    QByteArray key;
    // The 24 extra bytes leave room for the three decimal lengths, colons and the dash.
    key.reserve(node.size() + ver.size() + (hash ? hash->size() : 0) + 24);
    // For example, node "ab" and ver "c" without a hash give "2:ab1:c-". The '-' keeps a missing
    // hash apart from an empty one, "0:".
    key.append(QByteArray::number(node.size())).append(':').append(node);
    key.append(QByteArray::number(ver.size())).append(':').append(ver);
    if (hash)
        key.append(QByteArray::number(hash->size())).append(':').append(*hash);
    else
        key.append('-');
    return key;
}

bool NyPurpleCapabilityCache::hasClient(const QByteArray& node, const QByteArray& ver, const QByteArray* hash) const
{
    return clients.contains(clientKey(node, ver, hash));
}

bool NyPurpleCapabilityCache::hasTable(const QByteArray& node) const
{
    return tables.contains(node);
}

bool NyPurpleCapabilityCache::knowsExtension(const QByteArray& node, const QByteArray& token) const
{
    const auto table = tables.constFind(node);
    if (table == tables.cend())
        return false;
    const auto size = table->extensions.constFind(token);
    // A token's element without features is one of "<ext .../>" alone.
    return size != table->extensions.cend() && *size > 6 + attribute("identifier", escaped(token)) + 3;
}

bool NyPurpleCapabilityCache::carriesTable(const QByteArray& node, const QByteArray& ver) const
{
    // Only the key without a hash can carry a table.
    const auto client = clients.constFind(clientKey(node, ver, nullptr));
    return client != clients.cend() && client->carries;
}

qsizetype NyPurpleCapabilityCache::plainSize(const Client& client)
{
    // For example, head 40 with 20 bytes of children gives 40 + 2 + 20 + 11 = 73; with no children
    // it gives 40 + 3 = 43.
    return client.head + (client.children > 0 ? clientOpenBytes + client.children + clientCloseBytes : clientEmptyBytes);
}

qsizetype NyPurpleCapabilityCache::tableWritten(const Table& table)
{
    // Every carrier writes its own head and children, ">\n" and "\t</client>\n", and a full copy
    // of the table. For example, 2 carriers with a base of 100 and a table of 50 give 100 + 26 +
    // 100 = 226.
    const qsizetype full = table.carriersBase + (clientOpenBytes + clientCloseBytes) * table.carriers
                         + qsizetype(table.carriers) * table.size;
    // A carrier with no children of its own and an empty table is written
    // as an empty element.
    return table.size > 0 ? full
                          : full - (clientOpenBytes + clientCloseBytes - clientEmptyBytes) * table.bareCarriers;
}

qsizetype NyPurpleCapabilityCache::tableHeld(const Table& table)
{
    // A carried table shows in the file instead, so it is never counted twice.
    return table.carriers == 0 ? table.size : 0;
}

qsizetype NyPurpleCapabilityCache::fileFor(const Totals& totals)
{
    // The plug-in writes its file after it kept a client entry or a token.
    if (totals.clients == 0 && totals.extensions == 0)
        return 0;
    // Tokens alone still make the file written, with an empty root.
    if (totals.clients == 0)
        return declarationBytes + emptyRootBytes;
    return declarationBytes + openRootBytes + totals.plainClients + totals.tablesWritten + closeRootBytes;
}

qsizetype NyPurpleCapabilityCache::keptFor(const Totals& totals)
{
    return fileFor(totals) + totals.tablesHeld + totals.records;
}

qsizetype NyPurpleCapabilityCache::fileBytes() const
{
    return fileFor(totals);
}

qsizetype NyPurpleCapabilityCache::keptBytes() const
{
    return keptFor(totals);
}

NyPurpleCapabilityCache::Cost NyPurpleCapabilityCache::tableCost(const QByteArray& node) const
{
    if (tables.contains(node))
        return {};
    // A new table costs its record and its node bytes, and counts as one entry.
    return { recordBytes + node.size(), 1 };
}

void NyPurpleCapabilityCache::addTable(const QByteArray& node)
{
    if (tables.contains(node))
        return;
    tables.insert(node, Table());
    // The entry count comes from tables.size(), so only the bytes go into totals.
    totals.records += recordBytes + node.size();
}

NyPurpleCapabilityCache::Totals NyPurpleCapabilityCache::afterCarry(const ClientRecord& record, Table& table) const
{
    Totals after = totals;
    // The client stops being written on its own and becomes one of the table's carriers.
    after.plainClients -= plainSize(record.written);
    addCarrier(after, record.written, table);
    return after;
}

void NyPurpleCapabilityCache::addCarrier(Totals& after, const Client& carrier, Table& table)
{
    // Old shares are removed before the table changes and the new ones added after. The table is
    // changed in place, so cost callers pass a copy.
    after.tablesWritten -= tableWritten(table);
    after.tablesHeld -= tableHeld(table);
    ++table.carriers;
    table.carriersBase += carrier.head + carrier.children;
    table.bareCarriers += carrier.children == 0 ? 1 : 0;
    after.tablesWritten += tableWritten(table);
    after.tablesHeld += tableHeld(table);
}

NyPurpleCapabilityCache::Cost NyPurpleCapabilityCache::carryCost(const QByteArray& node, const QByteArray& ver) const
{
    const auto client = clients.constFind(clientKey(node, ver, nullptr));
    const auto table = tables.constFind(node);
    // An unknown entry, one already carrying, or a missing table changes nothing.
    if (client == clients.cend() || client->carries || table == tables.cend())
        return {};
    Table changed = *table;
    return { keptFor(afterCarry(*client, changed)) - keptBytes(), 0 };
}

void NyPurpleCapabilityCache::carryTable(const QByteArray& node, const QByteArray& ver)
{
    const auto client = clients.find(clientKey(node, ver, nullptr));
    const auto table = tables.find(node);
    if (client == clients.end() || client->carries || table == tables.end())
        return;
    // Here the real table is changed along with the totals.
    totals = afterCarry(*client, *table);
    client->carries = true;
}

NyPurpleCapabilityCache::Totals NyPurpleCapabilityCache::afterClient(const Client& client, bool carries,
                                                                    Table* table) const
{
    Totals after = totals;
    ++after.clients;
    after.records += recordBytes;
    // Without a table to write, the entry counts as a plain client.
    if (!carries || !table) {
        after.plainClients += plainSize(client);
        return after;
    }
    addCarrier(after, client, *table);
    return after;
}

NyPurpleCapabilityCache::Cost NyPurpleCapabilityCache::clientCost(const QByteArray& node, const QByteArray& ver,
                                                                  const QByteArray* hash, const Client& client,
                                                                  bool carries) const
{
    if (hasClient(node, ver, hash))
        return {};
    const auto table = tables.constFind(node);
    // Only an entry without a hash writes a table, and only when its node's table already exists.
    const bool writesTable = carries && !hash && table != tables.cend();
    Table changed = writesTable ? *table : Table();
    return { keptFor(afterClient(client, writesTable, writesTable ? &changed : nullptr)) - keptBytes(), 1 };
}

void NyPurpleCapabilityCache::addClient(const QByteArray& node, const QByteArray& ver, const QByteArray* hash,
                                        const Client& client, bool carries)
{
    const QByteArray key = clientKey(node, ver, hash);
    if (clients.contains(key))
        return;
    const auto table = tables.find(node);
    const bool writesTable = carries && !hash && table != tables.end();
    totals = afterClient(client, writesTable, writesTable ? &*table : nullptr);
    // What is stored is whether the table is actually written, not the carries request.
    clients.insert(key, ClientRecord { client, writesTable });
}

NyPurpleCapabilityCache::Totals NyPurpleCapabilityCache::afterExtension(const QByteArray& token, qsizetype size,
                                                                       Table& table) const
{
    Totals after = totals;
    const auto known = table.extensions.constFind(token);
    // Only a new token adds an entry and a record; an answer again about a known token only
    // replaces its size.
    if (known == table.extensions.cend()) {
        ++after.extensions;
        after.records += recordBytes;
    }
    after.tablesWritten -= tableWritten(table);
    after.tablesHeld -= tableHeld(table);
    // For example, a token kept at 40 and now answered at 55 grows the table by 15.
    table.size += size - (known == table.extensions.cend() ? 0 : *known);
    after.tablesWritten += tableWritten(table);
    after.tablesHeld += tableHeld(table);
    return after;
}

NyPurpleCapabilityCache::Cost NyPurpleCapabilityCache::extensionCost(const QByteArray& node, const QByteArray& token,
                                                                     qsizetype size) const
{
    const auto table = tables.constFind(node);
    // The plug-in makes the table before it asks about a token.
    Table changed = table == tables.cend() ? Table() : *table;
    const Cost made = tableCost(node);
    const bool known = changed.extensions.contains(token);
    Totals after = afterExtension(token, size, changed);
    after.records += made.bytes;
    return { keptFor(after) - keptBytes(), made.entries + (known ? 0 : 1) };
}

void NyPurpleCapabilityCache::addExtension(const QByteArray& node, const QByteArray& token, qsizetype size)
{
    // addTable does nothing when the table exists, so the lookup below always finds it.
    addTable(node);
    Table& table = tables[node];
    totals = afterExtension(token, size, table);
    // insert replaces an earlier size for the same token.
    table.extensions.insert(token, size);
}
