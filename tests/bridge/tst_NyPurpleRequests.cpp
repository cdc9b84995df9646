// NY_NEEDS_XMPP: a hostile peer on the fixture's component sends forms to a connected account.
#include "NyBridgeTestSupport.h"
#include "NyComponentPeer.h"
#include "NyFixtureUsers.h"
#include "NyTestSupport.h"

#include "bridge/NyApiController.h"
#include "bridge/NyPurpleApi.h"
#include "bridge/NyPurpleRequests.h"
#include "services/NyServiceController.h"
#include "services/OrvaneManager.h"

#include <QDateTime>
#include <QFile>
#include <QTest>

#include <atomic>
#include <memory>
#include <vector>

using NyBridgeTest::RecordingAccount;
using NyBridgeTest::inLibrary;

namespace {

const int connectTimeout = 20000;

// An unsolicited registration result carrying a form: a data form titled as
// libpurple titles its own registration form, or the older fields.
QString registrationResult(const QString& from, const QString& to, const QString& id, bool dataForm)
{
    const QString form = dataForm
        ? QStringLiteral("<x xmlns='jabber:x:data' type='form'><title>Register New XMPP Account</title>"
                         "<field var='username' type='text-single'/><field var='password' type='text-private'/></x>")
        : QStringLiteral("<username/><password/>");
    return QStringLiteral("<iq type='result' id='%1' from='%2' to='%3'><query xmlns='jabber:iq:register'>%4</query></iq>")
        .arg(id, from, to, form);
}

// What the library's own callbacks of a request were called with, from the
// library thread.
struct Answers
{
    std::atomic<int> accepted { 0 };
    std::atomic<int> refused { 0 };
    std::atomic<int> action { -1 };

    void reset()
    {
        accepted = 0;
        refused = 0;
        action = -1;
    }
};
Answers answers;

void acceptFields(void*, PurpleRequestFields*)
{
    ++answers.accepted;
}
void refuseFields(void*, PurpleRequestFields*)
{
    ++answers.refused;
}
void acceptText(void*, const char*)
{
    ++answers.accepted;
}
void refuseText(void*, const char*)
{
    ++answers.refused;
}
void acceptNumber(void*, int)
{
    ++answers.accepted;
}
void refuseNumber(void*, int)
{
    ++answers.refused;
}
void firstAction(void*, int action)
{
    answers.action = action;
    ++answers.accepted;
}
void secondAction(void*, int action)
{
    answers.action = action;
    ++answers.refused;
}

// An account that records the invitations to rooms it is told of, instead
// of asking a user.
class InvitedAccount : public RecordingAccount
{
public:
    using RecordingAccount::RecordingAccount;
    void OnChatInvite(QString room, QString inviter) override
    {
        events.append(QStringLiteral("chatInvite(%1,%2)").arg(room, inviter));
    }
};

}

class tst_NyPurpleRequests : public QObject
{
    Q_OBJECT

private:
    std::vector<std::unique_ptr<RecordingAccount>> accounts;
    NyComponentPeer peer;
    RecordingAccount* alice = nullptr;
    QString aliceAddress;

    RecordingAccount* addAccount(const QString& login, const QString& password)
    {
        accounts.push_back(std::make_unique<InvitedAccount>(OrvaneManager::instance(), login, password));
        RecordingAccount* account = accounts.back().get();
        OrvaneManager::instance()->AddService(*account);
        NyBridgeTest::useFixtureServer(account->getAccountId(), NyTest::xmppPort());
        return account;
    }

    static bool waitFor(RecordingAccount* account, const QString& event)
    {
        QElapsedTimer clock;
        clock.start();
        while (!account->events.contains(event) && clock.elapsed() < connectTimeout)
            QTest::qWait(20);
        return account->events.contains(event);
    }

    // The connected account's full address, resource included.
    static QString fullAddress(uint id)
    {
        QString address;
        inLibrary([&](NyPurpleApi* api) {
            PurpleAccount* account = api->libraryAccountOf(id);
            PurpleConnection* gc = account ? purple_account_get_connection(account) : nullptr;
            if (gc && purple_connection_get_display_name(gc))
                address = QString::fromUtf8(purple_connection_get_display_name(gc));
        });
        return address;
    }

private Q_SLOTS:
    void initTestCase()
    {
        for (const char* user : { "pralice", "prbob" })
            QVERIFY(NyTest::registerUser(QString::fromUtf8(user)));
        NyBridgeTest::startLibrary();
        QVERIFY(peer.start());

        alice = addAccount(QStringLiteral("pralice@localhost"), QStringLiteral("pralicepw"));
        OrvaneManager::instance()->ConnectAccount(alice->getAccountId());
        QVERIFY2(waitFor(alice, QStringLiteral("connected()")), qPrintable(alice->events.join(QLatin1Char(' '))));
        aliceAddress = fullAddress(alice->getAccountId());
        QVERIFY2(aliceAddress.contains(QLatin1Char('/')), qPrintable(aliceAddress));
    }

    // Anyone who knows the account's full address may send it a registration
    // result with a form. The library raises that form as it raises the
    // registration page's own; it is never answered, so neither the password
    // nor anything else goes back, whether the sender is on the account's
    // list or a stranger, and whatever the form's title.
    void unsolicitedRegistrationFormIsNeverAnswered_data()
    {
        QTest::addColumn<QString>("sender");
        QTest::addColumn<bool>("onList");
        QTest::addColumn<bool>("dataForm");
        QTest::newRow("stranger, data form") << "mallory@silent.localhost" << false << true;
        QTest::newRow("stranger, plain fields") << "eve@silent.localhost" << false << false;
        QTest::newRow("contact, data form") << "trent@silent.localhost" << true << true;
        QTest::newRow("contact, plain fields") << "oscar@silent.localhost" << true << false;
    }

    void unsolicitedRegistrationFormIsNeverAnswered()
    {
        QFETCH(QString, sender);
        QFETCH(bool, onList);
        QFETCH(bool, dataForm);
        const uint id = alice->getAccountId();
        if (onList) {
            OrvaneManager::instance()->RegisterContact(id, sender);
            // The server asks the contact for its presence: it is on the list.
            QVERIFY(peer.waitForSubscriptionRequest(sender));
        }
        const int before = int(peer.received().size());
        const QString tag = QString::number(QDateTime::currentMSecsSinceEpoch());
        QVERIFY(peer.stanza(registrationResult(sender + QStringLiteral("/x"), aliceAddress,
                                               QStringLiteral("reg") + tag, dataForm)));
        QVERIFY(peer.pingThrough(aliceAddress, sender + QStringLiteral("/x")));
        // An answer would leave one loop pass after the form came.
        QTest::qWait(1500);

        const QStringList after = peer.received().mid(before);
        for (const QString& stanza : after) {
            QVERIFY2(!stanza.contains(QStringLiteral("pralicepw")), qPrintable(stanza));
            QVERIFY2(!stanza.contains(QStringLiteral("jabber:iq:register")), qPrintable(stanza));
        }
        QVERIFY(!alice->events.contains(QStringLiteral("notify(0,)")));
        QVERIFY(!alice->events.contains(QStringLiteral("notify(1,)")));
    }

    // A question of the library that the program does not take (a form, a
    // text, a choice, a yes-or-no, a file or a folder to pick) is refused
    // through its own way out one loop pass later, so that the library
    // frees what it keeps for it; it never stays open, and it is never
    // accepted.
    void unhandledRequestsAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("accept");
        QTest::addColumn<QString>("decline");
        QTest::newRow("form") << "fields" << QString() << QString();
        QTest::newRow("text") << "input" << QString() << QString();
        QTest::newRow("choice") << "choice" << QString() << QString();
        QTest::newRow("accept or cancel") << "action" << "_Accept" << "_Cancel";
        QTest::newRow("yes or no") << "action" << "_Yes" << "_No";
        QTest::newRow("file to save") << "file" << QString() << QString();
        QTest::newRow("folder") << "folder" << QString() << QString();
    }

    void unhandledRequestsAreRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, accept);
        QFETCH(QString, decline);
        answers.reset();
        const uint id = alice->getAccountId();
        const QByteArray acceptLabel = accept.toUtf8();
        const QByteArray declineLabel = decline.toUtf8();
        inLibrary([&](NyPurpleApi* api) {
            PurpleAccount* account = api->libraryAccountOf(id);
            void* handle = &answers;
            if (kind == QLatin1String("fields")) {
                PurpleRequestFields* fields = purple_request_fields_new();
                PurpleRequestFieldGroup* group = purple_request_field_group_new(nullptr);
                purple_request_fields_add_group(fields, group);
                purple_request_field_group_add_field(group, purple_request_field_string_new("name", "Name", "", FALSE));
                purple_request_fields(handle, "A form", nullptr, nullptr, fields, "OK", G_CALLBACK(acceptFields),
                                      "Cancel", G_CALLBACK(refuseFields), account, nullptr, nullptr, handle);
            } else if (kind == QLatin1String("input")) {
                purple_request_input(handle, "A text", nullptr, nullptr, "", FALSE, FALSE, nullptr, "OK",
                                     G_CALLBACK(acceptText), "Cancel", G_CALLBACK(refuseText), account, nullptr,
                                     nullptr, handle);
            } else if (kind == QLatin1String("choice")) {
                purple_request_choice(handle, "A choice", nullptr, nullptr, 0, "OK", G_CALLBACK(acceptNumber),
                                      "Cancel", G_CALLBACK(refuseNumber), account, nullptr, nullptr, handle, "one", 0,
                                      "two", 1, nullptr);
            } else if (kind == QLatin1String("action")) {
                purple_request_action(handle, "A question", "Go on?", nullptr, 0, account, nullptr, nullptr, handle,
                                      2, acceptLabel.constData(), G_CALLBACK(firstAction), declineLabel.constData(),
                                      G_CALLBACK(secondAction));
            } else if (kind == QLatin1String("file")) {
                purple_request_file(handle, "A file", "offered.txt", TRUE, G_CALLBACK(acceptText),
                                    G_CALLBACK(refuseText), account, nullptr, nullptr, handle);
            } else {
                purple_request_folder(handle, "A folder", "/", G_CALLBACK(acceptText), G_CALLBACK(refuseText),
                                      account, nullptr, nullptr, handle);
            }
        });
        QTRY_COMPARE_WITH_TIMEOUT(answers.refused.load(), 1, 5000);
        QTest::qWait(200);
        QCOMPARE(answers.refused.load(), 1);
        QCOMPARE(answers.accepted.load(), 0);
        if (kind == QLatin1String("action"))
            QCOMPARE(answers.action.load(), 1);
        // Nothing of it is left open: closing what the handle still has reaches nothing.
        inLibrary([](NyPurpleApi*) { purple_request_close_with_handle(&answers); });
        QCOMPARE(answers.refused.load(), 1);
    }

    // A file offered by anyone, in either of the protocol's forms, is
    // refused: the sender gets an error for its request, and the library
    // keeps nothing of it nor writes about it in the sender's conversation.
    void fileOffersAreRefusedWithAnError_data()
    {
        QTest::addColumn<QString>("offer");
        QTest::addColumn<bool>("contact");
        const QString oob = QStringLiteral("<query xmlns='jabber:iq:oob'><url>http://127.0.0.1:9/file.bin</url>"
                                           "<desc>offered.bin</desc></query>");
        const QString si = QStringLiteral(
            "<si xmlns='http://jabber.org/protocol/si' id='s1' profile='http://jabber.org/protocol/si/profile/file-transfer'>"
            "<file xmlns='http://jabber.org/protocol/si/profile/file-transfer' name='offered.bin' size='1024'/>"
            "<feature xmlns='http://jabber.org/protocol/feature-neg'><x xmlns='jabber:x:data' type='form'>"
            "<field var='stream-method' type='list-single'>"
            "<option><value>http://jabber.org/protocol/bytestreams</value></option>"
            "<option><value>http://jabber.org/protocol/ibb</value></option></field></x></feature></si>");
        QTest::newRow("address, stranger") << oob << false;
        QTest::newRow("address, contact") << oob << true;
        QTest::newRow("stream, stranger") << si << false;
        QTest::newRow("stream, contact") << si << true;
        QTest::newRow("two offers in one request") << oob + si << false;
    }

    void fileOffersAreRefusedWithAnError()
    {
        QFETCH(QString, offer);
        QFETCH(bool, contact);
        const uint id = alice->getAccountId();
        static int round = 0;
        const QString sender = QStringLiteral("offer%1@silent.localhost").arg(++round);
        if (contact) {
            OrvaneManager::instance()->RegisterContact(id, sender);
            QVERIFY(peer.waitFor([&] { return peer.hasReceived(QStringLiteral("to=\"%1\"").arg(sender)); }, 10000));
            // Its conversation is open: an offer would be told there.
            OrvaneManager::instance()->ConversationOpen(id, sender);
            QVERIFY(waitFor(alice, QStringLiteral("conversationOpen(%1,%2)").arg(sender).arg(int(CONV_IM))));
        }
        const int events = int(alice->events.size());
        const QString offerId = QStringLiteral("file-offer-%1").arg(round);
        QVERIFY(peer.stanza(QStringLiteral("<iq type='set' id='%1' from='%2/r' to='%3'>%4</iq>")
                                .arg(offerId, sender, aliceAddress, offer)));
        QVERIFY(peer.pingThrough(aliceAddress, sender + QStringLiteral("/r")));

        QStringList replies;
        for (const QString& stanza : peer.received())
            if (stanza.contains(QStringLiteral("id=\"%1\"").arg(offerId)))
                replies.append(stanza);
        QCOMPARE(replies.size(), 1);
        QVERIFY2(replies.first().contains(QStringLiteral("type=\"error\"")), qPrintable(replies.first()));
        QVERIFY2(replies.first().contains(QStringLiteral("to=\"%1/r\"").arg(sender)), qPrintable(replies.first()));
        // An answer to a question would come one loop pass later.
        QTest::qWait(500);
        for (const QString& event : alice->events.mid(events))
            QVERIFY2(!event.contains(QStringLiteral("offered.bin")), qPrintable(event));
        if (contact)
            OrvaneManager::instance()->ConversationClose(id, sender);
    }

    // Invitations to rooms wait for the user's answer, but only the newest
    // ones: past the limit the oldest is declined and let go, and an
    // invitation repeated to the same room takes the place of the one
    // still waiting.
    void waitingInvitationsAreCapped()
    {
        const uint id = alice->getAccountId();
        const int limit = NyPurpleRequests::maxWaitingInvitations;
        const int before = int(alice->events.size());
        QVERIFY(peer.command({ QStringLiteral("invite"), QString::number(limit + 5), aliceAddress,
                               QStringLiteral("60000") }));
        QVERIFY(peer.pingThrough(aliceAddress, QStringLiteral("u60000@silent.localhost/r")));
        QTRY_COMPARE_WITH_TIMEOUT(int(alice->events.mid(before).filter(QStringLiteral("chatInvite(")).size()),
                                  limit + 5, connectTimeout);
        int waiting = -1;
        inLibrary([&](NyPurpleApi* api) { waiting = api->waitingInvitations(); });
        QCOMPARE(waiting, limit);

        // The newest room again, from someone else: still one waiting for it.
        const QString room = QStringLiteral("room%1@conference.localhost").arg(60000 + limit + 4);
        QVERIFY(peer.stanza(QStringLiteral("<message from='again@silent.localhost/r' to='%1'>"
                                           "<x xmlns='jabber:x:conference' jid='%2'/></message>")
                                .arg(aliceAddress, room)));
        QVERIFY(peer.pingThrough(aliceAddress, QStringLiteral("again@silent.localhost/r")));
        QTRY_COMPARE_WITH_TIMEOUT(int(alice->events.filter(QStringLiteral("chatInvite(%1,").arg(room)).size()), 2,
                                  connectTimeout);
        inLibrary([&](NyPurpleApi* api) { waiting = api->waitingInvitations(); });
        QCOMPARE(waiting, limit);

        // The user's "No" lets one go as well.
        inLibrary([&](NyPurpleApi* api) {
            api->onConfirmChat(id, room, false);
            waiting = api->waitingInvitations();
        });
        QCOMPARE(waiting, limit - 1);
    }

    // Invitations still waiting when their connection goes, or when the
    // library quits, are declined, which is what frees their data in the
    // library (the sanitizer run finds any left); a "Yes" afterwards joins
    // nothing.
    void waitingInvitationsEndWithTheirConnection()
    {
        const uint id = alice->getAccountId();
        int waiting = -1;
        inLibrary([&](NyPurpleApi* api) { waiting = api->waitingInvitations(); });
        QVERIFY(waiting > 0);
        alice->events.clear();
        OrvaneManager::instance()->DisconnectAccount(id);
        QVERIFY(waitFor(alice, QStringLiteral("disconnected")));
        inLibrary([&](NyPurpleApi* api) {
            waiting = api->waitingInvitations();
            api->onConfirmChat(id, QStringLiteral("room60005@conference.localhost"), true);
        });
        QCOMPARE(waiting, 0);

        // Connected again, two new ones wait until the library quits.
        OrvaneManager::instance()->ConnectAccount(id);
        QVERIFY(waitFor(alice, QStringLiteral("connected()")));
        aliceAddress = fullAddress(id);
        QVERIFY(peer.command({ QStringLiteral("invite"), QStringLiteral("2"), aliceAddress, QStringLiteral("61000") }));
        QVERIFY(peer.pingThrough(aliceAddress, QStringLiteral("u61000@silent.localhost/r")));
        QTRY_COMPARE_WITH_TIMEOUT(int(alice->events.filter(QStringLiteral("chatInvite(")).size()), 2, connectTimeout);
        inLibrary([&](NyPurpleApi* api) { waiting = api->waitingInvitations(); });
        QCOMPARE(waiting, 2);
        QVERIFY(!alice->events.join(QLatin1Char(' ')).contains(QStringLiteral("room60005")));
    }

    // The registration page's road: a new login is registered on its own
    // server, and the outcome reaches that account only, never another one.
    void registrationReachesOnlyItsOwnAccount()
    {
        const QString user = QStringLiteral("newbie%1").arg(QDateTime::currentMSecsSinceEpoch() % 100000000);
        RecordingAccount* newcomer = addAccount(user + QStringLiteral("@localhost"), QStringLiteral("n3wbie-pw"));
        const int aliceEvents = int(alice->events.size());
        OrvaneManager::instance()->RegisterAccount(newcomer->getAccountId());
        QVERIFY2(waitFor(newcomer, QStringLiteral("notify(0,)")), qPrintable(newcomer->events.join(QLatin1Char(' '))));
        QVERIFY(QFile::exists(NyTest::xmppFixtureDir() + QStringLiteral("/data/localhost/accounts/") + user
                              + QStringLiteral(".dat")));
        QTest::qWait(300);
        QCOMPARE(alice->events.mid(aliceEvents), QStringList());

        // A login the server already has fails, and again only for itself.
        RecordingAccount* taken = addAccount(QStringLiteral("prbob@localhost"), QStringLiteral("whatever"));
        OrvaneManager::instance()->RegisterAccount(taken->getAccountId());
        QVERIFY2(waitFor(taken, QStringLiteral("notify(1,)")), qPrintable(taken->events.join(QLatin1Char(' '))));
        QTest::qWait(300);
        QVERIFY(!newcomer->events.contains(QStringLiteral("notify(1,)")));
        QCOMPARE(alice->events.mid(aliceEvents), QStringList());
    }

    void cleanupTestCase()
    {
        peer.stop();
        NyApiController::kill();
        for (auto& account : accounts)
            OrvaneManager::instance()->RemoveService(*account);
        accounts.clear();
        NyServiceController::kill();
    }
};

NY_TEST_MAIN(tst_NyPurpleRequests)
#include "tst_NyPurpleRequests.moc"
