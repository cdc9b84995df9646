// NY_NEEDS_XMPP: connects accounts to the prosody fixture on loopback.
#include "NyBridgeTestSupport.h"
#include "NyFixtureUsers.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"

#include "bridge/NyApiController.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceController.h"
#include "services/OrvaneInterpreter.h"
#include "services/OrvaneManager.h"
#include "look/NyStyle.h"
#include "shell/NyEvent.h"
#include "shell/NyEventManager.h"

#include <QDirIterator>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using NyBridgeTest::filesContaining;
using NyBridgeTest::inLibrary;

using NyServiceTest::AccountSignals;

namespace {

const QString userFolder = QStringLiteral("nyData/nyPurple/user");
const int connectTimeout = 20000;

// How often the manager asked the library to connect the account id.
class ConnectCounter : public QObject
{
public:
    explicit ConnectCounter(uint accountId)
    {
        connect(OrvaneManager::instance(), &NyServiceManager::connectAccount, this, [this, accountId](uint id) {
            if (id == accountId)
                ++count;
        });
    }
    int count = 0;
};

// A test's account leaves its identity before it goes, however the test
// ends: an identity keeps no account it does not own.
struct LeaveIdentity
{
    NyMasterUser* identity;
    void operator()(NyServiceInterpreter* account) const
    {
        identity->accounts.removeOne(account);
        delete account;
    }
};
using TestAccount = std::unique_ptr<NyServiceInterpreter, LeaveIdentity>;

}

class tst_NyServiceInterpreter : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<NyMasterUser> identity;
    QStringList passwords;

    // An XMPP account of the identity, in its manager and pointed at the
    // fixture's plain host before anything asks it to connect.
    TestAccount fixtureAccount(const QString& login, const QString& password)
    {
        TestAccount account(
            NyServiceController::instance()->CreateService(QStringLiteral("Nyvora (XMPP)"), identity.get()),
            LeaveIdentity{ identity.get() });
        account->setLogin(login);
        account->setPassword(password);
        passwords.append(password);
        identity->accounts.append(account.get());
        account->SyncPrivacy();
        NyBridgeTest::useFixtureServer(account->getAccountId(), NyTest::xmppPort());
        return account;
    }

    // An account of the fixture's host with a self-signed certificate, with
    // the program's defaults (TLS required) but for the host to reach,
    // which has no name in this namespace.
    TestAccount secureAccount()
    {
        TestAccount account(
            NyServiceController::instance()->CreateService(QStringLiteral("Nyvora (XMPP)"), identity.get()),
            LeaveIdentity{ identity.get() });
        account->setLogin(QStringLiteral("sialice@secure.localhost"));
        account->setPassword(QStringLiteral("sialicepw"));
        identity->accounts.append(account.get());
        account->SyncPrivacy();
        const uint id = account->getAccountId();
        inLibrary([id](NyPurpleApi* api) {
            if (PurpleAccount* library = api->libraryAccountOf(id))
                purple_account_set_string(library, "connect_server", "127.0.0.1");
        });
        return account;
    }

    void forget(NyServiceInterpreter* account) { identity->accounts.removeOne(account); }

private Q_SLOTS:
    void initTestCase()
    {
        for (const char* user : { "sialice", "sibob", "sicarol", "siiris" })
            QVERIFY(NyTest::registerUser(QString::fromUtf8(user)));
        QVERIFY(NyTest::registerUser(QStringLiteral("sialice"), QString(), QStringLiteral("secure.localhost")));
        // Notices are real toasts, drawn in the style's colours.
        NyStyle::instance()->init();
        NyBridgeTest::registerMetaTypes();
        QVERIFY(!NyTest::xmppFixtureDir().isEmpty());
        NyServiceTest::startAccountsAndViews();
        identity = std::make_unique<NyMasterUser>();
        identity->setNick(QStringLiteral("Alice"));
        identity->setEmote(QStringLiteral("at work"));
        identity->defaultStatus = Away;
    }

    // Connected: the registry says so, the identity takes its default
    // status, its presence goes out with the nick and emote, and the
    // contacts the user talked to without adding them come back offline.
    void connectsAndPublishesPresence()
    {
        // A login of its own: other tests add to alice's roster meanwhile.
        auto account = fixtureAccount(QStringLiteral("siiris@localhost"), QStringLiteral("siirispw"));
        NyContactUser* talkedTo = account->newStoredContact();
        talkedTo->setLogin(QStringLiteral("zed@localhost"));
        talkedTo->setNick(QStringLiteral("Zed"));
        talkedTo->setInList(false);
        NyContactUser* listed = account->newStoredContact();
        listed->setLogin(QStringLiteral("sibob@localhost"));
        AccountSignals connected(&NyServiceController::serviceConnected);
        QSignalSpy presence(OrvaneManager::instance(), &NyServiceManager::updateAccount);
        QSignalSpy states(account.get(), &NyServiceInterpreter::serviceStatusUpdated);

        account->Connect();
        QTRY_COMPARE_WITH_TIMEOUT(account->getStatus(), SERVICE_CONNECTED, connectTimeout);
        QCOMPARE(connected.accounts, QVector<NyServiceInterpreter*>({ account.get() }));
        QCOMPARE(states.count(), 2);
        QCOMPARE(identity->getStatus(), Away);
        QCOMPARE(presence.count(), 1);
        QCOMPARE(presence.first().at(0).toUInt(), account->getAccountId());
        QCOMPARE(presence.first().at(1).toString(), QStringLiteral("Alice - at work"));
        QCOMPARE(presence.first().at(2).value<Status>(), Away);
        QCOMPARE(account->getRetries(), 0);

        QCOMPARE(account->getActiveContacts(), QVector<NyContactUser*>({ talkedTo }));
        QCOMPARE(account->getStoredContacts(), QVector<NyContactUser*>({ listed }));
        QCOMPARE(talkedTo->getStatus(), Offline);
        QVERIFY(NyContactController::instance()->isRegistered(talkedTo));

        // Contacts coming online right after connecting raise no toast: the
        // quiet period ends 10 s after the connection, not before.
        QElapsedTimer quiet;
        quiet.start();
        QVERIFY(!account->isQuietOver());
        QTRY_VERIFY_WITH_TIMEOUT(account->isQuietOver(), NyServiceInterpreter::quietPeriod + 3000);
        QVERIFY(quiet.elapsed() > NyServiceInterpreter::quietPeriod - 1000);

        // The user disconnects: the library's report completes it.
        AccountSignals disconnected(&NyServiceController::serviceDisconnected);
        account->Disconnect();
        QCOMPARE(account->getStatus(), SERVICE_DISCONNECTING);
        QVERIFY(!account->isQuietOver());
        QVERIFY(account->getActiveContacts().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(account->getStatus(), SERVICE_DISCONNECTED, connectTimeout);
        QCOMPARE(disconnected.count(), 1);
        QCOMPARE(identity->getStatus(), Offline);

        account->Close();
        forget(account.get());
    }

    // A server that refuses: the account stays connecting through three
    // more attempts 3 s apart, then ends disconnected once.
    void refusedConnectionIsRetriedThenEnds()
    {
        auto account = fixtureAccount(QStringLiteral("sibob@localhost"), QStringLiteral("not-bobs-password"));
        ConnectCounter attempts(account->getAccountId());
        QSignalSpy states(account.get(), &NyServiceInterpreter::serviceStatusUpdated);
        AccountSignals disconnected(&NyServiceController::serviceDisconnected);

        account->Connect();
        QTRY_COMPARE_WITH_TIMEOUT(account->getStatus(), SERVICE_DISCONNECTED, 4 * connectTimeout);
        QCOMPARE(attempts.count, 4);
        QCOMPARE(disconnected.count(), 1);
        QCOMPARE(states.count(), 2);
        QCOMPARE(states.at(0).first().value<serviceStatus>(), SERVICE_CONNECTING);
        QCOMPARE(states.at(1).first().value<serviceStatus>(), SERVICE_DISCONNECTED);
        account->Close();
        forget(account.get());
    }

    // "Disconnect" while a retry waits is final: nothing connects 3 s later,
    // and the account does not wait for a report that cannot come.
    void disconnectDuringTheRetryWaitStopsEverything()
    {
        auto account = fixtureAccount(QStringLiteral("sibob@localhost"), QStringLiteral("not-bobs-password"));
        ConnectCounter attempts(account->getAccountId());
        AccountSignals disconnected(&NyServiceController::serviceDisconnected);

        account->Connect();
        QTRY_COMPARE_WITH_TIMEOUT(account->getRetries(), 2, connectTimeout);
        QCOMPARE(account->getStatus(), SERVICE_CONNECTING);
        account->Disconnect();
        QCOMPARE(account->getStatus(), SERVICE_DISCONNECTED);
        QCOMPARE(disconnected.count(), 1);
        QTest::qWait(NyServiceInterpreter::retryDelay + 1000);
        QCOMPARE(attempts.count, 1);
        QCOMPARE(account->getStatus(), SERVICE_DISCONNECTED);
        QCOMPARE(disconnected.count(), 1);

        // A deleted account never receives its retry either.
        account->Connect();
        QTRY_COMPARE_WITH_TIMEOUT(account->getRetries(), 2, connectTimeout);
        forget(account.get());
        account.reset();
        QTest::qWait(NyServiceInterpreter::retryDelay + 1000);
        QCOMPARE(attempts.count, 2);
    }

    // A certificate the library cannot verify is declined at once: the
    // account ends disconnected without retrying, and the user is told
    // which server was not trusted.
    void untrustedCertificateIsDeclined()
    {
        auto account = secureAccount();
        ConnectCounter attempts(account->getAccountId());
        AccountSignals disconnected(&NyServiceController::serviceDisconnected);
        const int told = NyEventManager::instance()->events.size();
        QElapsedTimer clock;
        clock.start();

        account->Connect();
        QTRY_COMPARE_WITH_TIMEOUT(account->getStatus(), SERVICE_DISCONNECTED, connectTimeout);
        QVERIFY(clock.elapsed() < 5000);
        QCOMPARE(disconnected.count(), 1);
        QCOMPARE(attempts.count, 1);
        QCOMPARE(NyEventManager::instance()->events.size(), told + 1);
        QVERIFY(NyEventManager::instance()->events.last()->description.html().contains(QLatin1String("127.0.0.1")));
        QVERIFY(!QFile::exists(userFolder + QStringLiteral("/certificates/x509/tls_peers/127.0.0.1")));
        account->Close();
        forget(account.get());
    }

    // With the server's certificate placed beforehand as a trusted peer, the
    // same account connects with TLS required.
    void trustedCertificateConnectsWithTlsRequired()
    {
        const QString peers = userFolder + QStringLiteral("/certificates/x509/tls_peers");
        QVERIFY(QDir().mkpath(peers));
        QVERIFY(QFile::copy(NyTest::xmppFixtureDir() + QStringLiteral("/certs/secure.crt"),
                            peers + QStringLiteral("/127.0.0.1")));

        auto account = secureAccount();
        const uint id = account->getAccountId();
        QString security;
        inLibrary([&](NyPurpleApi* api) {
            if (PurpleAccount* library = api->libraryAccountOf(id))
                security = QString::fromUtf8(purple_account_get_string(library, "connection_security", "require_tls"));
        });
        QCOMPARE(security, QStringLiteral("require_tls"));

        account->Connect();
        QTRY_COMPARE_WITH_TIMEOUT(account->getStatus(), SERVICE_CONNECTED, connectTimeout);
        account->Close();
        forget(account.get());
    }

    // Last: two accounts online, then the program's shut-down order: the
    // library thread goes, then the registry disconnects and deletes the
    // accounts. No request reaches the dead api object, and no password is
    // left in any file of the library.
    void shutDownWithTwoConnectedAccounts()
    {
        auto* alice = fixtureAccount(QStringLiteral("sialice@localhost"), QStringLiteral("sialicepw")).release();
        auto* carol = fixtureAccount(QStringLiteral("sicarol@localhost"), QStringLiteral("sicarolpw")).release();
        QPointer<NyServiceInterpreter> first(alice);
        QPointer<NyServiceInterpreter> second(carol);
        alice->Connect();
        carol->Connect();
        QTRY_VERIFY_WITH_TIMEOUT(alice->isConnected() && carol->isConnected(), connectTimeout);

        NyApiController::kill();
        QVERIFY(OrvaneManager::instance()->getApi() == nullptr);
        NyServiceController::kill();
        QVERIFY(first.isNull());
        QVERIFY(second.isNull());
        QVERIFY(!NyServiceController::exists());
        identity->accounts.clear();

        for (const QString& password : std::as_const(passwords))
            QVERIFY2(filesContaining(userFolder, password.toUtf8()).isEmpty(), qPrintable(password));
    }

    void cleanupTestCase()
    {
        NyApiController::kill();
        NyServiceController::kill();
        identity.reset();
        NyContactController::kill();
    }
};

NY_TEST_MAIN(tst_NyServiceInterpreter)
#include "tst_NyServiceInterpreter.moc"
