// NY_NEEDS_XMPP: accounts fail against the prosody fixture, and its self-signed host is trusted or not.
#include "NyBridgeTestSupport.h"
#include "NyFixtureUsers.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"
#include "NyToastRecorder.h"

#include "bridge/NyApiController.h"
#include "bridge/NyPurpleFetchGuard.h"
#include "look/NyStyle.h"
#include "model/NyContactController.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"
#include "services/OrvaneManager.h"
#include "shell/NyConfirmEvent.h"
#include "shell/NyConfirmWidget.h"
#include "shell/NyEvent.h"
#include "shell/NyEventManager.h"
#include "shell/NyEventWidget.h"
#include "widgets/text/NyBubbleWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using NyBridgeTest::inLibrary;

namespace {

const QString userFolder = QStringLiteral("nyData/nyPurple/user");
const QString pinned = userFolder + QStringLiteral("/certificates/x509/tls_peers/127.0.0.1");
// Milliseconds for each QTRY wait; failureNamesTheReason allows four times this for its final
// wait, because its accounts go through their retries first.
const int timeout = 30000;

// The SHA-256 fingerprint of a PEM certificate as the user is shown it.
QString fingerprintOf(const QString& pemFile)
{
    // Returns an empty string if the file cannot be opened or either marker is missing, and the
    // certificate tests treat that as a failure. Only the text between the end of the first BEGIN
    // marker and the start of the END marker is decoded to DER. Each of the 32 SHA-256 bytes
    // becomes two uppercase hex digits, and the pairs are joined by colons, so the result is 95
    // characters, e.g. "0A:FF:...".
    QFile file(pemFile);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray pem = file.readAll();
    const QByteArray begin = "-----BEGIN CERTIFICATE-----";
    const qsizetype start = pem.indexOf(begin);
    const qsizetype end = pem.indexOf("-----END CERTIFICATE-----");
    if (start < 0 || end < 0)
        return QString();
    const QByteArray der = QByteArray::fromBase64(pem.mid(start + begin.size(), end - start - begin.size()).trimmed());
    const QByteArray digest = QCryptographicHash::hash(der, QCryptographicHash::Sha256);
    QStringList pairs;
    for (char byte : digest)
        pairs.append(QStringLiteral("%1").arg(quint8(byte), 2, 16, QLatin1Char('0')).toUpper());
    return pairs.join(QLatin1Char(':'));
}

// How often the manager asked the library to connect the account id.
class ConnectCounter : public QObject
{
public:
    // Counts each connectAccount signal that carries this account id and ignores the others. The
    // counter is the context object of the connection, so a counter on a test's stack stops
    // counting once that test returns.
    explicit ConnectCounter(uint accountId)
    {
        connect(OrvaneManager::instance(), &NyServiceManager::connectAccount, this, [this, accountId](uint id) {
            if (id == accountId)
                ++count;
        });
    }
    int count = 0;
};

}

class tst_NyAccountFailures : public QObject
{
    Q_OBJECT

    std::unique_ptr<NyMasterUser> identity;
    // Holds the key and certificate that changedCertificateAsksAgain generates; it must be valid,
    // which initTestCase verifies.
    QTemporaryDir scratch;

    // Each account is made for the shared identity and appended to its account list before
    // SyncPrivacy runs. The test that makes it must hand it to drop, which undoes that
    // registration and deletes it.
    NyServiceInterpreter* makeAccount(const QString& login, const QString& password)
    {
        NyServiceInterpreter* account =
            NyServiceController::instance()->CreateService(QStringLiteral("Nyvora (XMPP)"), identity.get());
        account->setLogin(login);
        account->setPassword(password);
        identity->accounts.append(account);
        account->SyncPrivacy();
        return account;
    }

    // Close comes before removal and deletion, so the account is not left registered or open while
    // it is freed. Each test calls this on its passing path, so the next row starts without this
    // account.
    void drop(NyServiceInterpreter* account)
    {
        account->Close();
        identity->accounts.removeOne(account);
        delete account;
    }

    // The account of the fixture's host with a self-signed certificate, with
    // the program's defaults (TLS required) but for the address to reach.
    NyServiceInterpreter* secureAccount()
    {
        NyServiceInterpreter* account = makeAccount(QStringLiteral("afalice@secure.localhost"), QStringLiteral("afalicepw"));
        const uint id = account->getAccountId();
        const int port = NyTest::xmppPort();
        // The server address and port are changed inside the library through inLibrary. If the
        // library has no account for the id, nothing is set and the account keeps its defaults.
        inLibrary([id, port](NyPurpleApi* api) {
            if (PurpleAccount* library = api->libraryAccountOf(id)) {
                purple_account_set_string(library, "connect_server", "127.0.0.1");
                purple_account_set_int(library, "port", port);
            }
        });
        return account;
    }

    // Scans every record in the event manager for an exact title match. Counts are per test only
    // because cleanup clears the manager after each test.
    static QVector<NyEvent*> recordsTitled(const QString& title)
    {
        QVector<NyEvent*> found;
        for (NyEvent* record : std::as_const(NyEventManager::instance()->events))
            if (record->title == title)
                found.append(record);
        return found;
    }

private Q_SLOTS:
    // Two fixture users are registered: afbob on the default domain and afalice on
    // secure.localhost, the host whose self-signed certificate the certificate tests meet. The
    // fixture directory is checked before any account is started.
    void initTestCase()
    {
        QVERIFY(NyTest::registerUser(QStringLiteral("afbob")));
        QVERIFY(NyTest::registerUser(QStringLiteral("afalice"), QString(), QStringLiteral("secure.localhost")));
        QVERIFY(scratch.isValid());
        NyStyle::instance()->init();
        NyBridgeTest::registerMetaTypes();
        QVERIFY(!NyTest::xmppFixtureDir().isEmpty());
        NyServiceTest::startAccountsAndViews();
        identity = std::make_unique<NyMasterUser>();
        identity->setNick(QStringLiteral("Alice"));
    }

    // The identity and its accounts are released first; only then are the library bridge, the
    // service controller and the event manager singletons killed.
    void cleanupTestCase()
    {
        identity.reset();
        NyApiController::kill();
        NyServiceController::kill();
        NyEventManager::kill();
        NyTest::flushDeletes();
    }

    void cleanup()
    {
        // Restores the real guard check that a "guard not in use" row replaces, so the override
        // cannot leak into later rows or tests.
        NyPurpleFetchGuard::check = NyPurpleFetchGuard::isInPlace;
        // Clearing the events makes each test's recordsTitled counts start from zero.
        NyEventManager::instance()->Clear();
    }

    // The program's refusal of the library's web requests holds only when
    // its own entry points are the ones in use. When they are, accounts
    // connect; when they are not, no XMPP account connects, even asked
    // behind the account's back, and the user reads why.
    void webRequestGuardDecidesConnecting_data()
    {
        QTest::addColumn<bool>("guarded");
        QTest::newRow("guard in use") << true;
        QTest::newRow("guard not in use") << false;
    }

    // With the guard, the account must connect without any "Connection refused" record. Without
    // it, the refusal must be synchronous: the status is compared right after Connect, with no
    // wait. No connectAccount signal is sent, and exactly one record and a matching toast name the
    // login and the web requests.
    void webRequestGuardDecidesConnecting()
    {
        QFETCH(bool, guarded);
        QVERIFY(NyPurpleFetchGuard::isInPlace());
        // Replacing the check with a lambda that returns false makes the program see its
        // web-request guard as not in use.
        if (!guarded)
            NyPurpleFetchGuard::check = [] { return false; };
        NyToastRecorder toasts;
        NyServiceInterpreter* account = makeAccount(QStringLiteral("afbob@localhost"), QStringLiteral("afbobpw"));
        const uint id = account->getAccountId();
        NyBridgeTest::useFixtureServer(id, NyTest::xmppPort());
        ConnectCounter attempts(id);

        account->Connect();
        if (guarded) {
            QTRY_COMPARE_WITH_TIMEOUT(account->getStatus(), SERVICE_CONNECTED, timeout);
            QVERIFY(recordsTitled(QStringLiteral("Connection refused")).isEmpty());
            account->Disconnect();
            QTRY_COMPARE_WITH_TIMEOUT(account->getStatus(), SERVICE_DISCONNECTED, timeout);
            drop(account);
            return;
        }
        QCOMPARE(account->getStatus(), SERVICE_DISCONNECTED);
        QCOMPARE(attempts.count, 0);
        const QVector<NyEvent*> told = recordsTitled(QStringLiteral("Connection refused"));
        QCOMPARE(told.size(), 1);
        const QString text = told.first()->description.html();
        QVERIFY2(text.contains(QStringLiteral("afbob@localhost")) && text.contains(QStringLiteral("web requests")),
                 qPrintable(text));
        QVERIFY(toasts.texts.contains(text));

        // The library made no account that could connect: asked directly,
        // it reports the account disconnected, and nothing logs in.
        OrvaneManager::instance()->ConnectAccount(id);
        // A fixed wait, because there is no signal for nothing happening; one second gives a
        // direct connect request time to act if it were going to.
        QTest::qWait(1000);
        // This starts as true, so the check passes only if the lambda actually ran in the library
        // and found neither a library account for the id nor a connection on any library account.
        bool anyConnection = true;
        inLibrary([&](NyPurpleApi* api) {
            anyConnection = api->libraryAccountOf(id) != nullptr;
            for (GList* item = purple_accounts_get_all(); item; item = item->next)
                anyConnection = anyConnection || purple_account_get_connection(static_cast<PurpleAccount*>(item->data));
        });
        QVERIFY(!anyConnection);
        QCOMPARE(account->getStatus(), SERVICE_DISCONNECTED);
        drop(account);
    }

    // Once the retries are spent, the user reads which account failed and
    // the library's reason, on a toast and in the events.
    void failureNamesTheReason_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("reason");
        // Both credential rows expect the same library wording. "nothing listening" uses port 1 on
        // the loopback address, and "host not found" uses the reserved .invalid top-level domain,
        // which never resolves; both expect "Unable to connect".
        QTest::newRow("wrong password") << QStringLiteral("afbob@localhost") << QStringLiteral("not-bobs")
                                        << QStringLiteral("127.0.0.1") << NyTest::xmppPort()
                                        << QStringLiteral("Incorrect username or password");
        QTest::newRow("unknown login") << QStringLiteral("nobody-here@localhost") << QStringLiteral("whatever")
                                       << QStringLiteral("127.0.0.1") << NyTest::xmppPort()
                                       << QStringLiteral("Incorrect username or password");
        QTest::newRow("nothing listening") << QStringLiteral("afbob@localhost") << QStringLiteral("afbobpw")
                                           << QStringLiteral("127.0.0.1") << 1 << QStringLiteral("Unable to connect");
        QTest::newRow("host not found") << QStringLiteral("afbob@localhost") << QStringLiteral("afbobpw")
                                        << QStringLiteral("no-such-host.invalid") << NyTest::xmppPort()
                                        << QStringLiteral("Unable to connect");
    }

    void failureNamesTheReason()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(QString, server);
        QFETCH(int, port);
        QFETCH(QString, reason);
        NyToastRecorder toasts;
        NyServiceInterpreter* account = makeAccount(login, password);
        const uint id = account->getAccountId();
        // The host is captured as a QByteArray by value, so the pointer from constData stays valid
        // while the lambda runs in the library.
        const QByteArray host = server.toUtf8();
        inLibrary([id, host, port](NyPurpleApi* api) {
            if (PurpleAccount* library = api->libraryAccountOf(id)) {
                purple_account_set_string(library, "connect_server", host.constData());
                purple_account_set_int(library, "port", port);
                // These rows loosen the defaults that secureAccount keeps (TLS required): TLS is
                // opportunistic and plain authentication in the clear is allowed.
                purple_account_set_string(library, "connection_security", "opportunistic_tls");
                purple_account_set_bool(library, "auth_plain_in_clear", TRUE);
            }
        });

        account->Connect();
        // Silent while the retries run.
        QTRY_COMPARE_WITH_TIMEOUT(account->getRetries(), 2, timeout);
        QVERIFY(recordsTitled(QStringLiteral("Connection failed")).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(account->getStatus(), SERVICE_DISCONNECTED, 4 * timeout);

        const QVector<NyEvent*> told = recordsTitled(QStringLiteral("Connection failed"));
        QCOMPARE(told.size(), 1);
        const QString text = told.first()->description.html();
        QVERIFY2(text.contains(login), qPrintable(text));
        // The reason is matched case-insensitively, while the login must appear as given; the
        // toast must carry the very same HTML.
        QVERIFY2(text.contains(reason, Qt::CaseInsensitive), qPrintable(text));
        QVERIFY(toasts.texts.contains(text));
        drop(account);
    }

    // A disconnection the user asks for is no failure.
    void disconnectingTellsNothing()
    {
        NyServiceInterpreter* account = makeAccount(QStringLiteral("afbob@localhost"), QStringLiteral("afbobpw"));
        NyBridgeTest::useFixtureServer(account->getAccountId(), NyTest::xmppPort());
        account->Connect();
        QTRY_COMPARE_WITH_TIMEOUT(account->getStatus(), SERVICE_CONNECTED, timeout);
        account->Disconnect();
        QTRY_COMPARE_WITH_TIMEOUT(account->getStatus(), SERVICE_DISCONNECTED, timeout);
        QTest::qWait(500);
        QVERIFY(recordsTitled(QStringLiteral("Connection failed")).isEmpty());
        drop(account);
    }

    // The server's certificate is shown with its fingerprint and validity;
    // "No" keeps it refused: nothing is pinned and nothing is tried again.
    void untrustedCertificateRefused()
    {
        // No certificate pinned by an earlier test may exist, so the first connection must stop at
        // the question.
        QFile::remove(pinned);
        NyServiceInterpreter* account = secureAccount();
        ConnectCounter attempts(account->getAccountId());
        account->Connect();
        QTRY_COMPARE_WITH_TIMEOUT(account->getStatus(), SERVICE_DISCONNECTED, timeout);
        // Exactly one connect request is made before the question appears; the comparison after
        // "No" checks that it stays one.
        QCOMPARE(attempts.count, 1);

        const QVector<NyEvent*> asked = recordsTitled(QStringLiteral("Untrusted server"));
        QCOMPARE(asked.size(), 1);
        auto* question = qobject_cast<NyConfirmEvent*>(asked.first());
        QVERIFY(question);
        // The fingerprint is computed independently from the fixture's certificate file, so the
        // dialog's text is checked against the real bytes rather than against itself.
        const QString fingerprint = fingerprintOf(NyTest::xmppFixtureDir() + QStringLiteral("/certs/secure.crt"));
        QVERIFY(!fingerprint.isEmpty());
        QVERIFY2(question->description.html().contains(QStringLiteral("127.0.0.1")),
                 qPrintable(question->description.html()));
        // Its bytes are shown parted by spaces: no ":D" in it turns into a smiley.
        QVERIFY2(question->description.html().contains(
                     QString(fingerprint).replace(QLatin1Char(':'), QLatin1Char(' '))),
                 qPrintable(question->description.html()));
        // The fixture's certificate is valid for 30 days from today.
        const QString today = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd"));
        const QString expiry = QDateTime::currentDateTimeUtc().addDays(30).toString(QStringLiteral("yyyy-MM-dd"));
        QVERIFY2(question->description.html().contains(today) && question->description.html().contains(expiry),
                 qPrintable(question->description.html()));
        // Its toast says which server asks and that the answer is on the Home
        // page, whole; the fingerprint is for the record only.
        NyEventWidget* toast = NyEventManager::instance()->FindEvent(QStringLiteral("Untrusted server"));
        QVERIFY(toast);
        const QString told = toast->bubble->fullText().html();
        QVERIFY2(told.contains(QStringLiteral("127.0.0.1")) && told.contains(QStringLiteral("Home page")), qPrintable(told));
        QVERIFY2(!told.contains(fingerprint.left(8).replace(QLatin1Char(':'), QLatin1Char(' '))), qPrintable(told));
        QVERIFY2(!toast->shownText().endsWith(QChar(0x2026)), qPrintable(toast->shownText()));
        // Its row offers "Trust" and "No".
        std::unique_ptr<NyEventItemWidget> row(question->createItemWidget(nullptr));
        auto* confirmRow = qobject_cast<NyConfirmWidget*>(row.get());
        QVERIFY(confirmRow);
        QCOMPARE(confirmRow->yesButton->textWidget->getText(), QStringLiteral("Trust"));
        QCOMPARE(confirmRow->noButton->textWidget->getText(), QStringLiteral("No"));

        QTest::mouseClick(confirmRow->noButton, Qt::LeftButton);
        // Waits one second past the retry delay, so a retry would already have been counted if
        // "No" had allowed one.
        QTest::qWait(NyServiceInterpreter::retryDelay + 1000);
        QCOMPARE(attempts.count, 1);
        QCOMPARE(account->getStatus(), SERVICE_DISCONNECTED);
        QVERIFY(!QFile::exists(pinned));
        drop(account);
    }

    // A certificate pinned for the server that is not the one it shows now
    // (the server's certificate changed) is never replaced silently: the
    // user is asked again.
    void changedCertificateAsksAgain()
    {
        const QString other = scratch.path() + QStringLiteral("/other.crt");
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                        QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                        QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                        QStringLiteral("-keyout"), scratch.path() + QStringLiteral("/other.key"),
                        QStringLiteral("-out"), other });
        QVERIFY(openssl.waitForFinished(30000) && openssl.exitCode() == 0);
        // The store's directory may not exist yet. QFile::copy does not overwrite an existing
        // file, so any old pin is removed before copying.
        QVERIFY(QDir().mkpath(QFileInfo(pinned).path()));
        QFile::remove(pinned);
        QVERIFY(QFile::copy(other, pinned));

        NyServiceInterpreter* account = secureAccount();
        account->Connect();
        QTRY_COMPARE_WITH_TIMEOUT(account->getStatus(), SERVICE_DISCONNECTED, timeout);
        const QVector<NyEvent*> asked = recordsTitled(QStringLiteral("Untrusted server"));
        QCOMPARE(asked.size(), 1);
        // The question shows the fingerprint of the certificate the server presents, while the
        // pinned file still holds the other certificate, so it was not replaced. The pin is then
        // removed so later tests start unpinned.
        QVERIFY(asked.first()->description.html().contains(
            fingerprintOf(NyTest::xmppFixtureDir() + QStringLiteral("/certs/secure.crt")).replace(QLatin1Char(':'), QLatin1Char(' '))));
        QCOMPARE(fingerprintOf(pinned), fingerprintOf(other));
        QFile::remove(pinned);
        drop(account);
    }

    // "Trust" pins exactly the certificate shown for that server in the
    // library's store and connects again, with TLS required; the next
    // connection asks nothing.
    void trustedCertificateConnects()
    {
        QFile::remove(pinned);
        NyServiceInterpreter* account = secureAccount();
        account->Connect();
        QTRY_COMPARE_WITH_TIMEOUT(account->getStatus(), SERVICE_DISCONNECTED, timeout);
        const QVector<NyEvent*> asked = recordsTitled(QStringLiteral("Untrusted server"));
        QCOMPARE(asked.size(), 1);
        QPointer<NyConfirmEvent> question = qobject_cast<NyConfirmEvent*>(asked.first());
        QVERIFY(question);

        std::unique_ptr<NyEventItemWidget> row(question->createItemWidget(nullptr));
        // Clicking "Trust" on a fresh row must reconnect on its own. The pinned file must then
        // hold exactly the fixture's certificate.
        QTest::mouseClick(qobject_cast<NyConfirmWidget*>(row.get())->yesButton, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(account->getStatus(), SERVICE_CONNECTED, timeout);
        QVERIFY(QFile::exists(pinned));
        QCOMPARE(fingerprintOf(pinned), fingerprintOf(NyTest::xmppFixtureDir() + QStringLiteral("/certs/secure.crt")));
        const uint id = account->getAccountId();
        QString security;
        inLibrary([&](NyPurpleApi* api) {
            if (PurpleAccount* library = api->libraryAccountOf(id))
                security = QString::fromUtf8(purple_account_get_string(library, "connection_security", "require_tls"));
        });
        QCOMPARE(security, QStringLiteral("require_tls"));

        account->Disconnect();
        QTRY_COMPARE_WITH_TIMEOUT(account->getStatus(), SERVICE_DISCONNECTED, timeout);
        // Events are cleared before the second connection, so the emptiness check concerns that
        // connection alone.
        NyEventManager::instance()->Clear();
        account->Connect();
        QTRY_COMPARE_WITH_TIMEOUT(account->getStatus(), SERVICE_CONNECTED, timeout);
        QVERIFY(recordsTitled(QStringLiteral("Untrusted server")).isEmpty());
        drop(account);
    }
};

NY_TEST_MAIN(tst_NyAccountFailures)
#include "tst_NyAccountFailures.moc"
