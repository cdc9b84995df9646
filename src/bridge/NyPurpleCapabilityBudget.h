#pragma once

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
// sends.
// - A presence keeps one capability tag at most and maxExtensions extension
//   tokens; a room occupant's presence keeps none.
// - A tag or token the plug-in does not know yet makes it ask its sender. One
//   is let through while fewer than maxEntries were and while the budget of
//   maxBytes holds what was let through and answered; else the presence
//   loses it. While maxQuestions of the plug-in's questions
//   (maxQuestionsPerSender to one sender) wait for their answers, a presence
//   loses its tag too: the plug-in asks again about a tag whose answer it
//   did not keep.
// - An answer is known by the question it answers (its id), not by what it
//   says about itself. One of more than maxFeatures entries, larger than
//   maxAnswerBytes, or past the budget, turns into an error, which the
//   plug-in does not keep.
class NyPurpleCapabilityBudget
{
public:
    static constexpr int maxEntries = 200;
    static constexpr qsizetype maxBytes = 512 * 1024;
    static constexpr int maxExtensions = 5;
    static constexpr int maxFeatures = 200;
    static constexpr qsizetype maxAnswerBytes = 32 * 1024;
    static constexpr int maxQuestions = 1000;
    static constexpr int maxQuestionsPerSender = 16;
    // Longer node, version, hash or token texts are no one's real ones.
    static constexpr int maxText = 1024;

    // A presence received, changed in place.
    void admit(xmlnode* presence);
    // A stanza the plug-in sends on the connection, read only.
    void noteQuestion(PurpleConnection* gc, xmlnode* iq);
    // An answer (result or error) received on the connection, changed in place.
    void checkAnswer(PurpleConnection* gc, xmlnode* iq);
    // The connection ended: its questions are answered by no one any more.
    void forget(PurpleConnection* gc);

    qsizetype usedBytes() const { return used; }
    int usedEntries() const { return int(entries.size()); }
    int waitingQuestions() const { return int(questions.size()); }

    // What the element and everything in it take written out as XML.
    static qsizetype writtenSize(const xmlnode* element);

private:
    // One tag or token let through: what it is (so that two things that the
    // plug-in keeps apart never share an entry) and the largest answer let
    // through for it.
    struct Entry
    {
        QByteArray identity;
        qsizetype answerBytes = 0;
    };
    // One question of the plug-in waiting for its answer.
    struct Question
    {
        QByteArray key;
        QByteArray to;
        QByteArray sender;
    };

    static bool isOccupant(xmlnode* presence);
    bool hasRoomForQuestions(const char* from) const;
    // Lets the entry through (new or already known); false when it cannot.
    bool letThrough(const QByteArray& key, const QByteArray& identity, qsizetype cost);
    static void refuse(xmlnode* iq);

    QHash<QByteArray, Entry> entries;
    qsizetype used = 0;
    QHash<QPair<PurpleConnection*, QByteArray>, Question> questions;
    QHash<QByteArray, int> questionsPerSender;
};
