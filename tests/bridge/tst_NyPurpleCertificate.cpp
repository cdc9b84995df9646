// NY_NEEDS_XMPP: connects an account to the prosody fixture's TLS host on loopback.
#include "NyBridgeTestSupport.h"
#include "NyFixtureUsers.h"
#include "NyTestSupport.h"

#include "bridge/NyApiController.h"
#include "bridge/NyPurpleApi.h"
#include "core/NyLog.h"
#include "look/NyStyle.h"
#include "services/OrvaneManager.h"

#include <QDirIterator>
#include <QTest>

using NyBridgeTest::RecordingAccount;
using NyBridgeTest::inLibrary;

// A server certificate that nobody vouches for is never accepted on the
// user's behalf: the question is declined and nothing is trusted.
class tst_NyPurpleCertificate : public QObject
{
    Q_OBJECT

    static QStringList storedCertificates()
    {
        QStringList found;
        QDirIterator it(QStringLiteral("nyData/nyPurple/user/certificates"), QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found.append(it.next());
        return found;
    }

    static QByteArray log()
    {
        QFile file(QStringLiteral("nyData/nyLog.txt"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(NyTest::registerUser(QStringLiteral("cealice"), QString(), QStringLiteral("secure.localhost")));
        // The refused certificate is told in a real toast, drawn in the style's colours.
        NyStyle::instance()->init();
        NyBridgeTest::startLibrary();
    }

    void unknownCertificateIsNeverAcceptedSilently()
    {
        OrvaneManager* manager = OrvaneManager::instance();
        RecordingAccount account(manager, QStringLiteral("cealice@secure.localhost"), QStringLiteral("cealicepw"));
        manager->AddService(account);
        const uint id = account.getAccountId();
        const int port = NyTest::xmppPort();
        inLibrary([id, port](NyPurpleApi* api) {
            PurpleAccount* library = api->libraryAccountOf(id);
            purple_account_set_string(library, "connect_server", "127.0.0.1");
            purple_account_set_int(library, "port", port);
            purple_account_set_string(library, "connection_security", "require_tls");
        });

        manager->ConnectAccount(id);
        // Long enough for a loopback log-in many times over.
        QTest::qWait(8000);
        QVERIFY2(!account.events.contains(QStringLiteral("connected()")), qPrintable(account.events.join(' ')));
        bool connected = true;
        inLibrary([&](NyPurpleApi* api) { connected = purple_account_is_connected(api->libraryAccountOf(id)); });
        QVERIFY(!connected);
        QCOMPARE(storedCertificates(), QStringList());

        manager->DisconnectAccount(id);
        manager->RemoveService(account);
        NyApiController::kill();
        QCOMPARE(storedCertificates(), QStringList());
        // The account got as far as the certificate: the question was asked
        // and declined, not a connection that failed for another reason.
        NyLog::kill();
        QVERIFY(log().contains("requestAction: certificate declined"));
    }
};

NY_TEST_MAIN(tst_NyPurpleCertificate)
#include "tst_NyPurpleCertificate.moc"
