#include "NyTestSupport.h"

#include "bridge/NyPurpleCapabilityBudget.h"

#include <QSet>
#include <QTest>

#include <xmlnode.h>

#include <memory>

// libpurple's, from a header that only C can read.
extern "C" void purple_dbus_init_ids(void);

namespace {

using Sender = NyPurpleCapabilityBudget::Sender;
using Budget = NyPurpleCapabilityBudget;

struct NodeFree
{
    void operator()(xmlnode* node) const { xmlnode_free(node); }
};
using Node = std::unique_ptr<xmlnode, NodeFree>;

Node parse(const QByteArray& text)
{
    return Node(xmlnode_from_str(text.constData(), text.size()));
}

const QByteArray discoInfo = "http://jabber.org/protocol/disco#info";

// An answer of count features, each of text followed by its number.
QByteArray featuresOf(int count, const QByteArray& text)
{
    QByteArray answer;
    for (int i = 0; i < count; ++i)
        answer += "<feature var='" + text + QByteArray::number(i) + "'/>";
    return answer;
}

Sender contact(const QByteArray& bare)
{
    return Sender { true, bare };
}

// The XMPP plug-in as far as capabilities go, on one connection: it reads a
// presence the budget let through, asks about the tag and the tokens it
// does not know, and keeps the answers the budget leaves it.
class Library
{
public:
    explicit Library(Budget& budget) : budget(budget) {}

    // The presence from that address with that tag (the attributes of <c/>),
    // through the budget; what is left of the tag, empty without one.
    QByteArray receive(const QByteArray& from, const QByteArray& tag, const Sender& sender)
    {
        Node presence = parse("<presence from='" + from + "'><c xmlns='http://jabber.org/protocol/caps' " + tag
                              + "/></presence>");
        budget.admit(gc, presence.get(), sender);
        asked.clear();
        xmlnode* c = xmlnode_get_child_with_namespace(presence.get(), "c", "http://jabber.org/protocol/caps");
        if (!c)
            return QByteArray();
        const QByteArray node = xmlnode_get_attrib(c, "node");
        const QByteArray ver = xmlnode_get_attrib(c, "ver");
        const char* hash = xmlnode_get_attrib(c, "hash");
        const QByteArray client = node + '#' + ver + (hash ? QByteArray("#") + hash : QByteArray());
        if (!clients.contains(client))
            ask(from, node + '#' + ver, client);
        if (const char* ext = xmlnode_get_attrib(c, "ext"))
            for (const QByteArray& token : QByteArray(ext).split(' '))
                if (!extensions.contains(node + '#' + token))
                    ask(from, node + '#' + token, QByteArray());
        QByteArray left = "node='" + node + "' ver='" + ver + "'";
        if (hash)
            left += QByteArray(" hash='") + hash + "'";
        if (const char* ext = xmlnode_get_attrib(c, "ext"))
            left += QByteArray(" ext='") + ext + "'";
        return left;
    }

    // The questions the last presence made the plug-in ask, by their node.
    QStringList questions() const
    {
        QStringList nodes;
        for (const auto& question : asked)
            nodes.append(QString::fromUtf8(question.node));
        return nodes;
    }

    // Answers the question about that node with the content given; true
    // when the budget left the answer for the plug-in to keep.
    bool answer(const QByteArray& node, const QByteArray& content)
    {
        for (const auto& question : asked)
            if (question.node == node)
                return answer(question, content);
        return false;
    }

    // Answers every question of the last presence alike; how many were kept.
    int answerAll(const QByteArray& content)
    {
        int kept = 0;
        for (const auto& question : QList<Question>(asked))
            kept += answer(question, content) ? 1 : 0;
        return kept;
    }

    PurpleConnection* const gc = reinterpret_cast<PurpleConnection*>(quintptr(0x1000));

private:
    struct Question
    {
        QByteArray id, to, node, client;
    };

    void ask(const QByteArray& to, const QByteArray& node, const QByteArray& client)
    {
        const QByteArray id = "q" + QByteArray::number(++ids);
        Node iq = parse("<iq type='get' id='" + id + "' to='" + to + "'><query xmlns='" + discoInfo + "' node='"
                        + node + "'/></iq>");
        budget.noteQuestion(gc, iq.get());
        asked.append({ id, to, node, client });
    }

    bool answer(const Question& question, const QByteArray& content)
    {
        Node iq = parse("<iq type='result' id='" + question.id + "' from='" + question.to + "'><query xmlns='"
                        + discoInfo + "'>" + content + "</query></iq>");
        budget.checkAnswer(gc, iq.get());
        if (strcmp(xmlnode_get_attrib(iq.get(), "type"), "result") != 0)
            return false;
        if (!question.client.isEmpty())
            clients.insert(question.client);
        else if (content.contains("<feature"))
            extensions.insert(question.node);
        return true;
    }

    Budget& budget;
    QList<Question> asked;
    QSet<QByteArray> clients;
    QSet<QByteArray> extensions;
    int ids = 0;
};

}

// What the budget lets the XMPP plug-in learn about capabilities and keep:
// whom it asks, what the answers cost as the plug-in writes them, and the
// share of each sender.
class tst_NyPurpleCapabilityBudget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The library registers every element it makes in tables that its
        // start creates first.
        purple_dbus_init_ids();
    }

    // 250 strangers send tags of their own: none is let through, and a
    // contact's new tag after them is still asked about and kept.
    void contactIsAskedAfterStrangers()
    {
        Budget budget;
        Library library(budget);
        for (int i = 0; i < 250; ++i) {
            const QByteArray stranger = "s" + QByteArray::number(i) + "@elsewhere";
            QVERIFY(library.receive(stranger + "/r", "node='http://s/" + QByteArray::number(i) + "' ver='v'", Sender())
                        .isEmpty());
        }
        QCOMPARE(budget.usedEntries(), 0);
        QCOMPARE(budget.waitingQuestions(), 0);
        QVERIFY(!library.receive("alice@localhost/r", "node='http://a' ver='1'", contact("alice@localhost")).isEmpty());
        QCOMPARE(library.questions(), QStringList { QStringLiteral("http://a#1") });
        QVERIFY(library.answer("http://a#1", featuresOf(10, "urn:a:")));
        QCOMPARE(budget.usedEntries(), 1);
    }

    // A contact, or a room for all its occupants, that spends its share
    // leaves the rest of the budget to everyone else.
    void noSenderStarvesAnother_data()
    {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("share");
        QTest::newRow("a contact's resources") << QByteArray("mallory@localhost/r") << QByteArray("mallory@localhost");
        QTest::newRow("a room's occupants") << QByteArray("lounge@conference.localhost/n")
                                            << QByteArray("room lounge@conference.localhost");
    }

    void noSenderStarvesAnother()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, share);
        Budget budget;
        Library library(budget);
        // 500 tags answered with 150 features of about 100 bytes each.
        int kept = 0;
        for (int i = 0; i < 500; ++i) {
            const QByteArray n = QByteArray::number(i);
            library.receive(from + n, "node='http://m/" + n + "' ver='v'", Sender { true, share });
            kept += library.answerAll(featuresOf(150, "urn:mallory:" + QByteArray(80, 'm') + ":" + n + ":"));
        }
        QVERIFY(kept > 0);
        QVERIFY2(budget.shareBytes(share) <= Budget::maxShareBytes, qPrintable(QString::number(budget.shareBytes(share))));
        QVERIFY(budget.shareEntries(share) <= Budget::maxShareEntries);
        QVERIFY(budget.usedBytes() <= Budget::maxShareBytes);
        // Seven other contacts still have their whole share.
        for (int c = 0; c < 7; ++c) {
            const QByteArray bare = "friend" + QByteArray::number(c) + "@localhost";
            QVERIFY(!library.receive(bare + "/r", "node='http://f/" + bare + "' ver='1'", contact(bare)).isEmpty());
            QVERIFY(library.answerAll(featuresOf(150, "urn:friend:" + QByteArray(80, 'f') + ":")) == 1);
        }
    }

    // A contact's resources name a dozen legacy tokens of one node, each
    // answered near the size limit, then 180 new versions of that node
    // each naming a known token: the plug-in would write the node's whole
    // table under every one of them. What the budget lets it keep stays
    // within the share, and the cache file far under its limit.
    void sharedTableIsCountedForEveryEntry()
    {
        Budget budget;
        Library library(budget);
        const QByteArray bare = "mallory@localhost";
        const QByteArray node = "http://shared";
        // About 28,600 bytes written for each token.
        const QByteArray big = featuresOf(190, "urn:shared:" + QByteArray(100, 's') + ":");
        int keptTokens = 0;
        for (int r = 0; r < 3; ++r) {
            QByteArray ext;
            for (int t = 0; t < 4; ++t)
                ext += (t ? " e" : "e") + QByteArray::number(r * 4 + t);
            library.receive(bare + "/r" + QByteArray::number(r), "node='" + node + "' ver='v" + QByteArray::number(r)
                                                                   + "' ext='" + ext + "'",
                            contact(bare));
            for (const QString& asked : library.questions())
                if (asked.contains(QLatin1String("#e")))
                    keptTokens += library.answer(asked.toUtf8(), big) ? 1 : 0;
            library.answer(node + "#v" + QByteArray::number(r), featuresOf(5, "urn:v:"));
        }
        QVERIFY(keptTokens >= 1);
        QVERIFY(keptTokens < 12);
        int keptClients = 0;
        for (int r = 3; r < 183; ++r) {
            library.receive(bare + "/r" + QByteArray::number(r),
                            "node='" + node + "' ver='v" + QByteArray::number(r) + "' ext='e0'", contact(bare));
            keptClients += library.answerAll(featuresOf(5, "urn:v:"));
        }
        QVERIFY(keptClients < 3);
        QVERIFY2(budget.shareBytes(bare) <= Budget::maxShareBytes, qPrintable(QString::number(budget.shareBytes(bare))));
        QVERIFY2(budget.fileBytes() <= Budget::maxShareBytes, qPrintable(QString::number(budget.fileBytes())));
    }

    // Answers of characters the cache file writes as six bytes each: they
    // are counted at their written size, and the file stays within the
    // budget.
    void escapedAnswersAreCountedAsWritten_data()
    {
        QTest::addColumn<QByteArray>("character");
        QTest::addColumn<bool>("kept");
        // 25 features of 100 characters: about 2,900 bytes as sent.
        QTest::newRow("plain") << QByteArray("a") << true;
        QTest::newRow("U+007F") << QByteArray("\x7f") << false;
        QTest::newRow("U+0080") << QByteArray("\xc2\x80") << false;
        QTest::newRow("apostrophe") << QByteArray("'") << false;
    }

    void escapedAnswersAreCountedAsWritten()
    {
        QFETCH(QByteArray, character);
        QFETCH(bool, kept);
        Budget budget;
        Library library(budget);
        QByteArray text;
        for (int i = 0; i < 100; ++i)
            text += character;
        const QByteArray escapedText = character == "'" ? QByteArray("&apos;").repeated(100) : text;
        // Over 15 KB once written for all but the plain one: a share holds
        // four of them.
        QByteArray answer;
        for (int i = 0; i < 25; ++i)
            answer += "<feature var='" + QByteArray::number(i) + escapedText + "'/>";
        int answered = 0;
        for (int i = 0; i < 18; ++i) {
            const QByteArray n = QByteArray::number(i);
            library.receive("carol@localhost/r" + n, "node='http://c/" + n + "' ver='v'", contact("carol@localhost"));
            answered += library.answerAll(answer);
        }
        QCOMPARE(answered == 18, kept);
        QVERIFY2(budget.fileBytes() <= Budget::maxShareBytes, qPrintable(QString::number(budget.fileBytes())));
        QVERIFY(budget.shareBytes("carol@localhost") <= Budget::maxShareBytes);
    }

    // What the plug-in asks about as it reads a presence, and what it does
    // not, by the shape of the tag.
    void asksAsThePluginWould_data()
    {
        QTest::addColumn<QByteArray>("tag");
        QTest::addColumn<QStringList>("questions");
        QTest::newRow("hashed, with tokens") << QByteArray("node='http://n' ver='h=' hash='sha-1' ext='a b'")
                                             << QStringList { QStringLiteral("http://n#h=") };
        QTest::newRow("legacy with tokens")
            << QByteArray("node='http://n' ver='1' ext='a b'")
            << QStringList { QStringLiteral("http://n#1"), QStringLiteral("http://n#a"), QStringLiteral("http://n#b") };
        // The token's question would be the version's.
        QTest::newRow("a token named as the version")
            << QByteArray("node='http://n' ver='1' ext='1 a'")
            << QStringList { QStringLiteral("http://n#1"), QStringLiteral("http://n#a") };
        QTest::newRow("too many tokens")
            << QByteArray("node='http://n' ver='1' ext='a b c d e f g'")
            << QStringList { QStringLiteral("http://n#1"), QStringLiteral("http://n#a"), QStringLiteral("http://n#b"),
                             QStringLiteral("http://n#c"), QStringLiteral("http://n#d"), QStringLiteral("http://n#e") };
        QTest::newRow("no version") << QByteArray("node='http://n'") << QStringList();
    }

    void asksAsThePluginWould()
    {
        QFETCH(QByteArray, tag);
        QFETCH(QStringList, questions);
        Budget budget;
        Library library(budget);
        library.receive("dave@localhost/r", tag, contact("dave@localhost"));
        QCOMPARE(library.questions(), questions);
        QCOMPARE(budget.waitingQuestions(), questions.size());
    }

    // An answer to a question that no presence just read explains is
    // refused: what the plug-in would make of it is not known.
    void unexplainedQuestionIsRefused()
    {
        Budget budget;
        Library library(budget);
        Node question = parse("<iq type='get' id='x1' to='eve@localhost/r'><query xmlns='" + discoInfo
                              + "' node='http://e#1'/></iq>");
        budget.noteQuestion(library.gc, question.get());
        Node answer = parse("<iq type='result' id='x1' from='eve@localhost/r'><query xmlns='" + discoInfo + "'>"
                            + featuresOf(3, "urn:e:") + "</query></iq>");
        budget.checkAnswer(library.gc, answer.get());
        QCOMPARE(QByteArray(xmlnode_get_attrib(answer.get(), "type")), QByteArray("error"));
        QCOMPARE(budget.waitingQuestions(), 0);
        QCOMPARE(budget.usedEntries(), 0);
    }

    // Questions that end without an answer the plug-in keeps cost nothing:
    // a connection that ends leaves the budget as it was.
    void unansweredQuestionsCostNothing()
    {
        Budget budget;
        Library library(budget);
        for (int i = 0; i < Budget::maxQuestionsPerShare + 4; ++i)
            library.receive("frank@localhost/r" + QByteArray::number(i), "node='http://f' ver='" + QByteArray::number(i) + "'",
                            contact("frank@localhost"));
        QCOMPARE(budget.waitingQuestions(), Budget::maxQuestionsPerShare);
        QCOMPARE(budget.usedEntries(), 0);
        budget.forget(library.gc);
        QCOMPARE(budget.waitingQuestions(), 0);
        QVERIFY(!library.receive("frank@localhost/r", "node='http://f' ver='new'", contact("frank@localhost")).isEmpty());
        QCOMPARE(library.questions(), QStringList { QStringLiteral("http://f#new") });
    }

    // A contact that kept every entry of its share has its new tag dropped.
    // Once the plug-in emptied its tables, the budget is cleared with them:
    // the share is whole again, and a tag the plug-in knew before is asked
    // about and its answer kept again, not refused as one nobody expects.
    void clearedBudgetStartsAgain()
    {
        Budget budget;
        const QByteArray bare = "henry@localhost";
        {
            Library library(budget);
            for (int i = 0; i < Budget::maxShareEntries; ++i) {
                const QByteArray n = QByteArray::number(i);
                library.receive(bare + "/r" + n, "node='http://h' ver='" + n + "'", contact(bare));
                QCOMPARE(library.answerAll(featuresOf(5, "urn:h:")), 1);
            }
            QVERIFY(library.receive(bare + "/r", "node='http://h' ver='new'", contact(bare)).isEmpty());
            library.receive("ivan@localhost/r", "node='http://i' ver='1'", contact("ivan@localhost"));
        }
        QCOMPARE(budget.shareEntries(bare), Budget::maxShareEntries);
        QCOMPARE(budget.waitingQuestions(), 1);
        QVERIFY(!budget.isEmpty());

        budget.clear();
        QVERIFY(budget.isEmpty());
        QCOMPARE(budget.usedEntries(), 0);
        QCOMPARE(budget.usedBytes(), 0);
        QCOMPARE(budget.fileBytes(), 0);
        QCOMPARE(budget.shareEntries(bare), 0);
        QCOMPARE(budget.waitingQuestions(), 0);
        // The plug-in with its tables emptied.
        Library library(budget);
        QVERIFY(!library.receive(bare + "/r", "node='http://h' ver='0'", contact(bare)).isEmpty());
        QCOMPARE(library.questions(), QStringList { QStringLiteral("http://h#0") });
        QVERIFY(library.answer("http://h#0", featuresOf(5, "urn:h:")));
        QVERIFY(!library.receive(bare + "/r", "node='http://h' ver='new'", contact(bare)).isEmpty());
        QVERIFY(library.answer("http://h#new", featuresOf(5, "urn:h:")));
        QCOMPARE(budget.shareEntries(bare), 2);
    }

    // A megabyte of tokens in one tag and a megabyte of features in one
    // answer: read once each, the presence keeps a few tokens and the
    // answer is refused.
    void hostileSizes()
    {
        Budget budget;
        Library library(budget);
        QByteArray ext;
        while (ext.size() < 1024 * 1024)
            ext += "t" + QByteArray::number(ext.size()) + ' ';
        ext.chop(1);
        const QByteArray left = library.receive("grace@localhost/r", "node='http://g' ver='1' ext='" + ext + "'",
                                                contact("grace@localhost"));
        QCOMPARE(left.count(' '), 2 + Budget::maxExtensions - 1);
        QVERIFY(!library.answer("http://g#1", featuresOf(20000, QByteArray(40, 'g'))));
        QCOMPARE(budget.usedEntries(), 1);
    }
};

NY_TEST_MAIN(tst_NyPurpleCapabilityBudget)
#include "tst_NyPurpleCapabilityBudget.moc"
