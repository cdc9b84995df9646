// NY_NEEDS_XMPP: a contact on the fixture's component fills its capability share while accounts come and go.
#include "NyBridgeTestSupport.h"
#include "NyComponentPeer.h"
#include "NyFixtureUsers.h"
#include "NyTestSupport.h"

#include "bridge/NyPurpleApi.h"
#include "bridge/NyPurpleCapabilityBudget.h"
#include "bridge/NyPurpleEventLoop.h"
#include "services/OrvaneManager.h"

#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

using NyBridgeTest::RecordingAccount;
using NyBridgeTest::inLibrary;

namespace {

const QString login = QStringLiteral("capreset@localhost");
const QString otherLogin = QStringLiteral("capresetother@localhost");
const int timeout = 20000;

// The size of the library's capability cache file; 0 while it has none.
qint64 capabilityCacheSize()
{
    return QFileInfo(QString::fromLatin1(NyPurpleApi::userFolder) + QStringLiteral("/xmpp-caps.xml")).size();
}

struct Kept
{
    int entries = 0;
    qsizetype fileBytes = 0;
    bool empty = false;
};

Kept kept()
{
    Kept now;
    inLibrary([&](NyPurpleApi* api) {
        const NyPurpleCapabilityBudget& budget = api->capabilityBudget();
        now = { budget.usedEntries(), budget.fileBytes(), budget.isEmpty() };
    });
    return now;
}

int eventCount(const RecordingAccount& account, const QString& event)
{
    return int(account.events.count(event));
}

}

// What the XMPP library keeps of other people's capabilities only grows
// while it runs: once no XMPP connection is left, it is emptied, so that a
// share spent once is whole again. Never while another account is
// connected or still connecting.
class tst_NyPurpleCapabilityReset : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<RecordingAccount> account;
    std::unique_ptr<RecordingAccount> other;
    NyComponentPeer peer;
    QString fullAddress;
    int rows = 0;

    uint id() const { return account->getAccountId(); }

    // The contact is on the account's list once the server asks it for its
    // presence on the account's behalf.
    bool addContact(const QString& contact)
    {
        OrvaneManager::instance()->RegisterContact(id(), contact);
        return peer.waitForSubscriptionRequest(contact);
    }

    // A ping answered by the library: what the peer sent before has been
    // handled by then.
    bool pingThrough() { return peer.pingThrough(fullAddress); }

    // Presences of the contact's resources, each with a legacy tag of the
    // node under the version given. They go to the account's own resource:
    // the server drops a presence to the bare address until the account has
    // announced itself, which it does only after its roster arrived, later
    // than the connection is reported made.
    bool sendTags(const QString& contact, const QString& node, const QList<QPair<int, QString>>& tags)
    {
        QString presences;
        for (const auto& tag : tags)
            presences += QStringLiteral("<presence from='%1/r%2' to='%3'><c xmlns='http://jabber.org/protocol/caps' "
                                        "node='%4' ver='%5'/></presence>")
                             .arg(contact)
                             .arg(tag.first)
                             .arg(fullAddress, node, tag.second);
        return peer.stanza(presences);
    }

    // The library's questions about the node and version.
    int questionsAbout(const QString& node, const QString& ver)
    {
        const QString asked = QStringLiteral("node=\"%1#%2\"").arg(node, ver);
        int count = 0;
        for (const QString& stanza : peer.received())
            count += stanza.contains(asked) && stanza.contains(QStringLiteral("type=\"get\"")) ? 1 : 0;
        return count;
    }

    int shareEntries(const QString& contact)
    {
        int entries = -1;
        inLibrary([&](NyPurpleApi* api) { entries = api->capabilityBudget().shareEntries(contact.toUtf8()); });
        return entries;
    }

    // The contact's resources name new versions of the node, a few at a
    // time, until the library keeps every entry the contact's share allows.
    bool fillShare(const QString& contact, const QString& node)
    {
        const int batch = NyPurpleCapabilityBudget::maxQuestionsPerShare / 2;
        for (int first = 0; first < NyPurpleCapabilityBudget::maxShareEntries; first += batch) {
            QList<QPair<int, QString>> tags;
            for (int i = first; i < qMin(first + batch, NyPurpleCapabilityBudget::maxShareEntries); ++i)
                tags.append({ i, QStringLiteral("f%1").arg(i) });
            if (!sendTags(contact, node, tags) || !pingThrough())
                return false;
            const int wanted = first + int(tags.size());
            if (!QTest::qWaitFor([&] { return shareEntries(contact) == wanted; }, 10000))
                return false;
        }
        return true;
    }

    // The library's loop runs what it has due: a check scheduled by a
    // connection that ended has run by then.
    static void runLibraryLoop()
    {
        inLibrary([](NyPurpleApi*) {
            for (int i = 0; i < 20 && g_main_context_iteration(NyPurpleEventLoop::context(), FALSE); ++i) {
            }
        });
    }

    static bool connectAccount(RecordingAccount& recording)
    {
        const int before = eventCount(recording, QStringLiteral("connected()"));
        OrvaneManager::instance()->ConnectAccount(recording.getAccountId());
        return QTest::qWaitFor([&] { return eventCount(recording, QStringLiteral("connected()")) > before; },
                               timeout);
    }

    static bool disconnectAccount(RecordingAccount& recording)
    {
        const int before = eventCount(recording, QStringLiteral("disconnected"));
        OrvaneManager::instance()->DisconnectAccount(recording.getAccountId());
        return QTest::qWaitFor([&] { return eventCount(recording, QStringLiteral("disconnected")) > before; },
                               timeout);
    }

    void readFullAddress()
    {
        inLibrary([&](NyPurpleApi* api) {
            PurpleConnection* gc = purple_account_get_connection(api->libraryAccountOf(id()));
            fullAddress = gc ? QString::fromUtf8(purple_connection_get_display_name(gc)) : QString();
        });
    }

    // Whether the account has a connection, in whatever state.
    static bool hasConnection(RecordingAccount& recording)
    {
        bool has = false;
        inLibrary([&](NyPurpleApi* api) {
            PurpleAccount* library = api->libraryAccountOf(recording.getAccountId());
            has = library && purple_account_get_connection(library);
        });
        return has;
    }

    // Whether the other account's connection is still being made, listed
    // among the library's connections.
    bool otherIsConnecting()
    {
        bool connecting = false;
        inLibrary([&](NyPurpleApi* api) {
            PurpleAccount* library = api->libraryAccountOf(other->getAccountId());
            PurpleConnection* gc = library ? purple_account_get_connection(library) : nullptr;
            connecting = gc && purple_connection_get_state(gc) == PURPLE_CONNECTING
                      && g_list_find(purple_connections_get_all(), gc);
        });
        return connecting;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(NyTest::registerUser(QStringLiteral("capreset")));
        QVERIFY(NyTest::registerUser(QStringLiteral("capresetother")));
        NyBridgeTest::startLibrary();
        QVERIFY(peer.start());
        // Every question about a tag is answered with five features.
        QVERIFY(peer.command({ QStringLiteral("features"), QStringLiteral("5") }));
        account = NyBridgeTest::fixtureAccount(login, QStringLiteral("capresetpw"), NyTest::xmppPort());
        // Pointed at a server by each case.
        other = std::make_unique<RecordingAccount>(OrvaneManager::instance(), otherLogin,
                                                   QStringLiteral("capresetotherpw"));
        OrvaneManager::instance()->AddService(*other);
        QVERIFY(connectAccount(*account));
        readFullAddress();
        QVERIFY2(fullAddress.contains(QLatin1Char('/')), qPrintable(fullAddress));
    }

    // Each case starts with the account connected and the other account not.
    void init()
    {
        if (hasConnection(*other))
            QVERIFY(disconnectAccount(*other));
        if (!hasConnection(*account)) {
            QVERIFY(connectAccount(*account));
            readFullAddress();
        }
    }

    // A contact spends its share: a new tag of it is no longer asked about.
    // The account disconnects and connects again. With no other XMPP
    // connection left meanwhile, the library's tables and its file were
    // emptied: the new tag is asked about, a tag it knew is asked about
    // again, both are kept and the file is small again. With another
    // account connected, or one still connecting, nothing was emptied.
    void emptiedWithTheLastConnection_data()
    {
        QTest::addColumn<QString>("otherAccount");
        QTest::addColumn<bool>("emptied");
        QTest::newRow("no other account") << QString() << true;
        QTest::newRow("another account connected") << QStringLiteral("connected") << false;
        QTest::newRow("another account connecting") << QStringLiteral("connecting") << false;
    }

    void emptiedWithTheLastConnection()
    {
        QFETCH(QString, otherAccount);
        QFETCH(bool, emptied);
        const int row = rows++;
        const QString contact = NyComponentPeer::address(100 + row);
        const QString node = QStringLiteral("http://caps.silent/reset%1").arg(row);
        QVERIFY(addContact(contact));
        QVERIFY(fillShare(contact, node));
        QVERIFY(sendTags(contact, node, { { 100, QStringLiteral("fresh") } }));
        QVERIFY(pingThrough());
        QCOMPARE(questionsAbout(node, QStringLiteral("fresh")), 0);
        QCOMPARE(questionsAbout(node, QStringLiteral("f0")), 1);
        // The library writes its file five seconds after its last change.
        QVERIFY(QTest::qWaitFor([] { return capabilityCacheSize() > 0 && capabilityCacheSize() == kept().fileBytes; },
                                15000));
        const qint64 fullFile = capabilityCacheSize();
        const int fullEntries = kept().entries;

        // A server that takes the connection and never says a word: the
        // other account stays connecting.
        QTcpServer silentServer;
        if (otherAccount == QLatin1String("connected")) {
            NyBridgeTest::useFixtureServer(other->getAccountId(), NyTest::xmppPort());
            QVERIFY(connectAccount(*other));
        } else if (otherAccount == QLatin1String("connecting")) {
            QVERIFY(silentServer.listen(QHostAddress::LocalHost));
            NyBridgeTest::useFixtureServer(other->getAccountId(), silentServer.serverPort());
            OrvaneManager::instance()->ConnectAccount(other->getAccountId());
            QVERIFY(silentServer.waitForNewConnection(timeout));
            QVERIFY(otherIsConnecting());
        }

        QVERIFY(disconnectAccount(*account));
        runLibraryLoop();
        const Kept between = kept();
        if (emptied) {
            QVERIFY(between.empty);
            QCOMPARE(between.entries, 0);
            QCOMPARE(capabilityCacheSize(), 0);
        } else {
            QCOMPARE(between.entries, fullEntries);
            QCOMPARE(capabilityCacheSize(), fullFile);
        }
        if (otherAccount == QLatin1String("connecting"))
            QVERIFY(otherIsConnecting());

        QVERIFY(connectAccount(*account));
        readFullAddress();
        QVERIFY(sendTags(contact, node, { { 101, QStringLiteral("fresh") }, { 102, QStringLiteral("f0") } }));
        QVERIFY(pingThrough());
        if (emptied) {
            QVERIFY(peer.waitFor([&] { return questionsAbout(node, QStringLiteral("fresh")) == 1; }, 10000));
            QVERIFY(peer.waitFor([&] { return questionsAbout(node, QStringLiteral("f0")) == 2; }, 10000));
            QVERIFY(QTest::qWaitFor([&] { return shareEntries(contact) == 2; }, 10000));
            QVERIFY(QTest::qWaitFor(
                [] { return capabilityCacheSize() > 0 && capabilityCacheSize() == kept().fileBytes; }, 15000));
            QVERIFY2(capabilityCacheSize() * 4 < fullFile,
                     qPrintable(QStringLiteral("%1 bytes, %2 before").arg(capabilityCacheSize()).arg(fullFile)));
        } else {
            QCOMPARE(questionsAbout(node, QStringLiteral("fresh")), 0);
            QCOMPARE(questionsAbout(node, QStringLiteral("f0")), 1);
            QCOMPARE(kept().entries, fullEntries);
        }

        if (!otherAccount.isEmpty())
            QVERIFY(disconnectAccount(*other));
    }

    void cleanupTestCase()
    {
        peer.stop();
        NyBridgeTest::stopLibrary(account, other);
    }
};

NY_TEST_MAIN(tst_NyPurpleCapabilityReset)
#include "tst_NyPurpleCapabilityReset.moc"
