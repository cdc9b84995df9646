// NY_NEEDS_XMPP: a hostile peer on the fixture's component speaks to a connected account.
#include "NyBridgeTestSupport.h"
#include "NyComponentPeer.h"
#include "NyFixtureUsers.h"
#include "NyTestSupport.h"

#include "bridge/NyPurpleApi.h"
#include "bridge/NyPurpleCapabilityBudget.h"
#include "bridge/NyPurpleFetchGuard.h"
#include "services/OrvaneManager.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QImage>
#include <QTcpServer>
#include <QUdpSocket>
#include <QTest>

#include <memory>

using NyBridgeTest::RecordingAccount;
using NyBridgeTest::inLibrary;

namespace {

const QString login = QStringLiteral("guarded@localhost");
const QString password = QStringLiteral("guardedpw");
const int timeout = 20000;

const QString eventNamespace = QStringLiteral("http://jabber.org/protocol/pubsub#event");
const QString metadataNode = QStringLiteral("urn:xmpp:avatar:metadata");

// The size of the library's capability cache file; 0 while it has none.
qint64 capabilityCacheSize()
{
    return QFileInfo(QString::fromLatin1(NyPurpleApi::userFolder) + QStringLiteral("/xmpp-caps.xml")).size();
}

}

// What a stranger or a contact can make the library do by what they send:
// fetch a web address, fill its capability cache, or tell the program's
// name, version, local time and idle time.
class tst_NyPurpleStanzaFilter : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<RecordingAccount> account;
    NyComponentPeer peer;
    // Presences go to the account's own resource: the server drops a
    // presence to the bare address until the account has announced itself,
    // which it does after its roster arrived.
    QString fullAddress;
    QSet<QString> contacts;

    uint id() const { return account->getAccountId(); }

    // The contact is on the account's list once the server asks it for its
    // presence on the account's behalf.
    bool addContact(const QString& contact)
    {
        if (contacts.contains(contact))
            return true;
        contacts.insert(contact);
        OrvaneManager::instance()->RegisterContact(id(), contact);
        return peer.waitForSubscriptionRequest(contact);
    }

    // A ping answered by the library: what the peer sent before has been
    // handled by then.
    bool pingThrough() { return peer.pingThrough(fullAddress); }

    // The library's capability cache file as it is now.
    static QByteArray cacheFile()
    {
        QFile file(QString::fromLatin1(NyPurpleApi::userFolder) + QStringLiteral("/xmpp-caps.xml"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The size of the cache file that what the library kept makes.
    static qint64 keptFileSize()
    {
        qint64 size = -1;
        inLibrary([&](NyPurpleApi* api) { size = api->capabilityBudget().fileBytes(); });
        return size;
    }

    // Once the library wrote what it keeps (five seconds after its first
    // change, again after the next), its file is as large as the budget
    // counted it.
    static bool fileWrittenAsCounted(int timeoutMs)
    {
        return QTest::qWaitFor([] { return capabilityCacheSize() == keptFileSize(); }, timeoutMs);
    }

    // The questions the library asked the sender's resources.
    int questionsTo(const QString& bare)
    {
        const QString asker = QStringLiteral("to=\"%1/").arg(bare);
        int count = 0;
        for (const QString& stanza : receivedWith(QStringLiteral("disco#info")))
            count += stanza.contains(asker) && stanza.contains(QStringLiteral("type=\"get\"")) ? 1 : 0;
        return count;
    }

    QStringList receivedWith(const QString& part)
    {
        QStringList found;
        for (const QString& stanza : peer.received())
            if (stanza.contains(part))
                found.append(stanza);
        return found;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(NyTest::registerUser(QStringLiteral("guarded"), password));
        NyBridgeTest::startLibrary();
        QVERIFY(peer.start());
        account = NyBridgeTest::fixtureAccount(login, password, NyTest::xmppPort());
        OrvaneManager::instance()->ConnectAccount(id());
        QTRY_VERIFY_WITH_TIMEOUT(account->events.contains(QStringLiteral("connected()")), timeout);
        inLibrary([&](NyPurpleApi* api) {
            PurpleConnection* gc = purple_account_get_connection(api->libraryAccountOf(id()));
            fullAddress = QString::fromUtf8(purple_connection_get_display_name(gc));
        });
        QVERIFY2(fullAddress.contains(QLatin1Char('/')), qPrintable(fullAddress));
    }

    // A contact announces its avatar with a web address on a host of the
    // test's: nothing ever connects there. The library asks the contact for
    // the avatar through the protocol instead, and the contact gets it.
    void avatarAddressIsNeverFetched()
    {
        QTcpServer web;
        QVERIFY(web.listen(QHostAddress::LocalHost));
        const QString contact = NyComponentPeer::address(100);
        QVERIFY(addContact(contact));
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(QStringLiteral("avatar.png")));
        const QString address = QStringLiteral("http://127.0.0.1:%1/avatar.png").arg(web.serverPort());
        QVERIFY(peer.command({ QStringLiteral("avatar"), QStringLiteral("1"), fullAddress,
                               QFileInfo(QStringLiteral("avatar.png")).absoluteFilePath(), QStringLiteral("100"),
                               address }));

        QVERIFY2(peer.waitFor([&] { return !receivedWith(QStringLiteral("urn:xmpp:avatar:data")).isEmpty(); }, 10000),
                 "the library never asked for the avatar through the protocol");
        QTRY_VERIFY_WITH_TIMEOUT(
            std::any_of(account->events.cbegin(), account->events.cend(),
                        [&](const QString& event) {
                            return event.startsWith(QStringLiteral("contactAdd(0,%1,").arg(contact))
                                && event.contains(QStringLiteral("/icons/"));
                        }),
            timeout);
        QTest::qWait(1000);
        QVERIFY(!web.hasPendingConnections());
    }

    // A question about the program, the local time or the user's idle time
    // gets nothing real from a stranger; a contact still gets its answer.
    void personalQuestionsFromStrangers_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("contact");
        QTest::addColumn<bool>("answered");
        const QString version = QStringLiteral("<query xmlns='jabber:iq:version'/>");
        const QString time = QStringLiteral("<time xmlns='urn:xmpp:time'/>");
        QTest::newRow("version, stranger") << version << false << false;
        QTest::newRow("time, stranger") << time << false << false;
        QTest::newRow("old time, stranger") << QStringLiteral("<query xmlns='jabber:iq:time'/>") << false << false;
        QTest::newRow("idle time, stranger") << QStringLiteral("<query xmlns='jabber:iq:last'/>") << false << false;
        // The library reads a request's first element: the second must not
        // take the first one's place.
        QTest::newRow("version twice, stranger") << version + version << false << false;
        QTest::newRow("version, contact") << version << true << true;
        QTest::newRow("time, contact") << time << true << true;
    }

    void personalQuestionsFromStrangers()
    {
        QFETCH(QString, question);
        QFETCH(bool, contact);
        QFETCH(bool, answered);
        const QString from = NyComponentPeer::address(contact ? 200 : 201);
        if (contact)
            QVERIFY(addContact(from));
        const QString ask = QStringLiteral("ask%1").arg(QTest::currentDataTag()).remove(QLatin1Char(' ')).remove(QLatin1Char(','));
        QVERIFY(peer.stanza(QStringLiteral("<iq type='get' id='%1' from='%2/r' to='%3'>%4</iq>")
                                .arg(ask, from, fullAddress, question)));
        // The library answers with an error or not at all: a ping after the
        // question tells it had its turn.
        QVERIFY(pingThrough());
        const QStringList answers = receivedWith(QStringLiteral("id=\"%1\"").arg(ask));
        if (answered) {
            QCOMPARE(answers.size(), 1);
            QVERIFY2(answers.first().contains(QStringLiteral("type=\"result\"")), qPrintable(answers.first()));
            return;
        }
        for (const QString& answer : answers) {
            QVERIFY2(answer.contains(QStringLiteral("type=\"error\"")), qPrintable(answer));
            for (const char* secret : { "<name>", "<version>", "<os>", "<tzo>", "<utc>", "seconds=" })
                QVERIFY2(!answer.contains(QLatin1String(secret)), qPrintable(answer));
        }
    }

    // Occupants of a room, each with a capability tag of its own and an
    // answer of 1,000 features (110 KB) about it: the library asks them, as
    // it asks every occupant, but keeps none of those answers, and its cache
    // file stays small. A contact's tag is still asked about, and an answer
    // that large is not kept either.
    void roomOccupantsCannotGrowTheCapabilityCache()
    {
        const QString room = QStringLiteral("capacity@conference.localhost");
        QVERIFY(peer.command({ QStringLiteral("features"), QStringLiteral("1000") }));
        OrvaneManager::instance()->ChatOpen(id(), room, QString());
        QTRY_VERIFY_WITH_TIMEOUT(account->events.contains(QStringLiteral("conversationOpen(%1,1)").arg(room)), timeout);
        const int occupants = 30;
        QVERIFY(peer.command({ QStringLiteral("join"), QString::number(occupants), room, QStringLiteral("300"),
                               QStringLiteral("caps") }));
        const QString last = NyComponentPeer::user(300 + occupants - 1);
        QTRY_VERIFY_WITH_TIMEOUT(account->hasEventStartingWith(QStringLiteral("chatUpdateUser(%1,%2,").arg(room, last)),
                                 timeout);

        const QString contact = NyComponentPeer::address(400);
        QVERIFY(addContact(contact));
        QVERIFY(peer.stanza(QStringLiteral("<presence from='%1/r' to='%2'><c xmlns='http://jabber.org/protocol/caps' "
                                           "node='http://caps.silent/contact' ver='contact'/></presence>")
                                .arg(contact, fullAddress)));
        QVERIFY2(peer.waitFor(
                     [&] { return !receivedWith(QStringLiteral("node=\"http://caps.silent/contact#contact\"")).isEmpty(); },
                     10000),
                 "the contact's capability tag was never asked about");
        QVERIFY(pingThrough());

        QVERIFY(fileWrittenAsCounted(15000));
        const QByteArray cache = cacheFile();
        QVERIFY(!cache.isEmpty());
        QVERIFY2(cache.size() < 64 * 1024, qPrintable(QString::number(cache.size())));
        QVERIFY(!cache.contains("caps.silent/3"));
        OrvaneManager::instance()->ConversationClose(id(), room);
    }

    // An avatar announcement in any of the shapes the plug-in reads, each
    // naming its picture by an address of a host of the test's: nothing
    // connects there, and the filter took the address out before the
    // plug-in could even ask for it.
    void avatarAddressesInAnyShapeAreNeverFetched_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("body");
        // %1 stands for the announcement's <info/>, %2 for its node.
        const QString items = QStringLiteral("<items node='%2'><item id='x'><metadata xmlns='urn:xmpp:avatar:metadata'>"
                                             "%1</metadata></item></items>");
        const QString event = QStringLiteral("<event xmlns='%1'>%2</event>").arg(eventNamespace);
        QTest::newRow("the usual shape, https") << QStringLiteral("https") << event.arg(items);
        QTest::newRow("a second event")
            << QStringLiteral("http")
            << event.arg(QStringLiteral("<items node='urn:xmpp:mood'/>")) + event.arg(items);
        QTest::newRow("a later sibling of items")
            << QStringLiteral("http")
            << event.arg(QStringLiteral("<items node='urn:xmpp:mood'/>")
                         + QString(items).replace(QStringLiteral("<items "), QStringLiteral("<purge "))
                               .replace(QStringLiteral("</items>"), QStringLiteral("</purge>")));
        QTest::newRow("metadata of no namespace")
            << QStringLiteral("http")
            << event.arg(QString(items).replace(QStringLiteral("xmlns='urn:xmpp:avatar:metadata'"),
                                                QStringLiteral("xmlns=''")));
        QTest::newRow("metadata in the event's namespace")
            << QStringLiteral("http")
            << event.arg(QString(items).remove(QStringLiteral(" xmlns='urn:xmpp:avatar:metadata'")));
        QTest::newRow("metadata of another namespace")
            << QStringLiteral("http")
            << event.arg(QString(items).replace(QStringLiteral("urn:xmpp:avatar:metadata'>"),
                                                QStringLiteral("urn:example:other'>")));
        QTest::newRow("an older node name")
            << QStringLiteral("http")
            << event.arg(QString(items).replace(
                   QStringLiteral("%2"), QStringLiteral("http://www.xmpp.org/extensions/xep-0084.html#ns-metadata")));
        QTest::newRow("a bracketed IPv6 literal") << QStringLiteral("http6") << event.arg(items);
        QTest::newRow("a local file") << QStringLiteral("file") << event.arg(items);
    }

    void avatarAddressesInAnyShapeAreNeverFetched()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, body);
        const QString contact = NyComponentPeer::address(110);
        QVERIFY(addContact(contact));
        QTcpServer web;
        const bool listening = scheme == QLatin1String("http6") ? web.listen(QHostAddress::LocalHostIPv6)
                                                                 : web.listen(QHostAddress::LocalHost);
        QString address;
        if (scheme == QLatin1String("file"))
            address = QStringLiteral("file:///etc/hostname");
        else if (scheme == QLatin1String("http6"))
            address = QStringLiteral("http://[::1]:%1/a.png").arg(listening ? web.serverPort() : 9);
        else
            address = QStringLiteral("%1://127.0.0.1:%2/a.png").arg(scheme).arg(web.serverPort());
        // A picture the contact has not shown yet, whatever ran before.
        const QString id = QString::fromLatin1(
            QCryptographicHash::hash(QTest::currentDataTag(), QCryptographicHash::Sha1).toHex());
        const QString info = QStringLiteral("<info id='%1' type='image/png' bytes='100' width='64' height='64' "
                                            "url='%2'/>")
                                 .arg(id, address.toHtmlEscaped());
        QString content = body;
        content.replace(QStringLiteral("%1"), info).replace(QStringLiteral("%2"), metadataNode);
        const int refused = NyPurpleFetchGuard::refusedCount();
        QVERIFY(peer.stanza(QStringLiteral("<message from='%1/r' to='%2'>%3</message>").arg(contact, fullAddress, content)));
        QVERIFY(pingThrough());
        QTest::qWait(500);
        QVERIFY(!web.hasPendingConnections());
        QCOMPARE(NyPurpleFetchGuard::refusedCount(), refused);
    }

    // An invitation to a voice session, with its media to go to a port of
    // the test's: nothing is ever sent there, and the inviter is answered
    // with an error.
    void mediaSessionInvitationsAreRefused_data()
    {
        QTest::addColumn<QString>("request");
        const QString rtp = QStringLiteral(
            "<jingle xmlns='urn:xmpp:jingle:1' action='session-initiate' sid='%3' initiator='%1'>"
            "<content creator='initiator' name='audio'><description xmlns='urn:xmpp:jingle:apps:rtp:1' media='audio'>"
            "<payload-type id='0' name='PCMU' clockrate='8000'/></description>%2</content></jingle>");
        QTest::newRow("raw UDP") << rtp.arg(QStringLiteral("%1"),
                                            QStringLiteral("<transport xmlns='urn:xmpp:jingle:transports:raw-udp:1'>"
                                                           "<candidate id='c1' component='1' generation='0' "
                                                           "ip='127.0.0.1' port='%2'/></transport>"),
                                            QStringLiteral("raw"));
        QTest::newRow("ICE UDP") << rtp.arg(QStringLiteral("%1"),
                                            QStringLiteral("<transport xmlns='urn:xmpp:jingle:transports:ice-udp:1' "
                                                           "pwd='asd88fgpdd777uzjYhagZg' ufrag='8hhy'>"
                                                           "<candidate component='1' foundation='1' generation='0' "
                                                           "id='c1' ip='127.0.0.1' network='0' port='%2' "
                                                           "priority='2130706431' protocol='udp' type='host'/>"
                                                           "</transport>"),
                                            QStringLiteral("ice"));
        QTest::newRow("older session")
            << QStringLiteral("<session xmlns='http://www.google.com/session' type='initiate' id='old' initiator='%1'>"
                              "<description xmlns='http://www.google.com/session/phone'>"
                              "<payload-type id='0' name='PCMU' clockrate='8000'/></description>"
                              "<candidate name='rtp' address='127.0.0.1' port='%2' preference='1' username='u' "
                              "protocol='udp' generation='0' password='p' type='local' network='0'/></session>");
    }

    void mediaSessionInvitationsAreRefused()
    {
        QFETCH(QString, request);
        const QString contact = NyComponentPeer::address(120);
        QVERIFY(addContact(contact));
        QUdpSocket media;
        QVERIFY(media.bind(QHostAddress::LocalHost, 0));
        const QString from = contact + QStringLiteral("/r");
        const QString ask = QStringLiteral("media%1").arg(QTest::currentDataTag()).remove(QLatin1Char(' '));
        QVERIFY(peer.stanza(QStringLiteral("<iq type='set' id='%1' from='%2' to='%3'>%4</iq>")
                                .arg(ask, from, fullAddress, request.arg(from).arg(media.localPort()))));
        QVERIFY(pingThrough());
        QVERIFY(peer.waitFor([&] { return !receivedWith(QStringLiteral("id=\"%1\"").arg(ask)).isEmpty(); }, 10000));
        for (const QString& answer : receivedWith(QStringLiteral("id=\"%1\"").arg(ask)))
            QVERIFY2(answer.contains(QStringLiteral("type=\"error\"")), qPrintable(answer));
        QTest::qWait(2000);
        QVERIFY(!media.hasPendingDatagrams());
    }

    // Capability tags in every form, from one contact's many resources:
    // the library asks a bounded number of questions, keeps what fits its
    // budget and no more, and its cache file stays small.
    void capabilityBudgetHoldsForEveryForm_data()
    {
        QTest::addColumn<int>("sender");
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<int>("mostQuestions");
        QTest::addColumn<QString>("kept");
        const int fromResources = NyPurpleCapabilityBudget::maxQuestionsPerShare + 1
                                + NyPurpleCapabilityBudget::maxExtensions;
        // 300 resources, each answer 3,000 features (about 300 KB).
        QTest::newRow("legacy tags, answers without node")
            << 500 << QStringList { QStringLiteral("300"), QStringLiteral("legacy"), QStringLiteral("3000"),
                                    QStringLiteral("0"), QStringLiteral("nonode") }
            << fromResources << QString();
        QTest::newRow("legacy tags, answers with node")
            << 501 << QStringList { QStringLiteral("300"), QStringLiteral("legacy"), QStringLiteral("3000") }
            << fromResources << QString();
        // One presence, 3,000 extension tokens, each answered with 190
        // features: under the size of one answer, so the first are kept.
        QTest::newRow("3,000 extension tokens")
            << 502 << QStringList { QStringLiteral("1"), QStringLiteral("legacy"), QStringLiteral("190"),
                                    QStringLiteral("3000"), QStringLiteral("nonode") }
            << 1 + NyPurpleCapabilityBudget::maxExtensions << QStringLiteral("<ext identifier='e0'");
        // 300 resources with tags of real hashes, each answer 190 features:
        // the first are kept until the budget is spent.
        QTest::newRow("hashed tags")
            << 503 << QStringList { QStringLiteral("300"), QStringLiteral("hashed"), QStringLiteral("190") }
            << fromResources << QStringLiteral("node='http://caps.silent/hashed'");
    }

    void capabilityBudgetHoldsForEveryForm()
    {
        QFETCH(int, sender);
        QFETCH(QStringList, command);
        QFETCH(int, mostQuestions);
        QFETCH(QString, kept);
        const QString contact = NyComponentPeer::address(sender);
        QVERIFY(addContact(contact));
        const QString asker = QStringLiteral("to=\"%1/").arg(contact);
        const auto questions = [&] {
            int count = 0;
            for (const QString& stanza : receivedWith(QStringLiteral("disco#info")))
                count += stanza.contains(asker) && stanza.contains(QStringLiteral("type=\"get\"")) ? 1 : 0;
            return count;
        };
        QVERIFY(peer.command(QStringList { QStringLiteral("caps"), command.first(), fullAddress, QString::number(sender) }
                             + command.mid(1)));
        QVERIFY(pingThrough());
        // The answers come and go.
        QTest::qWait(2000);
        QVERIFY(pingThrough());
        QVERIFY2(questions() >= 1, "the library asked nothing");
        QVERIFY2(questions() <= mostQuestions, qPrintable(QString::number(questions())));
        // The library writes its cache five seconds after its last change.
        QTest::qWait(6500);
        const qint64 size = capabilityCacheSize();
        QVERIFY2(size < 1024 * 1024, qPrintable(QString::number(size)));
        if (!kept.isEmpty()) {
            QFile cache(QString::fromLatin1(NyPurpleApi::userFolder) + QStringLiteral("/xmpp-caps.xml"));
            QVERIFY(cache.open(QIODevice::ReadOnly));
            QVERIFY2(cache.readAll().contains(kept.toUtf8()), "the library kept nothing of the answers");
        }
    }

    // 250 strangers send tags of their own: the library asks none of them,
    // and a contact's new tag after them is still asked about and kept.
    void contactIsAskedAfterStrangers()
    {
        QString presences;
        for (int i = 0; i < 250; ++i)
            presences += QStringLiteral("<presence from='%1/r' to='%2'><c xmlns='http://jabber.org/protocol/caps' "
                                        "node='http://caps.silent/stranger%3' ver='s%3'/></presence>")
                             .arg(NyComponentPeer::address(600 + i), fullAddress)
                             .arg(i);
        QVERIFY(peer.stanza(presences));
        QVERIFY(pingThrough());
        QVERIFY(receivedWith(QStringLiteral("caps.silent/stranger")).isEmpty());

        const QString contact = NyComponentPeer::address(900);
        QVERIFY(addContact(contact));
        QVERIFY(peer.command({ QStringLiteral("caps"), QStringLiteral("1"), fullAddress, QStringLiteral("900"),
                               QStringLiteral("hashed"), QStringLiteral("20") }));
        QVERIFY2(peer.waitFor([&] { return questionsTo(contact) == 1; }, 10000), "the contact was not asked");
        QVERIFY(pingThrough());
        QVERIFY(fileWrittenAsCounted(15000));
        int kept = 0;
        inLibrary([&](NyPurpleApi* api) { kept = api->capabilityBudget().shareEntries(contact.toUtf8()); });
        QCOMPARE(kept, 1);
    }

    // A contact's resources name twelve legacy tokens of one node, each
    // answered with about 29 KB; then 180 more resources each name one of
    // them under a version of their own, where the library would write the
    // node's whole table again. Or 18 resources whose answers (7 KB) are of
    // characters the file writes as six bytes each (28 KB). What the
    // library keeps is counted as it writes it: its file is exactly as large
    // as counted, and under the contact's share.
    void capabilityFileIsCountedAsWritten_data()
    {
        QTest::addColumn<int>("sender");
        QTest::addColumn<QList<QStringList>>("commands");
        const QString to = fullAddress;
        QTest::newRow("a table shared by 184 entries")
            << 910
            << QList<QStringList> {
                   { QStringLiteral("shared"), to, QStringLiteral("910"), QStringLiteral("0"), QStringLiteral("1"),
                     QStringLiteral("e0 e1 e2 e3"), QStringLiteral("190") },
                   { QStringLiteral("shared"), to, QStringLiteral("910"), QStringLiteral("1"), QStringLiteral("1"),
                     QStringLiteral("e4 e5 e6 e7"), QStringLiteral("190") },
                   { QStringLiteral("shared"), to, QStringLiteral("910"), QStringLiteral("2"), QStringLiteral("1"),
                     QStringLiteral("e8 e9 e10 e11"), QStringLiteral("190") },
                   { QStringLiteral("shared"), to, QStringLiteral("910"), QStringLiteral("3"), QStringLiteral("180"),
                     QStringLiteral("e0"), QStringLiteral("190") },
               };
        QTest::newRow("answers of U+007F")
            << 911
            << QList<QStringList> { { QStringLiteral("caps"), QStringLiteral("18"), to, QStringLiteral("911"),
                                      QStringLiteral("legacy"), QStringLiteral("30"), QStringLiteral("0"),
                                      QStringLiteral("fill=7f"), QStringLiteral("width=140") } };
    }

    void capabilityFileIsCountedAsWritten()
    {
        QFETCH(int, sender);
        QFETCH(QList<QStringList>, commands);
        const QString contact = NyComponentPeer::address(sender);
        QVERIFY(addContact(contact));
        for (const QStringList& command : commands) {
            QVERIFY(peer.command(command));
            // Each step answered before the next comes.
            QVERIFY(pingThrough());
            QTest::qWait(500);
            QVERIFY(pingThrough());
        }
        QVERIFY2(questionsTo(contact) >= 1, "the library asked nothing");
        QVERIFY2(fileWrittenAsCounted(15000), qPrintable(QStringLiteral("file %1 bytes, counted %2")
                                                              .arg(capabilityCacheSize())
                                                              .arg(keptFileSize())));
        QVERIFY(capabilityCacheSize() < 1024 * 1024);
        qsizetype share = -1;
        inLibrary([&](NyPurpleApi* api) { share = api->capabilityBudget().shareBytes(contact.toUtf8()); });
        QVERIFY2(share > 0 && share <= NyPurpleCapabilityBudget::maxShareBytes, qPrintable(QString::number(share)));
    }

    // Anyone who asks what the account is learns the program's own name,
    // the same for a stranger and a contact, never the library's.
    void discoveryNamesTheProgram_data()
    {
        QTest::addColumn<bool>("contact");
        QTest::newRow("stranger") << false;
        QTest::newRow("contact") << true;
    }

    void discoveryNamesTheProgram()
    {
        QFETCH(bool, contact);
        const QString from = NyComponentPeer::address(contact ? 130 : 131);
        if (contact)
            QVERIFY(addContact(from));
        const QString ask = QStringLiteral("who%1").arg(QTest::currentDataTag());
        QVERIFY(peer.stanza(QStringLiteral("<iq type='get' id='%1' from='%2/r' to='%3'>"
                                           "<query xmlns='http://jabber.org/protocol/disco#info'/></iq>")
                                .arg(ask, from, fullAddress)));
        QVERIFY(peer.waitFor([&] { return !receivedWith(QStringLiteral("id=\"%1\"").arg(ask)).isEmpty(); }, 10000));
        const QString answer = receivedWith(QStringLiteral("id=\"%1\"").arg(ask)).first();
        QVERIFY2(answer.contains(QStringLiteral("type=\"result\"")), qPrintable(answer));
        // One identity, the program's; its attributes come in any order.
        const QString identity = QStringLiteral("<identity ");
        const qsizetype at = answer.indexOf(identity);
        QVERIFY2(at >= 0 && answer.indexOf(identity, at + 1) < 0, qPrintable(answer));
        const QString attributes = answer.mid(at, answer.indexOf(QLatin1Char('>'), at) - at);
        QVERIFY2(attributes.contains(QStringLiteral("name=\"Nyvora\"")), qPrintable(attributes));
        QVERIFY2(attributes.contains(QStringLiteral("category=\"client\"")), qPrintable(attributes));
        QVERIFY2(!answer.contains(QStringLiteral("pidgin"), Qt::CaseInsensitive), qPrintable(answer));
    }

    void cleanupTestCase()
    {
        peer.stop();
        NyBridgeTest::stopLibrary(account);
    }
};

NY_TEST_MAIN(tst_NyPurpleStanzaFilter)
#include "tst_NyPurpleStanzaFilter.moc"
