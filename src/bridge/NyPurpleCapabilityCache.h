#pragma once

#include <QByteArray>
#include <QHash>

#include <xmlnode.h>

// What the XMPP plug-in keeps of other people's capabilities, as far as its
// size goes, and what its cache file (xmpp-caps.xml) holds written out. The
// plug-in never forgets an entry while it runs:
// - a client entry per tag answered (node, version and hash), written with
//   the identities, features and data forms of its answer;
// - per node, one table of the legacy extension tokens answered, each with
//   its features. The table is held once but written again under every
//   client entry of that node (without a hash) that a presence with tokens
//   gave it.
// The file is written formatted (a tab per level, a line per element) with
// the library's escapes (g_markup_escape_text): a character may take six
// bytes there.
class NyPurpleCapabilityCache
{
public:
    // What a change adds to what the plug-in keeps: the bytes it writes or
    // holds beside its file, and its entries (client entries, tokens and
    // node tables).
    struct Cost
    {
        qsizetype bytes = 0;
        int entries = 0;
    };
    // A client entry written out: its opening tag with its attributes, and
    // what its answer puts inside it.
    struct Client
    {
        qsizetype head = 0;
        qsizetype children = 0;
    };

    // What the plug-in's records of an entry take beside the written text.
    static constexpr qsizetype recordBytes = 96;

    bool hasClient(const QByteArray& node, const QByteArray& ver, const QByteArray* hash) const;
    bool hasTable(const QByteArray& node) const;
    // The plug-in asks about a token until it keeps at least one feature for it.
    bool knowsExtension(const QByteArray& node, const QByteArray& token) const;
    // Whether the client entry of that node and version (without a hash)
    // writes its node's table.
    bool carriesTable(const QByteArray& node, const QByteArray& ver) const;

    // The node's table, made empty when a presence names tokens of the node.
    Cost tableCost(const QByteArray& node) const;
    void addTable(const QByteArray& node);
    // A known client entry without a hash writes its node's table from now on.
    Cost carryCost(const QByteArray& node, const QByteArray& ver) const;
    void carryTable(const QByteArray& node, const QByteArray& ver);
    // An answer about a tag kept as a new client entry; one without a hash
    // may write its node's table.
    Cost clientCost(const QByteArray& node, const QByteArray& ver, const QByteArray* hash, const Client& client,
                    bool carries) const;
    void addClient(const QByteArray& node, const QByteArray& ver, const QByteArray* hash, const Client& client,
                   bool carries);
    // An answer about a token kept in its node's table (in place of an
    // earlier one about the same token).
    Cost extensionCost(const QByteArray& node, const QByteArray& token, qsizetype size) const;
    void addExtension(const QByteArray& node, const QByteArray& token, qsizetype size);

    // The size of the cache file the plug-in writes now; 0 while it writes none.
    qsizetype fileBytes() const;
    // The file, the tables no client entry writes, and the records.
    qsizetype keptBytes() const;
    int entries() const { return totals.clients + totals.extensions + int(tables.size()); }

    // What the plug-in makes of an answer (a disco#info query): a client
    // entry with its attributes, or a token's element in a table.
    static Client clientOf(const QByteArray& node, const QByteArray& ver, const QByteArray* hash,
                           const xmlnode* query);
    static qsizetype extensionSize(const QByteArray& token, const xmlnode* query);
    // The text's length once escaped as the library writes it.
    static qsizetype escapedSize(const char* text, size_t length);
    // The element and everything in it, written formatted at that depth
    // (a root is at 0) under a parent of that namespace.
    static qsizetype writtenSize(const xmlnode* element, int depth, const char* parentXmlns);

private:
    // One node's table and the client entries that write it.
    struct Table
    {
        QHash<QByteArray, qsizetype> extensions;
        qsizetype size = 0;
        // Of the client entries that write it: how many, the sum of their
        // heads and own children, and how many have no children of their own.
        int carriers = 0;
        qsizetype carriersBase = 0;
        int bareCarriers = 0;
    };
    struct ClientRecord
    {
        Client written;
        bool carries = false;
    };
    // Everything the file size and the kept bytes follow from.
    struct Totals
    {
        qsizetype plainClients = 0;
        qsizetype tablesWritten = 0;
        qsizetype tablesHeld = 0;
        qsizetype records = 0;
        int clients = 0;
        int extensions = 0;
    };

    static QByteArray clientKey(const QByteArray& node, const QByteArray& ver, const QByteArray* hash);
    static qsizetype plainSize(const Client& client);
    static qsizetype tableWritten(const Table& table);
    static qsizetype tableHeld(const Table& table);
    static qsizetype fileFor(const Totals& totals);
    static qsizetype keptFor(const Totals& totals);
    // The totals once the change is made, and the table changed with them.
    Totals afterCarry(const ClientRecord& record, Table& table) const;
    // The table is written under one more client entry, the carrier.
    static void addCarrier(Totals& after, const Client& carrier, Table& table);
    Totals afterClient(const Client& client, bool carries, Table* table) const;
    Totals afterExtension(const QByteArray& token, qsizetype size, Table& table) const;

    QHash<QByteArray, ClientRecord> clients;
    QHash<QByteArray, Table> tables;
    Totals totals;
};
