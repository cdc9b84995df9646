/*
 * Checks NyPurpleCapabilityCache's size arithmetic byte for byte against libpurple's own writer
 * and escaper. Single strings are escaped, parsed elements are written, and a run of client
 * entries, extension tokens and tables is played into both the cache and LibraryFile. LibraryFile
 * rebuilds the XMPP cache file as a real xmlnode tree on each size() call. Each step first asks
 * the cache for its cost and then applies the change. The test then checks that the cost equals
 * what keptBytes and entries actually gained, and that fileBytes equals the length the library
 * writes.
 */
#include "NyTestSupport.h"

#include "bridge/NyPurpleCapabilityCache.h"

#include <QRandomGenerator>
#include <QTest>

#include <glib.h>
#include <xmlnode.h>

#include <memory>

// libpurple's, from a header that only C can read.
extern "C" void purple_dbus_init_ids(void);

namespace {

// Deleter for Node; unique_ptr skips it when the pointer is null, so a failed parse owns nothing.
struct NodeFree
{
    void operator()(xmlnode* node) const { xmlnode_free(node); }
};
using Node = std::unique_ptr<xmlnode, NodeFree>;

Node parse(const QByteArray& text)
{
    // xmlnode_from_str yields null on malformed text, which callers such as
    // writesElementsAsTheLibrary check with QVERIFY before use.
    return Node(xmlnode_from_str(text.constData(), text.size()));
}

// What the library's writer makes of the document, declaration included.
qsizetype written(const xmlnode* root)
{
    // The writer reports its output length through this out-parameter; the text itself is freed at
    // once and only the count is kept.
    int length = 0;
    char* text = xmlnode_to_formatted_str(root, &length);
    g_free(text);
    return length;
}

qsizetype escapedByLibrary(const QByteArray& text)
{
    char* escaped = g_markup_escape_text(text.constData(), text.size());
    // strlen is enough because every input passed here starts from bytes 1 to 255, so neither the
    // source nor the escaped copy holds an interior NUL.
    const qsizetype length = qsizetype(strlen(escaped));
    g_free(escaped);
    return length;
}

void setAttribute(xmlnode* element, const char* name, const QByteArray& value)
{
    xmlnode_set_attrib(element, name, value.constData());
}

// The cache file the XMPP plug-in writes, built as the plug-in builds it:
// a client entry per tag with its answer's identities, features and forms,
// and under each entry that carries it, its node's table of tokens.
class LibraryFile
{
public:
    struct Entry
    {
        // Attributes of the client element; ver is written for every entry.
        QByteArray node, ver;
        // Only hashed entries get a hash attribute, and only unhashed ones may carry a token table
        // (see carry).
        bool hashed = false;
        QByteArray hash;
        // The raw disco#info query that size() filters into identities, features and forms.
        QByteArray answer;
        // Set only through carry or addClient; size() writes the node's ext children just when it
        // is true.
        bool carries = false;
    };

    void addClient(const Entry& entry) { clients.append(entry); }
    void addExtension(const QByteArray& node, const QByteArray& token, const QByteArray& answer)
    {
        // Tokens keep first-seen order: a repeated token has its answer replaced in place, so its
        // ext element stays where it was first written.
        auto& table = tables[node];
        for (auto& known : table)
            if (known.first == token) {
                known.second = answer;
                return;
            }
        table.append({ token, answer });
    }
    void carry(const QByteArray& node, const QByteArray& ver)
    {
        // Marks every unhashed entry with this node and ver; hashed entries never carry a table.
        for (Entry& entry : clients)
            if (entry.node == node && entry.ver == ver && !entry.hashed)
                entry.carries = true;
    }

    qsizetype size() const
    {
        // The tree is rebuilt from scratch on each call, so the size reflects every change made
        // since the last call.
        Node root(xmlnode_new("capabilities"));
        for (const Entry& entry : clients) {
            xmlnode* client = xmlnode_new_child(root.get(), "client");
            setAttribute(client, "node", entry.node);
            setAttribute(client, "ver", entry.ver);
            if (entry.hashed)
                setAttribute(client, "hash", entry.hash);
            // Assumes every stored answer parses; a null here would be dereferenced on the next
            // line.
            const Node answer = parse(entry.answer);
            for (xmlnode* child = answer->child; child; child = child->next) {
                if (child->type != XMLNODE_TYPE_TAG)
                    continue;
                // An identity lacking category or type is dropped, like the category-only identity
                // in the first client of followsTheFileStepByStep.
                if (!strcmp(child->name, "identity") && xmlnode_get_attrib(child, "category")
                    && xmlnode_get_attrib(child, "type")) {
                    xmlnode* identity = xmlnode_new_child(client, "identity");
                    // Attributes are copied in this fixed order, so the written order does not
                    // depend on how the answer listed them.
                    for (const char* name : { "category", "type", "name", "lang" })
                        if (const char* value = xmlnode_get_attrib(child, name))
                            xmlnode_set_attrib(identity, name, value);
                } else if (!strcmp(child->name, "feature") && xmlnode_get_attrib(child, "var")) {
                    xmlnode_set_attrib(xmlnode_new_child(client, "feature"), "var", xmlnode_get_attrib(child, "var"));
                } else if (!strcmp(child->name, "x") && child->xmlns && !strcmp(child->xmlns, "jabber:x:data")) {
                    xmlnode_insert_child(client, xmlnode_copy(child));
                }
            }
            if (!entry.carries)
                continue;
            // A node with no table gives an empty list, so a carrier of an unknown node writes no
            // ext children.
            for (const auto& token : tables.value(entry.node)) {
                xmlnode* ext = xmlnode_new_child(client, "ext");
                setAttribute(ext, "identifier", token.first);
                const Node features = parse(token.second);
                // Only features that have a var reach the ext element; other children of the
                // token's answer are ignored.
                for (xmlnode* feature = xmlnode_get_child(features.get(), "feature"); feature;
                     feature = xmlnode_get_next_twin(feature))
                    if (const char* var = xmlnode_get_attrib(feature, "var"))
                        xmlnode_set_attrib(xmlnode_new_child(ext, "feature"), "var", var);
            }
        }
        return written(root.get());
    }

private:
    // Entries in the order added, which is the order size() writes them.
    QList<Entry> clients;
    // Per node, token and raw answer pairs, kept apart from the clients so that one table serves
    // every carrier of that node.
    QHash<QByteArray, QList<QPair<QByteArray, QByteArray>>> tables;
};

QByteArray features(int count, const QByteArray& text)
{
    // For example, features(2, "urn:v1:") yields vars urn:v1:0 and urn:v1:1.
    QByteArray answer = "<query xmlns='http://jabber.org/protocol/disco#info'>";
    for (int i = 0; i < count; ++i)
        answer += "<feature var='" + text + QByteArray::number(i) + "'/>";
    return answer + "</query>";
}

}

// The sizes of what the XMPP plug-in keeps, as its cache file writes them,
// against the library's own writer.
class tst_NyPurpleCapabilityCache : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The library registers every element it makes in tables that its
        // start creates first.
        purple_dbus_init_ids();
    }

    // Every byte alone, every two-byte character after 0xC2, and random
    // bytes: escaped to the length the library's escape gives.
    void escapesAsTheLibrary()
    {
        // Starts at 1 because both the library escape and strlen in escapedByLibrary stop at a
        // NUL.
        for (int c = 1; c < 256; ++c) {
            const QByteArray text(1, char(c));
            QCOMPARE(NyPurpleCapabilityCache::escapedSize(text.constData(), 1), escapedByLibrary(text));
        }
        for (int lead : { 0xc2, 0xc3 })
            for (int c = 1; c < 256; ++c) {
                // The trailing x keeps each pair from ending the string, so the escaper sees a
                // byte after every two-byte sequence.
                const QByteArray text = QByteArray(1, char(lead)) + char(c) + 'x';
                QCOMPARE(NyPurpleCapabilityCache::escapedSize(text.constData(), size_t(text.size())),
                         escapedByLibrary(text));
            }
        // A fixed seed makes the random rounds repeat identically between runs.
        QRandomGenerator random(68);
        for (int round = 0; round < 2000; ++round) {
            // Lengths run from 1 to 39 and bytes from 1 to 255, so no string is empty or holds a
            // NUL.
            QByteArray text(int(random.bounded(1, 40)), '\0');
            for (char& c : text)
                c = char(random.bounded(1, 256));
            QCOMPARE(NyPurpleCapabilityCache::escapedSize(text.constData(), size_t(text.size())),
                     escapedByLibrary(text));
        }
    }

    // An element written at any level under a parent without a namespace,
    // in every shape the writer treats apart.
    void writesElementsAsTheLibrary_data()
    {
        QTest::addColumn<QByteArray>("element");
        QTest::newRow("empty") << QByteArray("<x xmlns='jabber:x:data'/>");
        QTest::newRow("a form")
            << QByteArray("<x xmlns='jabber:x:data' type='result'><field var='FORM_TYPE' type='hidden'>"
                          "<value>urn:xmpp:dataforms:softwareinfo</value></field>"
                          "<field var='os'><value>Linux &amp; &lt;more&gt; &apos;q&quot;</value></field></x>");
        QTest::newRow("prefixes and declared namespaces")
            << QByteArray("<d:x xmlns:d='jabber:x:data' xmlns:e='urn:e' type='result'><d:field e:var='a' "
                          "xml:lang='en'><value>t</value><y><z/></y></d:field><q xmlns='other'><r/></q></d:x>");
        QTest::newRow("a default namespace declared again")
            << QByteArray("<x xmlns='jabber:x:data'><a xmlns='jabber:x:data'><b xmlns='urn:b'/></a></x>");
        QTest::newRow("text beside elements")
            << QByteArray("<x xmlns='jabber:x:data'>text<a><b><c/></b></a>more<d/></x>");
        QTest::newRow("text deep down")
            << QByteArray("<x xmlns='jabber:x:data'><a><b><c>deep<d><e/></d></c><f><g/></f></b></a><h/></x>");
        QTest::newRow("control characters")
            << QByteArray("<x xmlns='jabber:x:data' t='\x7f\xc2\x80\xc2\x85\xc2\x9f'><v>\x7f\x7f\xc2\x86</v></x>");
        // Each n carries an attribute, so every level adds attribute bytes as well as depth.
        QByteArray deep = "<x xmlns='jabber:x:data'>";
        for (int i = 0; i < 200; ++i)
            deep += "<n a='" + QByteArray::number(i) + "'>";
        for (int i = 0; i < 200; ++i)
            deep += "</n>";
        QTest::newRow("200 levels") << deep + "</x>";
    }

    void writesElementsAsTheLibrary()
    {
        QFETCH(QByteArray, element);
        const Node parsed = parse(element);
        QVERIFY(parsed);
        // Alone at the root.
        QCOMPARE(NyPurpleCapabilityCache::writtenSize(parsed.get(), 0, nullptr) + 41, written(parsed.get()));
        // A copy under a client entry, as the plug-in keeps a form: what it
        // adds to the file.
        Node root(xmlnode_new("capabilities"));
        xmlnode* client = xmlnode_new_child(root.get(), "client");
        // Giving the client a child first means the copy joins an element that already has
        // content, so the difference below counts the copy's own bytes.
        xmlnode_set_attrib(xmlnode_new_child(client, "feature"), "var", "v");
        const qsizetype before = written(root.get());
        xmlnode* copy = xmlnode_copy(parsed.get());
        xmlnode_insert_child(client, copy);
        // Level 2 is the copy's depth under capabilities and client.
        QCOMPARE(NyPurpleCapabilityCache::writtenSize(copy, 2, nullptr), written(root.get()) - before);
    }

    // Text with a NUL in it is written up to the NUL.
    void writesTextUpToItsFirstNul()
    {
        Node element(xmlnode_new("x"));
        // The five bytes hold a NUL at index 2; the comparison expects only "ab" to count.
        xmlnode_insert_data(element.get(), "ab\0cd", 5);
        QCOMPARE(NyPurpleCapabilityCache::writtenSize(element.get(), 0, nullptr) + 41, written(element.get()));
    }

    // A run of answers and presences as the plug-in keeps them: after each
    // step the file is as long as the library's writer makes it, and the
    // cost told before each step is what the step added.
    void followsTheFileStepByStep()
    {
        NyPurpleCapabilityCache cache;
        LibraryFile file;
        QCOMPARE(cache.fileBytes(), 0);
        const QByteArray node = "http://legacy/\x7f'node";
        // Each check pairs a cost taken before a change with the counters snapshotted just before
        // it, then compares the whole file.
        const auto step = [&](const NyPurpleCapabilityCache::Cost& cost, qsizetype keptBefore, int entriesBefore) {
            QCOMPARE(cache.keptBytes() - keptBefore, cost.bytes);
            QCOMPARE(cache.entries() - entriesBefore, cost.entries);
            QCOMPARE(cache.fileBytes(), file.size());
        };
        const auto client = [&](const QByteArray& n, const QByteArray& ver, const QByteArray* hash,
                                const QByteArray& answer, bool carries) {
            const Node query = parse(answer);
            const auto written = NyPurpleCapabilityCache::clientOf(n, ver, hash, query.get());
            const auto cost = cache.clientCost(n, ver, hash, written, carries);
            const qsizetype kept = cache.keptBytes();
            const int entries = cache.entries();
            cache.addClient(n, ver, hash, written, carries);
            // The file's carries flag mirrors the cache's rule: only an unhashed entry, and only
            // once the cache already holds a table for its node.
            file.addClient({ n, ver, hash != nullptr, hash ? *hash : QByteArray(), answer,
                             carries && !hash && cache.hasTable(n) });
            step(cost, kept, entries);
        };
        const auto extension = [&](const QByteArray& token, const QByteArray& answer) {
            const Node query = parse(answer);
            const qsizetype size = NyPurpleCapabilityCache::extensionSize(token, query.get());
            const auto cost = cache.extensionCost(node, token, size);
            const qsizetype kept = cache.keptBytes();
            const int entries = cache.entries();
            cache.addExtension(node, token, size);
            file.addExtension(node, token, answer);
            step(cost, kept, entries);
        };
        const auto table = [&] {
            const auto cost = cache.tableCost(node);
            const qsizetype kept = cache.keptBytes();
            const int entries = cache.entries();
            cache.addTable(node);
            step(cost, kept, entries);
        };
        const auto carry = [&](const QByteArray& ver) {
            const auto cost = cache.carryCost(node, ver);
            const qsizetype kept = cache.keptBytes();
            const int entries = cache.entries();
            cache.carryTable(node, ver);
            file.carry(node, ver);
            step(cost, kept, entries);
        };

        const QByteArray hash = "sha-1";
        // Mixes kept and dropped children: an identity without type, a feature without var, a
        // foreign x and an unknown element.
        client("http://hashed", "abc=", &hash,
               "<query xmlns='http://jabber.org/protocol/disco#info'><identity category='client' type='pc' "
               "name='N&amp;' xml:lang='fr'/><identity category='x'/><feature var='a'/><feature/>"
               "<x xmlns='jabber:x:data' type='result'><field var='FORM_TYPE'><value>v</value></field></x>"
               "<x xmlns='other'/><unknown/></query>",
               false);
        // A token kept before any client entry writes it, then the entries.
        table();
        // Token e0 is added while no entry carries the table, so its cost shows up only later,
        // once carriers write it.
        extension("e0", features(3, "urn:e0:\x7f"));
        // A query with no features still makes an entry, and it carries the table.
        client(node, "bare", nullptr, "<query xmlns='http://jabber.org/protocol/disco#info'/>", true);
        client(node, "v1", nullptr, features(2, "urn:v1:"), true);
        client(node, "plain", nullptr, features(1, "urn:plain:"), false);
        // Every token now is written under both carriers.
        extension("e1", features(5, "urn:e1:"));
        // Re-answering e0 replaces its three features with one, and its position stays the same.
        extension("e0", features(1, "urn:e0:again"));
        // A token answered without features.
        extension("empty", "<query xmlns='http://jabber.org/protocol/disco#info'/>");
        // A token whose answer has no features is reported as unknown, while e1 with five features
        // is known.
        QVERIFY(!cache.knowsExtension(node, "empty"));
        QVERIFY(cache.knowsExtension(node, "e1"));
        // plain joins as a carrier after its entry exists, so its cost covers writing every
        // current token under it.
        carry("plain");
        QVERIFY(cache.carriesTable(node, "plain"));
        // A table with carriers of no children of their own, empty first.
        const QByteArray other = "http://other";
        {
            // Done inline because the table lambda is bound to node and cannot be used for another
            // node.
            const qsizetype kept = cache.keptBytes();
            const int entries = cache.entries();
            const auto cost = cache.tableCost(other);
            cache.addTable(other);
            step(cost, kept, entries);
        }
        // A carrier of an empty table, checked against the file once more at the end.
        client(other, "o1", nullptr, "<query xmlns='http://jabber.org/protocol/disco#info'/>", true);
        QCOMPARE(cache.fileBytes(), file.size());
    }
};

NY_TEST_MAIN(tst_NyPurpleCapabilityCache)
#include "tst_NyPurpleCapabilityCache.moc"
