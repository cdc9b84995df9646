// NY_NEEDS_XMPP: buddy lists, subscriptions and blocking against the prosody fixture.
#include "NyBridgeTestSupport.h"
#include "NyFixtureUsers.h"
#include "NyTestSupport.h"

#include "bridge/NyApiController.h"
#include "bridge/NyPurpleAccount.h"
#include "bridge/NyPurpleApi.h"
#include "services/NyServiceController.h"
#include "services/OrvaneManager.h"

#include <QProcess>
#include <QTest>

#include <blist.h>
#include <privacy.h>

#include <memory>
#include <vector>

using NyBridgeTest::RecordingAccount;
using NyBridgeTest::inLibrary;

namespace {

// Time limit in milliseconds (20 s) shared by every poll loop and every QTRY timeout below.
const int waitLimit = 20000;

// A roster item of the server's storage (not a pending request): its table
// holds a subscription state.
bool onServerRoster(const QString& owner, const QString& contact)
{
    // rosterItemHas reads the owner's stored roster on the fixture, so this reflects the server's
    // state rather than anything the bridge reports.
    return NyTest::rosterItemHas(owner, contact, QStringLiteral("subscription"));
}

}

// Connects each test's own accounts through the OrvaneManager singleton against the prosody
// fixture. It checks two things: the events each RecordingAccount records, and the library's
// state, which it reads on the library's thread through inLibrary.
class tst_NyPurpleBuddyList : public QObject
{
    Q_OBJECT

private:
    // Owns every account for the whole run, so pointers handed out by connectUser stay valid
    // across test functions. Growing the vector moves the unique_ptrs, not the accounts they point
    // to. cleanupTestCase removes each account from the manager before the vector is cleared.
    std::vector<std::unique_ptr<RecordingAccount>> accounts;

    // The login is user@localhost with password user+"pw". The account is added to the manager,
    // then pointed at the fixture's XMPP port, and only then connected, so the connection goes to
    // the fixture server.
    RecordingAccount* connectUser(const QString& user)
    {
        accounts.push_back(std::make_unique<RecordingAccount>(OrvaneManager::instance(),
                                                              user + QStringLiteral("@localhost"),
                                                              user + QStringLiteral("pw")));
        RecordingAccount* account = accounts.back().get();
        OrvaneManager::instance()->AddService(*account);
        NyBridgeTest::useFixtureServer(account->getAccountId(), NyTest::xmppPort());
        OrvaneManager::instance()->ConnectAccount(account->getAccountId());
        return account;
    }

    // Polls every 20 ms; qWait spins the event loop, so events queued from the library thread get
    // recorded. It matches a whole event string exactly. The final check runs after the loop, so
    // an event that lands on the last tick still counts.
    static bool waitForEvent(RecordingAccount* account, const QString& event)
    {
        QElapsedTimer clock;
        clock.start();
        while (!account->events.contains(event) && clock.elapsed() < waitLimit)
            QTest::qWait(20);
        return account->events.contains(event);
    }

    // A contact report of that login and status, whatever its status text.
    static bool waitForContact(RecordingAccount* account, const QString& login, int status, bool blocked)
    {
        // The head requires an empty alias field between login and status. An aliased report
        // therefore never matches. For example, "contactAdd(0,mallory@localhost,,5,,,1)" matches
        // head "contactAdd(0,mallory@localhost,,5," and tail ",,1)" with any status text between
        // them.
        const QString head = QStringLiteral("contactAdd(0,%1,,%2,").arg(login).arg(status);
        const QString tail = QStringLiteral(",,%1)").arg(int(blocked));
        auto seen = [&] {
            for (const QString& event : std::as_const(account->events))
                if (event.startsWith(head) && event.endsWith(tail))
                    return true;
            return false;
        };
        QElapsedTimer clock;
        clock.start();
        while (!seen() && clock.elapsed() < waitLimit)
            QTest::qWait(20);
        return seen();
    }

    // Used only to make failure messages show everything the account recorded.
    static QString eventsOf(RecordingAccount* account) { return account->events.join(QLatin1Char(' ')); }

    // Returns false both when the buddy is absent and when no library account has that id.
    static bool hasBuddy(uint id, const QString& name)
    {
        bool found = false;
        inLibrary([&](NyPurpleApi* api) {
            if (PurpleAccount* account = api->libraryAccountOf(id))
                found = purple_find_buddy(account, name.toUtf8().constData()) != nullptr;
        });
        return found;
    }

    // Returns -1 when no account record has that id, so a missing account is never mistaken for
    // zero pending requests.
    static int authRequests(uint id)
    {
        int count = -1;
        inLibrary([&](NyPurpleApi* api) {
            if (NyPurpleAccount* record = api->findAccountById(id))
                count = record->authRequestCount();
        });
        return count;
    }

private Q_SLOTS:
    // These types must be registered before the API thread starts, because values of them travel
    // in queued signals between that thread and the GUI thread.
    void initTestCase()
    {
        qRegisterMetaType<Status>("Status");
        qRegisterMetaType<contactType>("contactType");
        qRegisterMetaType<serviceNotify>("serviceNotify");
        qRegisterMetaType<QVector<QString>>("QVector<QString>");
        qRegisterMetaType<QVector<QString>>("const QVector<QString>");
        qRegisterMetaType<convType>("convType");
        qRegisterMetaType<convMessageType>("convMessageType");
        NyServiceController::instance()->Create();
        // Fails the whole run when no fixture directory is configured, before any user is
        // registered.
        QVERIFY(!NyTest::xmppFixtureDir().isEmpty());
        // Every user any test function connects is registered here, once, before the API thread
        // starts.
        for (const char* user : { "rosa", "remy", "suzy", "sam", "nina", "blake", "uma", "vera", "vic" })
            QVERIFY(NyTest::registerUser(QLatin1String(user)));
        NyApiController::instance()->startThread();
    }

    // The server's roster comes back as contacts with their presence.
    void rosterArrivesWithPresence()
    {
        // Each side lists the other on the server before either connects, so each should see the
        // other reported Online.
        QVERIFY(NyTest::writeRoster(QStringLiteral("rosa"), { QStringLiteral("remy@localhost") }));
        QVERIFY(NyTest::writeRoster(QStringLiteral("remy"), { QStringLiteral("rosa@localhost") }));
        RecordingAccount* rosa = connectUser(QStringLiteral("rosa"));
        RecordingAccount* remy = connectUser(QStringLiteral("remy"));
        QVERIFY2(waitForContact(remy, QStringLiteral("rosa@localhost"), Online, false), qPrintable(eventsOf(remy)));
        QVERIFY2(waitForContact(rosa, QStringLiteral("remy@localhost"), Online, false), qPrintable(eventsOf(rosa)));
        // The recording account flags any event delivered outside the GUI thread.
        QVERIFY(remy->allInGuiThread);
    }

    // The roster comes in before the connection is complete, each contact
    // reported once as it joins the list (the library goes over its list
    // again once connected).
    void eachRosterContactIsReportedOnceAsItArrives()
    {
        const QStringList roster { QStringLiteral("ulla@localhost"), QStringLiteral("uwe@localhost"),
                                   QStringLiteral("una@localhost") };
        QVERIFY(NyTest::writeRoster(QStringLiteral("uma"), roster));
        RecordingAccount* uma = connectUser(QStringLiteral("uma"));
        // Only reports recorded before the first "connected(" event are counted, so the library's
        // later passes over its list are excluded.
        QVERIFY(waitForEvent(uma, QStringLiteral("connected()")));
        for (const QString& login : roster) {
            const QString head = QStringLiteral("contactAdd(0,%1,").arg(login);
            int reports = 0;
            for (const QString& event : std::as_const(uma->events)) {
                if (event.startsWith(QStringLiteral("connected(")))
                    break;
                // With three contacts, each must appear exactly once; a second report of any one
                // before connecting fails the test.
                reports += event.startsWith(head) ? 1 : 0;
            }
            QVERIFY2(reports == 1, qPrintable(eventsOf(uma)));
        }
    }

    // The reports of one contact from one connection, in order.
    static QStringList reportsOf(RecordingAccount* account, const QString& login, int from = 0)
    {
        // Passing from lets a caller count only what one later connection reported, such as the
        // events after reconnectedFrom.
        const QString head = QStringLiteral("contactAdd(0,%1,").arg(login);
        QStringList reports;
        for (int i = from; i < account->events.size(); ++i)
            if (account->events.at(i).startsWith(head))
                reports.append(account->events.at(i));
        return reports;
    }

    // Compares neighbours only: [A,B,A] passes while [A,A] fails. A report only counts as repeated
    // when nothing changed between the two.
    static bool repeatsNothing(const QStringList& reports)
    {
        for (int i = 1; i < reports.size(); ++i)
            if (reports.at(i) == reports.at(i - 1))
                return false;
        return true;
    }

    // The library goes over its whole list several times around a log-in:
    // a contact is reported once, then again only when something of it
    // changes (its presence, its alias), and once more after a reconnection,
    // even unchanged: the GUI thread lists the account's contacts anew.
    void contactReportedAgainOnlyWhenItChanges()
    {
        const QString vic = QStringLiteral("vic@localhost");
        QVERIFY(NyTest::writeRoster(QStringLiteral("vera"), { vic }));
        QVERIFY(NyTest::writeRoster(QStringLiteral("vic"), { QStringLiteral("vera@localhost") }));
        RecordingAccount* vera = connectUser(QStringLiteral("vera"));
        QVERIFY2(waitForEvent(vera, QStringLiteral("connected()")), qPrintable(eventsOf(vera)));
        // Time for the library's own passes over the list after logging in.
        QTest::qWait(500);
        // Vic has not connected yet, so the single report must carry Offline and no alias.
        const QStringList first = reportsOf(vera, vic);
        QVERIFY2(first.size() == 1, qPrintable(first.join(QLatin1Char(' '))));
        QVERIFY(first.first().startsWith(QStringLiteral("contactAdd(0,%1,,%2,").arg(vic).arg(Offline)));

        RecordingAccount* vicAccount = connectUser(QStringLiteral("vic"));
        QVERIFY2(waitForContact(vera, vic, Online, false), qPrintable(eventsOf(vera)));
        // Sets the alias directly in the library, on its thread, as a local change would. A new
        // report carrying "Vicky" is then expected.
        inLibrary([&](NyPurpleApi* api) {
            if (PurpleAccount* account = api->libraryAccountOf(vera->getAccountId()))
                if (PurpleBuddy* buddy = purple_find_buddy(account, "vic@localhost"))
                    purple_blist_alias_buddy(buddy, "Vicky");
        });
        const QString aliased = QStringLiteral("contactAdd(0,%1,Vicky,%2,").arg(vic).arg(Online);
        QTRY_VERIFY2_WITH_TIMEOUT(reportsOf(vera, vic).last().startsWith(aliased), qPrintable(eventsOf(vera)),
                                  waitLimit);
        // Leaves time for any further pass over the list to show up before checking for repeats.
        QTest::qWait(300);
        QVERIFY2(repeatsNothing(reportsOf(vera, vic)), qPrintable(eventsOf(vera)));

        // Vic leaves: what Vera was told of him last is the same as what the
        // next connection will find.
        OrvaneManager::instance()->DisconnectAccount(vicAccount->getAccountId());
        const QString away = QStringLiteral("contactAdd(0,%1,Vicky,%2,").arg(vic).arg(Offline);
        QTRY_VERIFY2_WITH_TIMEOUT(reportsOf(vera, vic).last().startsWith(away), qPrintable(eventsOf(vera)), waitLimit);

        OrvaneManager::instance()->DisconnectAccount(vera->getAccountId());
        QVERIFY(waitForEvent(vera, QStringLiteral("disconnected")));
        // Marks where the reconnection's events begin; both indexOf and reportsOf search from this
        // index.
        const int reconnectedFrom = vera->events.size();
        OrvaneManager::instance()->ConnectAccount(vera->getAccountId());
        QTRY_VERIFY2_WITH_TIMEOUT(vera->events.indexOf(QStringLiteral("connected()"), reconnectedFrom) >= 0,
                                  qPrintable(eventsOf(vera)), waitLimit);
        QTest::qWait(500);
        const QStringList again = reportsOf(vera, vic, reconnectedFrom);
        // After reconnecting, the unchanged contact is reported once more, and that report matches
        // the last one sent before (Vicky, Offline).
        QVERIFY2(again.size() == 1, qPrintable(eventsOf(vera)));
        QVERIFY2(again.first().startsWith(away), qPrintable(again.first()));
    }

    // A request to add the account reaches the other side and is answered
    // only there: "Yes" puts the asker on its server roster, "No" does not.
    void subscriptionAnsweredYesAndNo()
    {
        RecordingAccount* suzy = connectUser(QStringLiteral("suzy"));
        RecordingAccount* sam = connectUser(QStringLiteral("sam"));
        RecordingAccount* nina = connectUser(QStringLiteral("nina"));
        for (RecordingAccount* account : { suzy, sam, nina })
            QVERIFY2(waitForEvent(account, QStringLiteral("connected()")), qPrintable(eventsOf(account)));
        OrvaneManager* manager = OrvaneManager::instance();

        // Typed in capitals, registered lower-cased.
        manager->RegisterContact(suzy->getAccountId(), QStringLiteral("Sam@LocalHost"));
        // Suzy's list gets Sam at once, Offline and unaliased, even though Sam has not answered.
        QVERIFY2(waitForContact(suzy, QStringLiteral("sam@localhost"), Offline, false), qPrintable(eventsOf(suzy)));
        QVERIFY2(waitForEvent(sam, QStringLiteral("add(suzy@localhost,)")), qPrintable(eventsOf(sam)));
        // The request is held as one pending authorization on Sam's account until it is answered.
        QCOMPARE(authRequests(sam->getAccountId()), 1);
        // Nothing was answered on its own.
        QTest::qWait(300);
        QVERIFY(!onServerRoster(QStringLiteral("sam"), QStringLiteral("suzy@localhost")));

        manager->ConfirmContact(sam->getAccountId(), QStringLiteral("suzy@localhost"), true);
        QTRY_VERIFY_WITH_TIMEOUT(onServerRoster(QStringLiteral("sam"), QStringLiteral("suzy@localhost")), waitLimit);
        // Answering removes the request from the pending count.
        QCOMPARE(authRequests(sam->getAccountId()), 0);
        QVERIFY(hasBuddy(sam->getAccountId(), QStringLiteral("suzy@localhost")));
        // Sam now asks Suzy back, as a contact added on the list does.
        QVERIFY2(waitForEvent(suzy, QStringLiteral("add(sam@localhost,)")), qPrintable(eventsOf(suzy)));

        manager->RegisterContact(nina->getAccountId(), QStringLiteral("sam@localhost"));
        QVERIFY2(waitForEvent(sam, QStringLiteral("add(nina@localhost,)")), qPrintable(eventsOf(sam)));
        // The fixture stores Nina's pending request in Sam's roster file, although it is not a
        // subscribed roster item.
        QVERIFY(NyTest::storedText(QStringLiteral("roster"), QStringLiteral("sam")).contains(QLatin1String("nina@localhost")));
        // The login given in capitals still matches the pending request from nina@localhost.
        manager->ConfirmContact(sam->getAccountId(), QStringLiteral("NINA@localhost"), false);
        // The refusal reaches the server, which forgets the request.
        QTRY_VERIFY_WITH_TIMEOUT(!NyTest::storedText(QStringLiteral("roster"), QStringLiteral("sam"))
                                      .contains(QLatin1String("nina@localhost")),
                                 waitLimit);
        QCOMPARE(authRequests(sam->getAccountId()), 0);
        // Refusing leaves no buddy on Sam's list.
        QVERIFY(!hasBuddy(sam->getAccountId(), QStringLiteral("nina@localhost")));

        // An answer without a request does nothing.
        manager->ConfirmContact(sam->getAccountId(), QStringLiteral("nina@localhost"), true);
        QTest::qWait(200);
        QVERIFY(!hasBuddy(sam->getAccountId(), QStringLiteral("nina@localhost")));

        // Removal also matches a login typed in a different case, and it reaches both the
        // library's list and the server roster.
        manager->UnregisterContact(suzy->getAccountId(), QStringLiteral("SAM@localhost"));
        QTRY_VERIFY_WITH_TIMEOUT(!hasBuddy(suzy->getAccountId(), QStringLiteral("sam@localhost")), waitLimit);
        QTRY_VERIFY_WITH_TIMEOUT(!onServerRoster(QStringLiteral("suzy"), QStringLiteral("sam@localhost")), waitLimit);
    }

    // Blocking toggles and reaches the server's block list.
    void blockingToggles()
    {
        RecordingAccount* blake = connectUser(QStringLiteral("blake"));
        QVERIFY2(waitForEvent(blake, QStringLiteral("connected()")), qPrintable(eventsOf(blake)));
        // The library reads the server's block list right after logging in.
        QTest::qWait(500);
        OrvaneManager* manager = OrvaneManager::instance();
        // Re-reads the stored block list on every call, so each QTRY loop sees the server's latest
        // state.
        const auto blockList = [] { return NyTest::storedText(QStringLiteral("blocklist"), QStringLiteral("blake")); };

        manager->BlockContact(blake->getAccountId(), QStringLiteral("mallory@localhost"));
        // Blocking an unknown login reports it as a contact whose last field, the blocked flag, is
        // 1. A second BlockContact on the same login reports 0 and removes it from the server's
        // list.
        QVERIFY2(waitForEvent(blake, QStringLiteral("contactAdd(0,mallory@localhost,,5,,,1)")), qPrintable(eventsOf(blake)));
        QTRY_VERIFY_WITH_TIMEOUT(blockList().contains(QLatin1String("mallory@localhost")), waitLimit);

        manager->BlockContact(blake->getAccountId(), QStringLiteral("mallory@localhost"));
        QVERIFY2(waitForEvent(blake, QStringLiteral("contactAdd(0,mallory@localhost,,5,,,0)")), qPrintable(eventsOf(blake)));
        QTRY_VERIFY_WITH_TIMEOUT(!blockList().contains(QLatin1String("mallory@localhost")), waitLimit);

        // Without a connection blocking does nothing.
        manager->DisconnectAccount(blake->getAccountId());
        QVERIFY(waitForEvent(blake, QStringLiteral("disconnected")));
        // Every event recorded so far; none may be added while disconnected.
        const int before = blake->events.size();
        manager->BlockContact(blake->getAccountId(), QStringLiteral("mallory@localhost"));
        QTest::qWait(300);
        QCOMPARE(blake->events.size(), before);
    }

    void cleanupTestCase()
    {
        // The API thread is stopped first, then each account is removed from the manager, and the
        // service controller is destroyed last.
        NyApiController::kill();
        for (auto& account : accounts)
            OrvaneManager::instance()->RemoveService(*account);
        accounts.clear();
        NyServiceController::kill();
    }
};

// Provides main for this test class.
NY_TEST_MAIN(tst_NyPurpleBuddyList)
#include "tst_NyPurpleBuddyList.moc"
