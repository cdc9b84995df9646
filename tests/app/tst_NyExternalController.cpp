/*
 * These tests check how the external controller takes "xmpp:" texts, validates them, queues them
 * as commands and runs them through an XMPP account of the current profile. init builds a profile
 * with one identity that holds a connected account of another type and an XMPP account whose
 * status is left unset, and installs it as the client controller's current profile. cleanup kills
 * the external controller and the event manager and frees the objects, so each test starts with an
 * empty queue and an empty event list. The Account subclass writes each chat, conversation and
 * contact call as text, so a test compares calls with a string list. Confirm records are read back
 * from the event manager's list.
 */
#include "NyTestSupport.h"

#include "app/NyClientController.h"
#include "app/NyExternalCommand.h"
#include "app/NyExternalController.h"
#include "core/NyLog.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"
#include "shell/NyConfirmEvent.h"
#include "shell/NyEventManager.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QFile>
#include <QTest>

#include <memory>

namespace {

// An account that records the operations asked of it.
class Account : public NyServiceInterpreter
{
public:
    // The base gets a null first argument and the identity; the login is set because the confirm
    // questions name the account by it, as in "alice@localhost".
    Account(NyMasterUser* identity, const QString& login, const QString& type)
        : NyServiceInterpreter(nullptr, identity)
        , serviceType(type)
    {
        setLogin(login);
    }
    // This returns the type given at construction; the tests rely on the other type to keep the
    // connected msn account out of every command.
    QString ServiceType() override { return serviceType; }
    void OpenChat(QString room, QString password) override
    {
        calls.append(QStringLiteral("OpenChat(%1,%2)").arg(room, password));
    }
    void OpenConversation(QString login, bool select) override
    {
        // The bool is formatted as a number, so a selecting call reads
        // "OpenConversation(bob@localhost,1)".
        calls.append(QStringLiteral("OpenConversation(%1,%2)").arg(login).arg(select));
    }
    void RegisterContact(QString login) override { calls.append(QStringLiteral("RegisterContact(%1)").arg(login)); }

    QString serviceType;
    // Each recorded call is stored in call order, and arguments are formatted with arg(), so an
    // empty chat password shows as "OpenChat(room,)".
    QStringList calls;
};

const QString xmppType = QStringLiteral("Nyvora (XMPP)");

}

class tst_NyExternalController : public QObject
{
    Q_OBJECT

private:
    // The test owns these objects and frees them in cleanup: accounts first, then the identity,
    // then the profile.
    std::unique_ptr<NyGlobalUser> profile;
    std::unique_ptr<NyMasterUser> identity;
    std::unique_ptr<Account> msn;
    std::unique_ptr<Account> xmpp;

    // The controller is fetched through instance() on each call, because cleanup kills it between
    // tests.
    static NyExternalController* controller() { return NyExternalController::instance(); }

    // The confirm records raised since the last clean-up.
    static QVector<NyConfirmEvent*> confirms()
    {
        // The confirms are filtered from the event manager's list in list order, so first() is the
        // earliest one still in the list.
        QVector<NyConfirmEvent*> found;
        for (NyEvent* event : std::as_const(NyEventManager::instance()->events))
            if (auto* confirm = qobject_cast<NyConfirmEvent*>(event))
                found.append(confirm);
        return found;
    }

private Q_SLOTS:
    void init()
    {
        profile = std::make_unique<NyGlobalUser>();
        identity = std::make_unique<NyMasterUser>();
        // An account of another flavour comes first: it never runs commands.
        msn = std::make_unique<Account>(identity.get(), QStringLiteral("m@example.com"),
                                        QStringLiteral("Windows Live Messenger"));
        // The XMPP account's status is left as constructed, so commands queue until a test sets it
        // to SERVICE_CONNECTED.
        xmpp = std::make_unique<Account>(identity.get(), QStringLiteral("alice@localhost"), xmppType);
        msn->setStatus(SERVICE_CONNECTED);
        identity->accounts = { msn.get(), xmpp.get() };
        profile->masterUsers = { identity.get() };
        NyClientController::instance()->currentGlobalUser = profile.get();
    }

    void cleanup()
    {
        // The singletons are killed while the accounts still exist, and the current profile
        // pointer is cleared before the profile is freed, so no controller holds a freed object.
        NyExternalController::kill();
        NyEventManager::kill();
        NyClientController::instance()->currentGlobalUser = nullptr;
        xmpp.reset();
        msn.reset();
        identity.reset();
        profile.reset();
        NyTest::flushDeletes();
    }

    void cleanupTestCase()
    {
        // The client and service controllers are killed only once, after every test has run.
        NyClientController::kill();
        NyServiceController::kill();
    }

    // What the grammar accepts, and the address and action it reads.
    void grammar_data()
    {
        QTest::addColumn<QString>("message");
        // "queued" tells whether the text is accepted. Accepted texts yield an address that keeps
        // its case and an action in lower case: "ROSTER" gives "roster" and "Join;password=secret"
        // gives "join".
        QTest::addColumn<bool>("queued");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("action");

        const QString longLocal = QString(1023, u'a');
        // A 1023-character local part passes and a 1024-character one fails, which places the
        // length limit between the two.
        const QString tooLongLocal = QString(1024, u'a');
        QTest::newRow("roster") << "xmpp:bob@localhost?roster" << true << "bob@localhost" << "roster";
        QTest::newRow("capitals") << "XMPP:Bob@LocalHost?ROSTER" << true << "Bob@LocalHost" << "roster";
        QTest::newRow("parameters ignored") << "xmpp:room@conference.localhost?Join;password=secret" << true
                                            << "room@conference.localhost" << "join";
        QTest::newRow("no action") << "xmpp:bob@localhost" << true << "bob@localhost" << "";
        QTest::newRow("domain only") << "xmpp:conference.localhost?join" << true << "conference.localhost"
                                     << "join";
        // A resource after "/" stays part of the address, and percent escapes are decoded first:
        // "%62ob" reads as "bob", and the escaped and raw forms of the accented name give the same
        // address.
        QTest::newRow("resource") << "xmpp:bob@localhost/home?message" << true << "bob@localhost/home" << "message";
        QTest::newRow("escaped letter") << "xmpp:%62ob@localhost?message" << true << "bob@localhost" << "message";
        QTest::newRow("escaped UTF-8") << "xmpp:%C3%A9mile@localhost?message" << true
                                       << QStringLiteral("émile@localhost") << "message";
        QTest::newRow("IRI") << QStringLiteral("xmpp:émile@localhost?message") << true
                             << QStringLiteral("émile@localhost") << "message";
        QTest::newRow("longest local part") << "xmpp:" + longLocal + "@localhost?roster" << true
                                            << longLocal + "@localhost" << "roster";

        // Every text refused below stays out of the queue: whitespace, control or invisible
        // characters, broken or non-hex escapes, bytes that are not valid UTF-8, angle brackets,
        // empty or doubled parts, the "//" authority form, another scheme, no scheme at all, or
        // nothing.
        QTest::newRow("escaped blank") << "xmpp:%20bad?roster" << false << "" << "";
        QTest::newRow("blank") << "xmpp:bob@ localhost?roster" << false << "" << "";
        QTest::newRow("escaped newline") << "xmpp:bob@localhost%0A?roster" << false << "" << "";
        QTest::newRow("escaped NUL") << "xmpp:bob%00@localhost?roster" << false << "" << "";
        QTest::newRow("zero-width space") << QStringLiteral("xmpp:bob\u200B@localhost?roster") << false << ""
                                          << "";
        QTest::newRow("broken escape") << "xmpp:bob@localhost%?roster" << false << "" << "";
        QTest::newRow("escape without hex") << "xmpp:bob@localhost%zz?roster" << false << "" << "";
        QTest::newRow("not UTF-8") << "xmpp:%FF%FE@localhost?roster" << false << "" << "";
        QTest::newRow("overlong NUL") << "xmpp:%C0%80@localhost?roster" << false << "" << "";
        QTest::newRow("markup") << "xmpp:%3Cb%3E@localhost?roster" << false << "" << "";
        QTest::newRow("empty") << "xmpp:?roster" << false << "" << "";
        QTest::newRow("no local part") << "xmpp:@localhost?roster" << false << "" << "";
        QTest::newRow("no domain") << "xmpp:bob@?roster" << false << "" << "";
        QTest::newRow("two at-signs") << "xmpp:bob@alice@localhost?roster" << false << "" << "";
        QTest::newRow("empty resource") << "xmpp:bob@localhost/?message" << false << "" << "";
        QTest::newRow("authority form") << "xmpp://guest@localhost/bob@localhost?message" << false << "" << "";
        QTest::newRow("local part over the limit") << "xmpp:" + tooLongLocal + "@localhost?roster" << false << ""
                                                   << "";
        QTest::newRow("other scheme") << "http:bob@localhost?roster" << false << "" << "";
        QTest::newRow("no colon") << "bob@localhost?roster" << false << "" << "";
        QTest::newRow("nothing") << "" << false << "" << "";
    }

    void grammar()
    {
        QFETCH(QString, message);
        QFETCH(bool, queued);
        QFETCH(QString, address);
        QFETCH(QString, action);

        // Nobody connected: a command that is accepted stays queued.
        controller()->AddExternalMessage(message);
        // A refused text never reaches the queue, so the size is either 0 or 1.
        QCOMPARE(controller()->commands.size(), queued ? 1 : 0);
        if (!queued)
            return;
        const NyExternalController::Command command =
            NyExternalController::parseCommand(controller()->commands.first()->text);
        QVERIFY(command.valid);
        QCOMPARE(command.address, address);
        QCOMPARE(command.action, action);
    }

    // Hostile texts of a megabyte are turned down, and in linear time.
    void hostileInput_data()
    {
        QTest::addColumn<QString>("text");
        // 1 << 20 is 1,048,576 characters; the three-character escapes are repeated size / 3 =
        // 349,525 times, which gives 1,048,575 characters.
        const int size = 1 << 20;
        QTest::newRow("letters") << QString(size, u'a');
        QTest::newRow("escapes") << QString("%41").repeated(size / 3);
        QTest::newRow("broken escapes") << QString(size, u'%');
        QTest::newRow("question marks") << QString(size, u'?');
        QTest::newRow("at-signs") << QString(size, u'@');
        QTest::newRow("not UTF-8") << QString("%FF").repeated(size / 3);
        QTest::newRow("surrogates") << QString(size, QChar(0xD800));
        QTest::newRow("accents") << QString(size, QChar(0x00E9));
    }

    void hostileInput()
    {
        QFETCH(QString, text);
        QElapsedTimer clock;
        clock.start();
        // One timer covers both the queue attempt and the direct parse, so their total must stay
        // under 2000 ms.
        controller()->AddExternalMessage(QStringLiteral("xmpp:") + text + QStringLiteral("?roster"));
        QVERIFY(controller()->commands.isEmpty());
        // Past the message limit: the parser itself must still cope.
        QVERIFY(!NyExternalController::parseCommand(text + QStringLiteral("?roster")).valid);
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    }

    void aQueueOf51Keeps50()
    {
        for (int i = 0; i < 51; ++i)
            controller()->AddExternalMessage(QStringLiteral("xmpp:user%1@localhost?roster").arg(i));
        // With 51 texts, the queue holds 50 and its last entry is user49, so the newest text is
        // dropped rather than the oldest.
        QCOMPARE(controller()->commands.size(), 50);
        QCOMPARE(controller()->commands.last()->text, QStringLiteral("user49@localhost?roster"));
    }

    // A message command opens the conversation at once and sends nothing;
    // commands wait for a connected XMPP account of the current profile.
    void commandsWaitForAConnectedXmppAccount()
    {
        controller()->AddExternalMessage(QStringLiteral("xmpp:bob@localhost?message;body=hello"));
        QCOMPARE(controller()->commands.size(), 1);
        QVERIFY(xmpp->calls.isEmpty());

        // The queued command runs only once the XMPP account is connected and onServiceConnected
        // is called; it then opens the conversation with select true, and the connected account of
        // the other type is never used.
        xmpp->setStatus(SERVICE_CONNECTED);
        controller()->onServiceConnected();
        QVERIFY(controller()->commands.isEmpty());
        QCOMPARE(xmpp->calls, QStringList { "OpenConversation(bob@localhost,1)" });
        QVERIFY(msn->calls.isEmpty());
        QVERIFY(confirms().isEmpty());

        // Unknown actions and commands without one go without effect.
        controller()->AddExternalMessage(QStringLiteral("xmpp:bob@localhost?subscribe"));
        controller()->AddExternalMessage(QStringLiteral("xmpp:bob@localhost"));
        QVERIFY(controller()->commands.isEmpty());
        // The XMPP account was already connected here, yet neither text added a call, a queue
        // entry or an event, so the one call recorded is still the earlier conversation.
        QCOMPARE(xmpp->calls.size(), 1);
        QVERIFY(NyEventManager::instance()->events.isEmpty());
    }

    // Join and roster run only once the user has said yes on the toast that
    // names the action, the address and the account.
    void joinAndRosterAreConfirmed_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("calls");

        // The "x" password from the text is not passed on: OpenChat gets an empty second argument.
        QTest::newRow("join, yes") << "xmpp:lobby@conference.localhost?join;password=x" << true
                                   << "Join the chat room lobby@conference.localhost with the account alice@localhost?"
                                   << QStringList { "OpenChat(lobby@conference.localhost,)" };
        QTest::newRow("join, no") << "xmpp:lobby@conference.localhost?join" << false
                                  << "Join the chat room lobby@conference.localhost with the account alice@localhost?"
                                  << QStringList();
        QTest::newRow("roster, yes") << "xmpp:bob@localhost?roster" << true
                                     << "Add bob@localhost to the contacts of the account alice@localhost?"
                                     << QStringList { "RegisterContact(bob@localhost)" };
        QTest::newRow("roster, no") << "xmpp:bob@localhost?roster" << false
                                    << "Add bob@localhost to the contacts of the account alice@localhost?"
                                    << QStringList();
    }

    void joinAndRosterAreConfirmed()
    {
        QFETCH(QString, message);
        QFETCH(bool, yes);
        QFETCH(QString, question);
        QFETCH(QStringList, calls);

        // The account is connected before the text arrives, so the command goes straight to a
        // confirm and nothing stays queued.
        xmpp->setStatus(SERVICE_CONNECTED);
        controller()->AddExternalMessage(message);
        QVERIFY(controller()->commands.isEmpty());
        QCOMPARE(confirms().size(), 1);
        NyConfirmEvent* confirm = confirms().first();
        QCOMPARE(confirm->description.html(), question);
        QCOMPARE(confirm->masterUser, identity.get());
        // Nothing runs before the answer; the confirm is tied to the identity that owns the
        // account.
        QVERIFY(xmpp->calls.isEmpty());

        if (yes)
            confirm->confirm();
        else
            confirm->cancel();
        QCOMPARE(xmpp->calls, calls);
        const bool added = !calls.isEmpty() && calls.first().startsWith(QLatin1String("RegisterContact"));
        // The confirm record stays in the list after it is answered; a yes to roster adds one more
        // event that reports the added contact.
        QCOMPARE(NyEventManager::instance()->events.size(), added ? 2 : 1);
        if (added)
            QCOMPARE(NyEventManager::instance()->events.last()->description.html(),
                     QStringLiteral("bob@localhost added."));
        // A second answer to the same question does nothing.
        confirm->confirm();
        QCOMPARE(xmpp->calls, calls);
    }

    // An answer that comes after the account went away runs nothing.
    void anAnswerAfterTheAccountLeftRunsNothing()
    {
        xmpp->setStatus(SERVICE_CONNECTED);
        controller()->AddExternalMessage(QStringLiteral("xmpp:bob@localhost?roster"));
        QCOMPARE(confirms().size(), 1);
        // The account drops between the question and the answer, so the later yes finds no
        // connected account and runs nothing.
        xmpp->setStatus(SERVICE_DISCONNECTED);
        confirms().first()->confirm();
        QVERIFY(xmpp->calls.isEmpty());
    }

    // With the trace on, as the test switch keeps it, a room's password
    // never reaches the log, whether the command runs or waits.
    void theTraceHoldsNoPassword_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::newRow("runs") << true;
        QTest::newRow("waits") << false;
    }

    void theTraceHoldsNoPassword()
    {
        QFETCH(bool, connected);
        xmpp->setStatus(connected ? SERVICE_CONNECTED : SERVICE_DISCONNECTED);
        // The log is killed and turned on again so this row writes to a fresh logger; the second
        // kill before the read means the file is read after that logger is gone.
        NyLog::kill();
        NyLog::instance()->enabled = true;
        controller()->AddExternalMessage(QStringLiteral("xmpp:room@conference.localhost?join;password=s3cr3t-r00m"));
        controller()->AddExternalMessage(QStringLiteral("xmpp:room@conference.localhost?join;nick=me;password=0ther"));
        NyLog::kill();
        QFile log(QStringLiteral("nyData/nyLog.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray traced = log.readAll();
        QVERIFY(traced.contains("room@conference.localhost?join"));
        // The address and action are traced, but neither password value is, not even the one that
        // follows another parameter ("nick=me").
        QVERIFY2(!traced.contains("s3cr3t"), traced.constData());
        QVERIFY2(!traced.contains("0ther"), traced.constData());
        // Tracing is switched off again so the later tests do not write to the log.
        NyLog::instance()->enabled = false;
    }

    // The address shown in the question is text, never markup.
    void theQuestionEscapesTheAddress()
    {
        xmpp->setStatus(SERVICE_CONNECTED);
        // The escaped "<img>" is decoded in the resource, and the question must show it as
        // "&lt;img&gt;" rather than as an element.
        controller()->AddExternalMessage(QStringLiteral("xmpp:bob@localhost/%3Cimg%3E?roster"));
        QCOMPARE(confirms().size(), 1);
        QVERIFY(confirms().first()->description.html().contains(QStringLiteral("bob@localhost/&lt;img&gt;")));
    }
};

NY_TEST_MAIN(tst_NyExternalController)
#include "tst_NyExternalController.moc"
