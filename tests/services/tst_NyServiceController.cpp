// NY_NEEDS_XMPP: accounts need their protocol manager, which needs the library thread.
#include "NyBridgeTestSupport.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"

#include "bridge/NyApiController.h"
#include "model/NyMasterUser.h"
#include "services/NyMsnInterpreter.h"
#include "services/NyMsnManager.h"
#include "services/NyServiceController.h"
#include "services/OrvaneInterpreter.h"
#include "services/OrvaneManager.h"
#include "look/NyStyle.h"
#include "shell/NyEvent.h"
#include "shell/NyEventManager.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using NyServiceTest::AccountSignals;

namespace {

const QString xmppType = QStringLiteral("Nyvora (XMPP)");
const QString msnType = QStringLiteral("Windows Live Messenger");

// The requests a protocol manager sends, in order, as "name(id)".
class RequestLog : public QObject
{
public:
    explicit RequestLog(NyServiceManager* manager)
    {
        connect(manager, &NyServiceManager::deleteAccount, this, [this](uint id) { note("deleteAccount", id); });
        connect(manager, &NyServiceManager::connectAccount, this, [this](uint id) { note("connectAccount", id); });
        connect(manager, &NyServiceManager::disconnectAccount, this,
                [this](uint id) { note("disconnectAccount", id); });
        connect(manager, &NyServiceManager::updatePrivacy, this,
                [this](uint id, QVector<QString>, QVector<QString>) { note("updatePrivacy", id); });
        connect(manager, &NyServiceManager::registerAccount, this, [this](uint id) { note("registerAccount", id); });
        if (auto* xmpp = qobject_cast<OrvaneManager*>(manager))
            connect(xmpp, &OrvaneManager::addXmpp, this,
                    [this](uint id, QString, QString) { note("addXmpp", id); });
        if (auto* msn = qobject_cast<NyMsnManager*>(manager))
            connect(msn, &NyMsnManager::addMsn, this, [this](uint id, QString, QString) { note("addMsn", id); });
    }

    QStringList requests;

private:
    void note(const char* name, uint id) { requests.append(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(id)); }
};

// The setting of the conference servers, as a user writes it into the
// file; an empty value removes the setting.
void writeConferenceSetting(const QString& value)
{
    QFile file(QStringLiteral("nyData/nyConfig.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    if (!value.isEmpty())
        file.write("[xmpp]\nconferenceServers=" + value.toUtf8() + "\n");
}

// Points the library account of an XMPP login at the fixture's address
// before the program makes it, keeping the library's own security settings:
// a connection still fails (the server offers no TLS), but no name is looked
// up. The library looks names up in child processes forked from this
// multi-threaded test, and a child that inherits a lock another thread held
// never ends (under the sanitizer its first free() waits on the allocator).
void presetAddress(const QString& login)
{
    NyBridgeTest::presetFixtureServer(login, NyTest::xmppPort(), nullptr);
}

std::unique_ptr<NyServiceInterpreter> makeAccount(const QString& type, const QString& login, NyMasterUser* identity)
{
    if (type == xmppType)
        presetAddress(login);
    std::unique_ptr<NyServiceInterpreter> account(NyServiceController::instance()->CreateService(type, identity));
    if (account) {
        account->setLogin(login);
        account->setPassword(QStringLiteral("secret"));
    }
    return account;
}

}

class tst_NyServiceController : public QObject
{
    Q_OBJECT

private:
    NyMasterUser* identity = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        // Notices are real toasts, drawn in the style's colours.
        NyStyle::instance()->init();
        NyBridgeTest::registerMetaTypes();
        writeConferenceSetting(QStringLiteral("conference.localhost, rooms.localhost, muc.localhost"));
        NyApiController::instance()->startThread();
        NyServiceController::instance()->Create();
        identity = new NyMasterUser;
    }

    void cleanupTestCase()
    {
        delete identity;
        NyApiController::kill();
        NyServiceController::kill();
    }

    void serviceTypesByIndex_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("type");
        QTest::newRow("XMPP") << 0 << xmppType;
        QTest::newRow("MSN") << 1 << msnType;
        QTest::newRow("past the end") << 2 << QString();
        QTest::newRow("negative") << -1 << QString();
    }

    void serviceTypesByIndex()
    {
        QFETCH(int, index);
        QFETCH(QString, type);
        QCOMPARE(NyServiceController::instance()->ServiceType(index), type);
    }

    // The factory takes the saved type name exactly: anything else makes no
    // account, and the lookups fall back to the XMPP pictures.
    void factoryAndLookups_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("flavour");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<QString>("rowText");
        QTest::newRow("XMPP") << xmppType << "OrvaneInterpreter" << "nyData/nyIcon/iconXmpp.png"
                              << "nyData/nyLogo/bannerNyvora.png" << xmppType;
        QTest::newRow("MSN") << msnType << "NyMsnInterpreter" << "nyData/nyIcon/iconMsn.png"
                             << "nyData/nyLogo/bannerMsn.png" << msnType;
        QTest::newRow("lower case") << "nyvora (xmpp)" << QString() << "nyData/nyIcon/iconXmpp.png"
                                    << "nyData/nyLogo/bannerNyvora.png" << "Protocol";
        QTest::newRow("empty") << QString() << QString() << "nyData/nyIcon/iconXmpp.png"
                               << "nyData/nyLogo/bannerNyvora.png" << "Protocol";
    }

    void factoryAndLookups()
    {
        QFETCH(QString, name);
        QFETCH(QString, flavour);
        QFETCH(QString, icon);
        QFETCH(QString, banner);
        QFETCH(QString, rowText);
        NyServiceController* registry = NyServiceController::instance();

        std::unique_ptr<NyServiceInterpreter> account(registry->CreateService(name, identity));
        QCOMPARE(account ? QString::fromLatin1(account->metaObject()->className()) : QString(), flavour);
        if (account) {
            QCOMPARE(account->ServiceType(), name);
            QCOMPARE(account->getIdentity(), identity);
            QVERIFY(account->getNewAccountPage() && account->getOptionMenu() && account->getEditPage());
        }
        account.reset();

        AccountSignals deleted(&NyServiceController::serviceDeleted);
        AccountSignals registered(&NyServiceController::serviceRegistered);
        AccountSignals created(&NyServiceController::serviceCreated);
        QCOMPARE(registry->ServiceIcon(name), icon);
        QCOMPARE(registry->ServiceBanner(name), banner);
        std::unique_ptr<NyStandardItemWidget> row(registry->ServiceItem(name));
        QVERIFY(!row->checkBox);
        QCOMPARE(row->text->getText(), rowText);
        QCOMPARE(deleted.count(), flavour.isEmpty() ? 0 : 3);
        QCOMPARE(registered.count(), 0);
        QCOMPARE(created.count(), 0);
    }

    void flavoursOfferTheirConferenceServers()
    {
        AccountSignals added(&NyServiceController::serviceCreated);
        auto xmpp = makeAccount(xmppType, QStringLiteral("a@localhost"), identity);
        auto msn = makeAccount(msnType, QStringLiteral("a@example.com"), identity);
        QCOMPARE(xmpp->getChatServers(), QVector<QString>({ "conference.localhost", "rooms.localhost", "muc.localhost" }));
        QVERIFY(msn->getChatServers().isEmpty());
        QCOMPARE(xmpp->getStatus(), SERVICE_DISCONNECTED);
        QVERIFY(!xmpp->isInManager());
        QCOMPARE(added.count(), 0);
    }

    // The servers after the account's own come from nyData/nyConfig.ini;
    // entries that are no host name are left out.
    void conferenceServersAreASetting_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("servers");
        QTest::newRow("none set") << QString() << QStringList({ "conference.jabber.org", "chat.jabberfr.org" });
        QTest::newRow("one") << "muc.example.org" << QStringList({ "muc.example.org" });
        QTest::newRow("empty") << "\"\"" << QStringList();
        QTest::newRow("mixed") << "a.example.org, x@y.org, a.example.org, b/c, ,b.example.org"
                               << QStringList({ "a.example.org", "b.example.org" });
    }

    void conferenceServersAreASetting()
    {
        QFETCH(QString, value);
        QFETCH(QStringList, servers);
        writeConferenceSetting(value);
        auto xmpp = makeAccount(xmppType, QStringLiteral("a@localhost"), identity);
        writeConferenceSetting(QStringLiteral("conference.localhost, rooms.localhost, muc.localhost"));
        QCOMPARE(QStringList(xmpp->getChatServers().begin(), xmpp->getChatServers().end()), servers);
    }

    // Ids: the lowest number no registered account holds, over both protocols.
    void idsAreTheLowestFreeNumber()
    {
        auto first = makeAccount(xmppType, QStringLiteral("a@localhost"), identity);
        auto second = makeAccount(xmppType, QStringLiteral("b@localhost"), identity);
        auto third = makeAccount(xmppType, QStringLiteral("c@localhost"), identity);
        auto fourth = makeAccount(xmppType, QStringLiteral("d@localhost"), identity);
        auto fifth = makeAccount(xmppType, QStringLiteral("e@localhost"), identity);
        for (auto* account : { first.get(), second.get(), third.get() })
            account->SyncPrivacy();
        QCOMPARE(QList<uint>({ first->getAccountId(), second->getAccountId(), third->getAccountId() }),
                 QList<uint>({ 0, 1, 2 }));

        second->Close();
        QVERIFY(!second->isInManager());
        QVERIFY(!NyServiceController::instance()->ContainsService(*second));
        fourth->SyncPrivacy();
        fifth->SyncPrivacy();
        QCOMPARE(fourth->getAccountId(), 1u);
        QCOMPARE(fifth->getAccountId(), 3u);

        // Registering twice gives one id and one signal.
        AccountSignals registered(&NyServiceController::serviceRegistered);
        NyServiceController::instance()->RegisterService(*fifth);
        QCOMPARE(fifth->getAccountId(), 3u);
        QCOMPARE(registered.count(), 0);
    }

    void idsAreSharedByBothProtocols()
    {
        auto xmpp = makeAccount(xmppType, QStringLiteral("a@localhost"), identity);
        auto msn = makeAccount(msnType, QStringLiteral("a@example.com"), identity);
        xmpp->SyncPrivacy();
        msn->SyncPrivacy();
        QCOMPARE(xmpp->getAccountId(), 0u);
        QCOMPARE(msn->getAccountId(), 1u);
    }

    // The first connection of a run creates the library account and hands
    // it the privacy lists before asking it to connect; a later one only
    // asks it to connect.
    void firstConnectCreatesTheLibraryAccount()
    {
        RequestLog log(OrvaneManager::instance());
        auto account = makeAccount(xmppType, QStringLiteral("nobody@localhost"), identity);
        QSignalSpy states(account.get(), &NyServiceInterpreter::serviceStatusUpdated);

        account->Connect();
        const QString id = QString::number(account->getAccountId());
        QCOMPARE(log.requests, QStringList({ "addXmpp(" + id + ")", "updatePrivacy(" + id + ")",
                                             "connectAccount(" + id + ")" }));
        QCOMPARE(account->getStatus(), SERVICE_CONNECTING);
        QCOMPARE(account->getRetries(), 3);

        // A second Connect while connecting does nothing at all.
        account->Connect();
        QCOMPARE(log.requests.size(), 3);
        QCOMPARE(states.count(), 1);

        account->Disconnect();
        account->OnAccountDisconnected();
        QCOMPARE(account->getStatus(), SERVICE_DISCONNECTED);
        log.requests.clear();
        account->Connect();
        QCOMPARE(log.requests, QStringList({ "connectAccount(" + id + ")" }));
    }

    // In-band registration and deletion on the server need the library
    // account too: it is created first, and a deletion closes the account.
    // A registration connects to the server, so the account is connecting.
    void inBandRequestsCreateTheLibraryAccountFirst_data()
    {
        QTest::addColumn<bool>("unregister");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<serviceStatus>("state");
        QTest::newRow("register") << false << QStringList({ "addXmpp", "updatePrivacy", "registerAccount" })
                                  << SERVICE_CONNECTING;
        QTest::newRow("unregister") << true
                                    << QStringList({ "addXmpp", "updatePrivacy", "unregisterAccount", "deleteAccount" })
                                    << SERVICE_DISCONNECTED;
    }

    void inBandRequestsCreateTheLibraryAccountFirst()
    {
        QFETCH(bool, unregister);
        QFETCH(QStringList, expected);
        QFETCH(serviceStatus, state);
        RequestLog log(OrvaneManager::instance());
        connect(OrvaneManager::instance(), &NyServiceManager::unregisterAccount, &log,
                [&log](uint id) { log.requests.append(QStringLiteral("unregisterAccount(%1)").arg(id)); });
        auto account = makeAccount(xmppType, QStringLiteral("newcomer@localhost"), identity);

        if (unregister)
            account->UnregisterOnServer();
        else
            account->RegisterOnServer();
        const QString id = QStringLiteral("(%1)").arg(account->getAccountId());
        for (QString& request : expected)
            request += id;
        QCOMPARE(log.requests, expected);
        QCOMPARE(account->isInManager(), !unregister);
        QCOMPARE(account->getStatus(), state);
    }

    // The identity shows its default status while one of its accounts is
    // connected; presence goes out only from a connected account, and a
    // second account leaving does not take the identity offline.
    void identityStatusFollowsItsConnectedAccounts()
    {
        NyMasterUser owner;
        owner.defaultStatus = Busy;
        auto first = makeAccount(xmppType, QStringLiteral("first@localhost"), &owner);
        auto second = makeAccount(xmppType, QStringLiteral("second@localhost"), &owner);
        owner.accounts = { first.get(), second.get() };
        QSignalSpy presence(OrvaneManager::instance(), &NyServiceManager::updateAccount);

        first->Connect();
        first->UpdateAccount();
        QCOMPARE(presence.count(), 0);
        first->OnAccountConnected(QString());
        QCOMPARE(first->getStatus(), SERVICE_CONNECTED);
        QCOMPARE(owner.getStatus(), Busy);
        QCOMPARE(presence.count(), 1);

        second->Connect();
        second->Disconnect();
        QCOMPARE(second->getStatus(), SERVICE_DISCONNECTING);
        QCOMPARE(owner.getStatus(), Busy);

        first->Disconnect();
        QCOMPARE(owner.getStatus(), Offline);
        owner.accounts.clear();
    }

    // Two accounts with one login and protocol would share one library
    // account and each other's results: the second is refused with a notice.
    void sameLoginTwiceIsRefused()
    {
        RequestLog log(OrvaneManager::instance());
        auto first = makeAccount(xmppType, QStringLiteral("twin@localhost"), identity);
        auto second = makeAccount(xmppType, QStringLiteral("Twin@LocalHost"), identity);
        AccountSignals disconnected(&NyServiceController::serviceDisconnected);
        first->Connect();
        const int sent = log.requests.size();
        const int told = NyEventManager::instance()->events.size();

        second->Connect();
        QCOMPARE(second->getStatus(), SERVICE_DISCONNECTED);
        QVERIFY(!second->isInManager());
        QCOMPARE(log.requests.size(), sent);
        QCOMPARE(NyEventManager::instance()->events.size(), told + 1);
        QVERIFY(NyEventManager::instance()->events.last()->description.html().contains(
            QLatin1String("Twin@LocalHost")));
        QCOMPARE(disconnected.count(), 1);

        // Once the first has left its manager, the login is free again.
        first->Close();
        second->Connect();
        QCOMPARE(second->getStatus(), SERVICE_CONNECTING);
        second->Close();
    }

    // This system has no MSN support: the library is never asked, and the
    // account falls back to disconnected at once with a notice.
    void msnAccountsAreRefusedWithANotice()
    {
        RequestLog log(NyMsnManager::instance());
        auto account = makeAccount(msnType, QStringLiteral("someone@example.com"), identity);
        QSignalSpy states(account.get(), &NyServiceInterpreter::serviceStatusUpdated);
        AccountSignals disconnected(&NyServiceController::serviceDisconnected);

        account->Connect();
        QVERIFY(log.requests.isEmpty());
        QCOMPARE(account->getStatus(), SERVICE_DISCONNECTED);
        QCOMPARE(states.count(), 2);
        QCOMPARE(states.last().first().value<serviceStatus>(), SERVICE_DISCONNECTED);
        QCOMPARE(disconnected.count(), 1);
        QVERIFY(NyEventManager::instance()->events.last()->description.html().contains(QLatin1String("MSN")));
        QVERIFY(!account->isInManager());
    }

    // The registry's shut-down: drop its connections, disconnect every
    // registered account, delete them all; afterwards nothing brings the
    // registry back, whatever account goes later.
    void shutDownDeletesRegisteredAccountsAndStaysDown()
    {
        NyServiceController* registry = NyServiceController::instance();
        QPointer<NyServiceInterpreter> registered(
            registry->CreateService(xmppType, identity));
        presetAddress(QStringLiteral("gone@localhost"));
        registered->setLogin(QStringLiteral("gone@localhost"));
        registered->Connect();
        QPointer<NyServiceInterpreter> msn(registry->CreateService(msnType, identity));
        msn->setLogin(QStringLiteral("gone@example.com"));
        msn->SyncPrivacy();
        auto later = makeAccount(xmppType, QStringLiteral("later@localhost"), identity);
        QVERIFY(registry->ContainsService(*registered));

        int heard = 0;
        for (auto signal : { &NyServiceController::serviceDisconnected, &NyServiceController::serviceUnregistered,
                             &NyServiceController::serviceDeleted, &NyServiceController::serviceUpdated })
            connect(registry, signal, this, [&heard](NyServiceInterpreter&) { ++heard; });
        RequestLog log(OrvaneManager::instance());

        NyServiceController::kill();
        QVERIFY(registered.isNull());
        QVERIFY(msn.isNull());
        QCOMPARE(heard, 0);
        QVERIFY(log.requests.contains(QStringLiteral("disconnectAccount(0)")));
        QVERIFY(!OrvaneManager::exists());
        QVERIFY(NyMsnManager::exists());
        QVERIFY(NyMsnManager::instance()->getServices().isEmpty());

        later.reset();
        QVERIFY(!NyServiceController::exists());
        NyServiceController::instance()->Create();
    }
};

NY_TEST_MAIN(tst_NyServiceController)
#include "tst_NyServiceController.moc"
