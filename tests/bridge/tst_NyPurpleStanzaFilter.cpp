// NY_NEEDS_XMPP: a hostile peer on the fixture's component speaks to a connected account.
#include "NyBridgeTestSupport.h"
#include "NyComponentPeer.h"
#include "NyFixtureUsers.h"
#include "NyTestSupport.h"

#include "bridge/NyApiController.h"
#include "bridge/NyPurpleApi.h"
#include "services/NyServiceController.h"
#include "services/OrvaneManager.h"

#include <QFileInfo>
#include <QImage>
#include <QTcpServer>
#include <QtTest>

#include <memory>

using NyBridgeTest::RecordingAccount;
using NyBridgeTest::inLibrary;

namespace {

const QString login = QStringLiteral("guarded@localhost");
const QString password = QStringLiteral("guardedpw");
const int timeout = 20000;

// The component's sender number i.
QString peerAddress(int i)
{
    return QStringLiteral("u%1@silent.localhost").arg(i, 5, 10, QLatin1Char('0'));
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
    QString fullAddress;
    QSet<QString> contacts;
    int pings = 0;

    uint id() const { return account->getAccountId(); }

    // The contact is on the account's list once the server asks it for its
    // presence on the account's behalf.
    bool addContact(const QString& contact)
    {
        if (contacts.contains(contact))
            return true;
        contacts.insert(contact);
        OrvaneManager::instance()->RegisterContact(id(), contact);
        return peer.waitFor(
            [&] {
                for (const QString& stanza : peer.received())
                    if (stanza.contains(QStringLiteral("type=\"subscribe\""))
                        && stanza.contains(QStringLiteral("to=\"%1\"").arg(contact)))
                        return true;
                return false;
            },
            10000);
    }

    // A ping answered by the library: what the peer sent before has been
    // handled by then.
    bool pingThrough()
    {
        const QString ping = QStringLiteral("ping%1").arg(++pings);
        if (!peer.stanza(QStringLiteral("<iq type='get' id='%1' from='%2/r' to='%3'><ping xmlns='urn:xmpp:ping'/></iq>")
                             .arg(ping, peerAddress(99999), fullAddress)))
            return false;
        return peer.waitFor([&] { return peer.hasReceived(QStringLiteral("id=\"%1\"").arg(ping)); }, 10000);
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
        NyBridgeTest::registerMetaTypes();
        QVERIFY(NyTest::registerUser(QStringLiteral("guarded"), password));
        NyServiceController::instance()->Create();
        NyApiController::instance()->startThread();
        QVERIFY(peer.start());
        account = std::make_unique<RecordingAccount>(OrvaneManager::instance(), login, password);
        OrvaneManager::instance()->AddService(*account);
        NyBridgeTest::useFixtureServer(id(), NyTest::xmppPort());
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
        const QString contact = peerAddress(100);
        QVERIFY(addContact(contact));
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(QStringLiteral("avatar.png")));
        const QString address = QStringLiteral("http://127.0.0.1:%1/avatar.png").arg(web.serverPort());
        QVERIFY(peer.command({ QStringLiteral("avatar"), QStringLiteral("1"), login,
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
        QTest::newRow("version, contact") << version << true << true;
        QTest::newRow("time, contact") << time << true << true;
    }

    void personalQuestionsFromStrangers()
    {
        QFETCH(QString, question);
        QFETCH(bool, contact);
        QFETCH(bool, answered);
        const QString from = peerAddress(contact ? 200 : 201);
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
    // answer of 1,000 features (110 KB) about it: the library asks none of
    // them, and its cache file stays small. A contact's tag is still asked
    // about, and an answer that large is not kept either.
    void roomOccupantsCannotGrowTheCapabilityCache()
    {
        const QString room = QStringLiteral("capacity@conference.localhost");
        QVERIFY(peer.command({ QStringLiteral("features"), QStringLiteral("1000") }));
        OrvaneManager::instance()->ChatOpen(id(), room, QString());
        QTRY_VERIFY_WITH_TIMEOUT(account->events.contains(QStringLiteral("conversationOpen(%1,1)").arg(room)), timeout);
        const int occupants = 30;
        QVERIFY(peer.command({ QStringLiteral("join"), QString::number(occupants), room, QStringLiteral("300"),
                               QStringLiteral("caps") }));
        const QString last = QStringLiteral("u%1").arg(300 + occupants - 1, 5, 10, QLatin1Char('0'));
        QTRY_VERIFY_WITH_TIMEOUT(
            std::any_of(account->events.cbegin(), account->events.cend(),
                        [&](const QString& event) {
                            return event.startsWith(QStringLiteral("chatUpdateUser(%1,%2,").arg(room, last));
                        }),
            timeout);

        const QString contact = peerAddress(400);
        QVERIFY(addContact(contact));
        QVERIFY(peer.stanza(QStringLiteral("<presence from='%1/r' to='%2'><c xmlns='http://jabber.org/protocol/caps' "
                                           "node='http://caps.silent/contact' ver='contact'/></presence>")
                                .arg(contact, login)));
        QVERIFY2(peer.waitFor(
                     [&] { return !receivedWith(QStringLiteral("node=\"http://caps.silent/contact#contact\"")).isEmpty(); },
                     10000),
                 "the contact's capability tag was never asked about");
        QVERIFY(pingThrough());
        const QStringList asked = receivedWith(QStringLiteral("disco#info"));
        for (const QString& question : asked)
            QVERIFY2(!question.contains(QStringLiteral("node=\"http://caps.silent/3")), qPrintable(question));

        // The library writes its cache five seconds after its last change.
        QTest::qWait(6500);
        const QFileInfo cache(QString::fromLatin1(NyPurpleApi::userFolder) + QStringLiteral("/xmpp-caps.xml"));
        QVERIFY2(!cache.exists() || cache.size() < 64 * 1024, qPrintable(QString::number(cache.size())));
        OrvaneManager::instance()->ConversationClose(id(), room);
    }

    void cleanupTestCase()
    {
        peer.stop();
        if (account)
            OrvaneManager::instance()->RemoveService(*account);
        NyApiController::kill();
        NyServiceController::kill();
        account.reset();
    }
};

NY_TEST_MAIN(tst_NyPurpleStanzaFilter)
#include "tst_NyPurpleStanzaFilter.moc"
