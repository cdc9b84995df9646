#pragma once

#include "bridge/NyPurpleCapabilityCache.h"

#include <QByteArray>
#include <QHash>
#include <QPair>

#include <connection.h>
#include <xmlnode.h>

// What the XMPP plug-in may learn about other people's capabilities and
// keep for the rest of the run (in memory and in xmpp-caps.xml), whatever
// the form: a tag (node and version, with or without a hash) or the legacy
// extension tokens of a tag. The stanza filter hands it every presence and
// every answer before the plug-in sees them, and every question the plug-in
// sends. The plug-in drops nothing it kept while it runs (its tables only
// grow, and the program deletes its file at start): the budget counts what
// it keeps as it writes it (NyPurpleCapabilityCache), and nothing else; a
// question that ends without an answer it keeps costs nothing. Once no XMPP
// connection is left, the plug-in's tables and file are emptied and the
// budget is cleared with them (NyPurpleCapabilityReset): a budget spent is
// whole again from the next connection on.
// - Only the senders the plug-in asks keep their tags: contacts of the
//   account's list, the account's own other sessions, occupants of a room
//   the account is in. A presence keeps one capability tag at most and, of
//   its first maxExtensions extension tokens, those that fit.
// - Every sender has a share: a contact or session by its bare address, a
//   room for all its occupants. What an answer makes the plug-in keep is
//   paid from the share of the sender the plug-in asked, up to
//   maxShareBytes and maxShareEntries, and from the whole budget of maxBytes
//   and maxEntries. An answer that does not fit turns into an error, which
//   the plug-in does not keep; a tag or token that the plug-in would ask
//   about is dropped from its presence while its sender's share or the
//   budget is spent, or while maxQuestions of the plug-in's questions
//   (maxQuestionsPerShare to one share) wait for their answers.
// - A presence that makes the plug-in write a node's table of tokens under
//   a client entry it keeps already pays for it as it comes, or loses its
//   tokens.
// - An answer is known by the question it answers (its id), not by what it
//   says about itself. One of more than maxFeatures entries, or that the
//   plug-in would write larger than maxAnswerBytes, turns into an error.
class NyPurpleCapabilityBudget
{
public:
    static constexpr int maxEntries = 200;
    static constexpr qsizetype maxBytes = 512 * 1024;
    static constexpr int maxShareEntries = 25;
    static constexpr qsizetype maxShareBytes = 64 * 1024;
    static constexpr int maxExtensions = 5;
    static constexpr int maxFeatures = 200;
    static constexpr qsizetype maxAnswerBytes = 32 * 1024;
    static constexpr int maxQuestions = 1000;
    static constexpr int maxQuestionsPerShare = 16;
    // Longer node, version, hash or token texts are no one's real ones.
    static constexpr int maxText = 1024;

    // Who sent a presence, as the plug-in takes it.
    struct Sender
    {
        // Whether the plug-in asks the sender about its tags.
        bool asked = false;
        // Whose share pays for what the sender's tags make the plug-in keep.
        QByteArray share;
    };

    // Whether the presence carries a capability tag at all.
    static bool carriesTag(const xmlnode* presence);
    // A presence received, changed in place.
    void admit(PurpleConnection* gc, xmlnode* presence, const Sender& sender);
    // A stanza the plug-in sends on the connection, read only.
    void noteQuestion(PurpleConnection* gc, xmlnode* iq);
    // An answer (result or error) received on the connection, changed in place.
    void checkAnswer(PurpleConnection* gc, xmlnode* iq);
    // The connection ended: its questions are answered by no one any more.
    void forget(PurpleConnection* gc);
    // Whether the plug-in keeps anything, or waits for an answer, as far as
    // the budget knows.
    bool isEmpty() const;
    // The plug-in emptied its tables and its file: the budget starts again
    // from nothing, every share whole.
    void clear();

    // What the plug-in keeps, and the size of its cache file.
    qsizetype usedBytes() const { return cache.keptBytes(); }
    int usedEntries() const { return cache.entries(); }
    qsizetype fileBytes() const { return cache.fileBytes(); }
    qsizetype shareBytes(const QByteArray& share) const { return shares.value(share).bytes; }
    int shareEntries(const QByteArray& share) const { return shares.value(share).entries; }
    int waitingQuestions() const { return int(questions.size()); }

private:
    // What the plug-in will ask about as it reads a presence.
    // Unknown: a question about capabilities that no presence just read
    // explains.
    enum class Kind { Client, Extension, Unknown };
    struct Expected
    {
        Kind kind = Kind::Client;
        QByteArray node;
        // The version of a tag, or the token.
        QByteArray name;
        bool hashed = false;
        QByteArray hash;
        // A client entry of a tag with tokens writes its node's table.
        bool carries = false;
    };
    // One question of the plug-in waiting for its answer.
    struct Question
    {
        Expected about;
        QByteArray to;
        QByteArray share;
    };
    struct Share
    {
        qsizetype bytes = 0;
        int entries = 0;
        int questions = 0;
    };

    bool hasRoomForQuestion(const QByteArray& share, int planned) const;
    bool fits(const QByteArray& share, const NyPurpleCapabilityCache::Cost& cost) const;
    void charge(const QByteArray& share, const NyPurpleCapabilityCache::Cost& cost);
    // Keeps what the answer teaches the plug-in if it fits; false when not.
    bool keep(const Question& question, const xmlnode* query);
    // Keeps the tokens of a legacy tag the plug-in will ask about or knows;
    // the rest leave the presence.
    void admitExtensions(xmlnode* tag, const QByteArray& node, const QByteArray& ver, bool clientKnown,
                         const QByteArray& share, int planned);
    using Questions = QHash<QPair<PurpleConnection*, QByteArray>, Question>;
    // The question answered, gone; the one after it.
    Questions::iterator questionDone(Questions::iterator question);
    static void refuse(xmlnode* iq);
    static void dropTags(xmlnode* presence);

    NyPurpleCapabilityCache cache;
    QHash<QByteArray, Share> shares;
    Questions questions;
    // What the plug-in will ask as it reads the presence just admitted, by
    // the question's node; the plug-in asks before it reads the next stanza.
    PurpleConnection* expectedOn = nullptr;
    QByteArray expectedTo;
    QByteArray expectedShare;
    QHash<QByteArray, Expected> expected;
};
