// NY_NEEDS_XMPP: a hostile peer on the fixture's component sends forms to a connected account.
#include "NyBridgeTestSupport.h"
#include "NyComponentPeer.h"
#include "NyFixtureUsers.h"
#include "NyTestSupport.h"

#include "bridge/NyApiController.h"
#include "bridge/NyPurpleApi.h"
#include "services/NyServiceController.h"
#include "services/OrvaneManager.h"

#include <QDateTime>
#include <QFile>
#include <QtTest>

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
        accounts.push_back(std::make_unique<RecordingAccount>(OrvaneManager::instance(), login, password));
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

    // A ping from the peer, answered by the library: whatever the peer sent
    // before it has been read and handled by then.
    bool pingThrough(const QString& from, const QString& id)
    {
        if (!peer.stanza(QStringLiteral("<iq type='get' id='%1' from='%2' to='%3'><ping xmlns='urn:xmpp:ping'/></iq>")
                             .arg(id, from, aliceAddress)))
            return false;
        return peer.waitFor([&] { return peer.hasReceived(QStringLiteral("id=\"%1\"").arg(id)); }, 10000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        for (const char* user : { "pralice", "prbob" })
            QVERIFY(NyTest::registerUser(QString::fromUtf8(user)));
        NyBridgeTest::registerMetaTypes();
        NyServiceController::instance()->Create();
        NyApiController::instance()->startThread();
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
            QVERIFY(peer.waitFor(
                [&] {
                    for (const QString& stanza : peer.received())
                        if (stanza.contains(QStringLiteral("type=\"subscribe\""))
                            && stanza.contains(QStringLiteral("to=\"%1\"").arg(sender)))
                            return true;
                    return false;
                },
                10000));
        }
        const int before = int(peer.received().size());
        const QString tag = QString::number(QDateTime::currentMSecsSinceEpoch());
        QVERIFY(peer.stanza(registrationResult(sender + QStringLiteral("/x"), aliceAddress,
                                               QStringLiteral("reg") + tag, dataForm)));
        QVERIFY(pingThrough(sender + QStringLiteral("/x"), QStringLiteral("ping") + tag));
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
