// NY_NEEDS_XMPP: runs libpurple, so only inside the fixture's loopback-only namespace.
#include "NyBridgeTestSupport.h"
#include "NyTestSupport.h"

#include "bridge/NyApiController.h"
#include "bridge/NyPurpleAccount.h"
#include "bridge/NyPurpleApi.h"
#include "bridge/NyPurpleThread.h"
#include "services/NyMsnManager.h"
#include "services/NyServiceController.h"
#include "services/OrvaneManager.h"

#include <QMutex>
#include <QThread>
#include <QTest>

using NyBridgeTest::RecordingAccount;
using NyBridgeTest::inLibrary;

namespace {

// Emits one result signal of the api in the library thread, as libpurple's
// callbacks do. contactAdd carries the contact type before the id: it gets
// the other account's id there, which must not misroute it.
void emitResult(const QString& name, uint id, uint otherId)
{
    // Each name matches at most one branch, so an unknown name emits nothing and the test waiting
    // on it times out. The fixed arguments are the ones the expected records in
    // resultsReachOnlyTheAccountHoldingTheId_data spell out: accountAddChat's 7 shows as
    // "addChat(conference.localhost,room,s,7)", and true shows as 1.
    inLibrary([=](NyPurpleApi* api) {
        // One shared text for every string payload the records only need to recognise, which is
        // why "s" appears in "connected(s)" and "notify(1,s)".
        const QString s = QStringLiteral("s");
        if (name == QLatin1String("accountConnected"))
            Q_EMIT api->accountConnected(id, s);
        else if (name == QLatin1String("accountDisconnected"))
            Q_EMIT api->accountDisconnected(id);
        else if (name == QLatin1String("accountAdd"))
            Q_EMIT api->accountAdd(id, QStringLiteral("bob@localhost"), QStringLiteral("hi"));
        else if (name == QLatin1String("accountNotify"))
            Q_EMIT api->accountNotify(id, SERVICE_NOT_REGISTERED, s);
        else if (name == QLatin1String("accountAddChat"))
            Q_EMIT api->accountAddChat(id, QStringLiteral("conference.localhost"), QStringLiteral("room"), s, 7);
        else if (name == QLatin1String("contactAdd"))
            Q_EMIT api->contactAdd(contactType(otherId), id, QStringLiteral("bob@localhost"), QStringLiteral("Bob"), 2,
                                   s, QStringLiteral("p.png"), true);
        else if (name == QLatin1String("conversationOpen"))
            Q_EMIT api->conversationOpen(id, QStringLiteral("bob@localhost"), CONV_CHAT);
        else if (name == QLatin1String("conversationClose"))
            Q_EMIT api->conversationClose(id, QStringLiteral("bob@localhost"), CONV_IM);
        else if (name == QLatin1String("conversationWrite"))
            Q_EMIT api->conversationWrite(id, QStringLiteral("bob@localhost"), QStringLiteral("Bob"), s, CONV_IM,
                                          CONV_MESSAGE_RECEIVED);
        else if (name == QLatin1String("conversationTyping"))
            Q_EMIT api->conversationTyping(id, QStringLiteral("bob@localhost"), true);
        else if (name == QLatin1String("chatUpdateUser"))
            Q_EMIT api->chatUpdateUser(id, QStringLiteral("room@conference.localhost"),
                                       QStringLiteral("room@conference.localhost/bob"), QStringLiteral("Bob"), true);
        else if (name == QLatin1String("chatRemoveUser"))
            Q_EMIT api->chatRemoveUser(id, QStringLiteral("room@conference.localhost"),
                                       QStringLiteral("room@conference.localhost/bob"));
    });
}

// An api that records each request it receives, with its arguments, and
// whether every one ran in the api's own thread.
class RecordingApi : public NyServiceApi
{
public:
    // Nothing to set up: the recording api needs no library.
    void init() override {}
    // Each request is logged under its slot's name without the "on" prefix, so the expected list
    // reads like the manager's calls.
    void onAddXmpp(uint id, QString login, QString password) override { note("addXmpp", id, { login, password }); }
    void onAddMsn(uint id, QString login, QString password) override { note("addMsn", id, { login, password }); }
    void onDeleteAccount(uint id) override { note("deleteAccount", id, {}); }
    void onConnectAccount(uint id) override { note("connectAccount", id, {}); }
    void onDisconnectAccount(uint id) override { note("disconnectAccount", id, {}); }
    void onRegisterAccount(uint id) override { note("registerAccount", id, {}); }
    void onUnregisterAccount(uint id) override { note("unregisterAccount", id, {}); }
    void onUpdateAccount(uint id, QString nick, Status status, QString statusText, QString picturePath) override
    {
        // The status enum is logged as its number, so Busy appears as 2 in
        // "updateAccount(3,Nick,2,out,p.png)".
        note("updateAccount", id, { nick, QString::number(status), statusText, picturePath });
    }
    void onUpdatePrivacy(uint id, QVector<QString> allowed, QVector<QString> blocked) override
    {
        // Each list becomes one field joined by '+': {b@x, c@x} is logged as "b@x+c@x", and an
        // empty list as an empty field.
        note("updatePrivacy", id,
             { QStringList(allowed).join(QLatin1Char('+')), QStringList(blocked).join(QLatin1Char('+')) });
    }
    void onRefreshChat(uint id, QString server) override { note("refreshChat", id, { server }); }
    void onRegisterContact(uint id, QString contact) override { note("registerContact", id, { contact }); }
    void onUnregisterContact(uint id, QString contact) override { note("unregisterContact", id, { contact }); }
    void onConfirmContact(uint id, QString login, bool accept) override
    {
        // A bool is logged as a number: true gives "1" and false gives "0".
        note("confirmContact", id, { login, QString::number(accept) });
    }
    void onBlockContact(uint id, QString contact) override { note("blockContact", id, { contact }); }
    void onConversationOpen(uint id, QString name) override { note("conversationOpen", id, { name }); }
    void onConversationWrite(uint id, QString name, QString ownLogin, QString message) override
    {
        note("conversationWrite", id, { name, ownLogin, message });
    }
    void onChatOpen(uint id, QString room, QString password) override { note("chatOpen", id, { room, password }); }
    void onChatInvite(uint id, QString room, const QVector<QString> users) override
    {
        note("chatInvite", id, { room, QStringList(users).join(QLatin1Char('+')) });
    }
    void onConfirmChat(uint id, QString room, bool accept) override
    {
        note("confirmChat", id, { room, QString::number(accept) });
    }
    void onConversationClose(uint id, QString name) override { note("conversationClose", id, { name }); }
    void onTrustCertificate(uint id, QString server, QString fingerprint) override
    {
        note("trustCertificate", id, { server, fingerprint });
    }

    // Returns a copy taken under the lock, so the test thread can poll it with QTRY while the
    // api's thread is still appending.
    QStringList received() const
    {
        QMutexLocker lock(&mutex);
        return log;
    }
    // True only if every logged request ran in the thread the api was moved to.
    bool allInOwnThread() const
    {
        QMutexLocker lock(&mutex);
        return inOwnThread;
    }

private:
    // Builds one record as request(id,values...): note("refreshChat", 7, {"conference.x"}) gives
    // "refreshChat(7,conference.x)".
    void note(const char* request, uint id, const QStringList& values)
    {
        QMutexLocker lock(&mutex);
        const QStringList arguments = QStringList { QString::number(id) } + values;
        log.append(QStringLiteral("%1(%2)").arg(QLatin1String(request), arguments.join(QLatin1Char(','))));
        // thread() is the object's own thread after moveToThread. Once one call runs elsewhere the
        // flag stays false for good.
        inOwnThread = inOwnThread && QThread::currentThread() == thread();
    }

    // Mutable so the const readers can lock it.
    mutable QMutex mutex;
    QStringList log;
    bool inOwnThread = true;
};

// A protocol manager over whatever api it is given.
class PlainManager : public NyServiceManager
{
public:
    // Only the protocol name is supplied; everything else is the base manager's behaviour, driven
    // against the given api.
    explicit PlainManager(NyServiceApi* api)
        : NyServiceManager(api)
    {
    }
    QString protocolName() const override { return QStringLiteral("test"); }
};

}

// Most tests use the shared manager singletons and the real library thread. One test runs a
// RecordingApi in a thread of its own.
class tst_NyServiceManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Registered before the library thread starts, since queued connections between threads
        // need the argument types registered to carry them.
        NyBridgeTest::registerMetaTypes();
        NyServiceController::instance()->Create();
        NyApiController::instance()->startThread();
    }

    void cleanupTestCase()
    {
        // Torn down in the reverse order of initTestCase: the library thread's controller first,
        // then the service controller.
        NyApiController::kill();
        NyServiceController::kill();
    }

    // Ids are the lowest free number over the accounts of both protocols.
    void idsAreLowestFreeOverBothProtocols()
    {
        // Both managers are process-wide singletons shared by every test, so each test must remove
        // every account it adds.
        OrvaneManager* xmpp = OrvaneManager::instance();
        NyMsnManager* msn = NyMsnManager::instance();
        RecordingAccount a(xmpp, QStringLiteral("a@localhost"), QStringLiteral("a"));
        RecordingAccount b(msn, QStringLiteral("b@example.com"), QStringLiteral("b"));
        RecordingAccount c(xmpp, QStringLiteral("c@localhost"), QStringLiteral("c"));
        RecordingAccount d(msn, QStringLiteral("d@example.com"), QStringLiteral("d"));
        RecordingAccount e(xmpp, QStringLiteral("e@localhost"), QStringLiteral("e"));
        // Counts every serviceRegistered emission, to prove that a repeated registration adds
        // none.
        int registered = 0;
        QMetaObject::Connection watch = connect(NyServiceController::instance(), &NyServiceController::serviceRegistered,
                                                this, [&](NyServiceInterpreter&) { ++registered; });

        // Ids are given at AddService time, across both managers in the order of the adds: a gets
        // 0, b gets 1 and c gets 2.
        xmpp->AddService(a);
        msn->AddService(b);
        xmpp->AddService(c);
        QCOMPARE(QList<uint>({ a.getAccountId(), b.getAccountId(), c.getAccountId() }), QList<uint>({ 0, 1, 2 }));

        // This frees id 0. The msn account d then takes 0 although a was xmpp. With 1 and 2 still
        // held, e gets 3.
        xmpp->RemoveService(a);
        QVERIFY(!xmpp->ContainsService(a));
        msn->AddService(d);
        xmpp->AddService(e);
        QCOMPARE(d.getAccountId(), 0u);
        QCOMPARE(e.getAccountId(), 3u);

        // Registering an account that holds an id already changes nothing.
        NyServiceController::instance()->RegisterService(e);
        QCOMPARE(e.getAccountId(), 3u);
        // Five adds gave five emissions; the repeated RegisterService(e) gave none.
        QCOMPARE(registered, 5);
        disconnect(watch);

        msn->RemoveService(b);
        msn->RemoveService(d);
        xmpp->RemoveService(c);
        xmpp->RemoveService(e);
        // Later tests rely on both managers starting empty.
        QVERIFY(xmpp->getServices().isEmpty());
        QVERIFY(msn->getServices().isEmpty());
    }

    // Adding an account creates its library account before any request that
    // names its id; the name crosses lower-cased as UTF-8, the password as typed.
    void addingAnAccountCreatesItsLibraryAccount_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("libraryName");
        // The library name is the login lower-cased: "Alice@LocalHost" becomes "alice@localhost".
        QTest::newRow("plain") << "Alice@LocalHost" << "alicepw" << "alice@localhost";
        // This row makes the name and the password cross as UTF-8. The password keeps its case and
        // its € sign.
        QTest::newRow("non-ASCII") << QStringLiteral("Émile@localhost") << QStringLiteral("pässwörd€")
                                   << QStringLiteral("émile@localhost");
    }

    void addingAnAccountCreatesItsLibraryAccount()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(QString, libraryName);

        OrvaneManager* xmpp = OrvaneManager::instance();
        RecordingAccount account(xmpp, login, password);
        xmpp->AddService(account);
        // AddService has already assigned the id, so it can be read at once.
        const uint id = account.getAccountId();

        QString name;
        QString stored;
        QString kept;
        // Both flags start at the failing value, so a missing library account (the early return)
        // fails these checks instead of passing them.
        bool enabled = true;
        bool remembers = true;
        inLibrary([&](NyPurpleApi* api) {
            PurpleAccount* library = api->libraryAccountOf(id);
            if (!library)
                return;
            // Normalised to form C so that a precomposed É and an E with a combining accent
            // compare equal to the expected name.
            name = QString::fromUtf8(purple_account_get_username(library)).normalized(QString::NormalizationForm_C);
            stored = QString::fromUtf8(purple_account_get_password(library));
            // The api's own record of the account also keeps the password, apart from the
            // library's copy.
            kept = api->findAccountById(id)->password;
            enabled = purple_account_get_enabled(library, NyPurpleApi::uiId);
            remembers = purple_account_get_remember_password(library);
        });
        QCOMPARE(name, libraryName);
        QCOMPARE(stored, password);
        QCOMPARE(kept, password);
        QVERIFY(!enabled);
        QVERIFY(!remembers);

        // Leaving the manager drops the record; the library account stays, disabled.
        xmpp->RemoveService(account);
        // findAccountById gives null once the record is dropped.
        bool recordLeft = true;
        inLibrary([&](NyPurpleApi* api) { recordLeft = api->findAccountById(id) != nullptr; });
        QVERIFY(!recordLeft);
    }

    // Names in the privacy lists cross as UTF-8: a name libpurple cannot
    // read would silently be left off the block list.
    void privacyListsCrossAsUtf8()
    {
        OrvaneManager* xmpp = OrvaneManager::instance();
        RecordingAccount account(xmpp, QStringLiteral("alice@localhost"), QStringLiteral("alicepw"));
        xmpp->AddService(account);
        const uint id = account.getAccountId();
        // The first list is the allowed one and the second the blocked one. Only the blocked names
        // should reach the library's deny list, and zoé holds a non-ASCII letter.
        xmpp->UpdatePrivacy(id, { QStringLiteral("carol@localhost") },
                            { QStringLiteral("zoé@localhost"), QStringLiteral("bob@localhost") });

        QStringList denied;
        inLibrary([&](NyPurpleApi* api) {
            // deny is a GSList whose data fields are UTF-8 C strings.
            if (PurpleAccount* library = api->libraryAccountOf(id))
                for (GSList* item = library->deny; item; item = item->next)
                    denied.append(QString::fromUtf8(static_cast<const char*>(item->data)));
        });
        xmpp->RemoveService(account);
        // Sorted because the order of the deny list is not part of the check. carol, who is only
        // allowed, must be absent.
        denied.sort();
        QCOMPARE(denied, QStringList({ "bob@localhost", QStringLiteral("zoé@localhost") }));
    }

    // All requests wait in the library thread's one queue and run in the order
    // they were emitted, whichever manager sent them.
    void requestsRunInEmissionOrder()
    {
        OrvaneManager* xmpp = OrvaneManager::instance();
        NyMsnManager* msn = NyMsnManager::instance();
        // In this fixture the controller's api is the NyPurpleApi, so the cast holds.
        auto* api = static_cast<NyPurpleApi*>(NyApiController::instance()->getApi());
        QList<uint> disconnected;
        QMetaObject::Connection watch = connect(api, &NyPurpleApi::accountDisconnected, this,
                                                [&](uint id) { disconnected.append(id); });

        QList<uint> expected;
        // In each round, msn account 100+i and xmpp account 200+i are created. The msn account is
        // connected, deleted, then connected again.
        for (uint i = 0; i < 50; ++i) {
            const uint msnId = 100 + i;
            const uint xmppId = 200 + i;
            Q_EMIT msn->addMsn(msnId, QStringLiteral("m%1@example.com").arg(i), QStringLiteral("pw"));
            Q_EMIT xmpp->addXmpp(xmppId, QStringLiteral("x%1@localhost").arg(i), QStringLiteral("pw"));
            // Exactly one accountDisconnected per msn id is expected. The second ConnectAccount,
            // after the delete, must add none.
            msn->ConnectAccount(msnId);
            Q_EMIT msn->deleteAccount(msnId);
            // Unknown by now: must not be answered.
            msn->ConnectAccount(msnId);
            // Only odd rounds delete the xmpp account, so the even ids 200, 202 … 248 must remain.
            if (i % 2)
                Q_EMIT xmpp->deleteAccount(xmppId);
            expected.append(msnId);
        }

        QList<uint> xmppLeft;
        // Runs in the library thread. With one queue in emission order, it sees the state after
        // every request above.
        inLibrary([&](NyPurpleApi* library) {
            for (uint i = 0; i < 50; ++i)
                if (library->findAccountById(200 + i))
                    xmppLeft.append(200 + i);
        });
        // Waits up to two seconds for all 50 answers. The extra 100 ms lets a stray answer for a
        // deleted id arrive, so it would show as an extra entry.
        QTRY_COMPARE_WITH_TIMEOUT(disconnected.size(), expected.size(), 2000);
        QTest::qWait(100);
        QCOMPARE(disconnected, expected);
        QList<uint> even;
        for (uint i = 0; i < 50; i += 2)
            even.append(200 + i);
        QCOMPARE(xmppLeft, even);

        disconnect(watch);
        // Deletes the remaining xmpp accounts so later tests start without them.
        for (uint id : std::as_const(even))
            Q_EMIT xmpp->deleteAccount(id);
    }

    // Each request operation reaches the api's request of the same name with
    // its arguments unchanged, queued to the api's thread, in the order sent.
    void requestsReachTheirApiSlotInTheApiThread()
    {
        // The api lives in this test's own thread. deleteLater on finished destroys it in that
        // thread before library goes out of scope.
        QThread library;
        auto* api = new RecordingApi;
        api->moveToThread(&library);
        connect(&library, &QThread::finished, api, &QObject::deleteLater);
        library.start();
        {
            // Scoped so the manager is destroyed while the api's thread still runs.
            PlainManager manager(api);
            const QVector<QString> two { QStringLiteral("b@x"), QStringLiteral("c@x") };
            manager.ConnectAccount(1);
            manager.DisconnectAccount(2);
            manager.UpdateAccount(3, QStringLiteral("Nick"), Busy, QStringLiteral("out"), QStringLiteral("p.png"));
            manager.RegisterAccount(4);
            manager.UnregisterAccount(5);
            manager.UpdatePrivacy(6, two, { QStringLiteral("d@x") });
            manager.RefreshChat(7, QStringLiteral("conference.x"));
            manager.RegisterContact(8, QStringLiteral("b@x"));
            manager.UnregisterContact(9, QStringLiteral("c@x"));
            manager.ConfirmContact(10, QStringLiteral("d@x"), true);
            manager.BlockContact(11, QStringLiteral("e@x"));
            manager.ConversationOpen(12, QStringLiteral("f@x"));
            manager.ConversationWrite(13, QStringLiteral("f@x"), QStringLiteral("me@x"), QStringLiteral("<b>hi</b>"));
            manager.ChatOpen(14, QStringLiteral("room@conference.x"), QStringLiteral("pw"));
            manager.ChatInvite(15, QStringLiteral("room@conference.x"), two);
            manager.ConfirmChat(16, QStringLiteral("room@conference.x"), false);
            manager.ConversationClose(17, QStringLiteral("f@x"));
            manager.TrustCertificate(18, QStringLiteral("x"), QStringLiteral("AB:CD"));
            // deleteAccount is emitted as a signal rather than called, yet it must still reach
            // onDeleteAccount in order, last.
            Q_EMIT manager.deleteAccount(19);
            const QStringList expected {
                "connectAccount(1)",
                "disconnectAccount(2)",
                "updateAccount(3,Nick,2,out,p.png)",
                "registerAccount(4)",
                "unregisterAccount(5)",
                "updatePrivacy(6,b@x+c@x,d@x)",
                "refreshChat(7,conference.x)",
                "registerContact(8,b@x)",
                "unregisterContact(9,c@x)",
                "confirmContact(10,d@x,1)",
                "blockContact(11,e@x)",
                "conversationOpen(12,f@x)",
                "conversationWrite(13,f@x,me@x,<b>hi</b>)",
                "chatOpen(14,room@conference.x,pw)",
                "chatInvite(15,room@conference.x,b@x+c@x)",
                "confirmChat(16,room@conference.x,0)",
                "conversationClose(17,f@x)",
                "trustCertificate(18,x,AB:CD)",
                "deleteAccount(19)",
            };
            // QTRY polls the copied log until all 19 records arrive in this exact order.
            QTRY_COMPARE_WITH_TIMEOUT(api->received(), expected, 2000);
            QVERIFY(api->allInOwnThread());
        }
        // quit then wait, so the thread finishes and the deleteLater of the api runs before
        // library is destroyed.
        library.quit();
        library.wait();
    }

    void resultsReachOnlyTheAccountHoldingTheId_data()
    {
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QString>("expected");
        // Each expected text is the record RecordingAccount makes for that result, without the id.
        // Enum values appear as numbers, and true as 1.
        QTest::newRow("accountConnected") << "accountConnected" << "connected(s)";
        QTest::newRow("accountDisconnected") << "accountDisconnected" << "disconnected";
        QTest::newRow("accountAdd") << "accountAdd" << "add(bob@localhost,hi)";
        QTest::newRow("accountNotify") << "accountNotify" << "notify(1,s)";
        QTest::newRow("accountAddChat") << "accountAddChat" << "addChat(conference.localhost,room,s,7)";
        // %1 is filled in by withType with the contact type, which emitResult sets to the other
        // account's id.
        QTest::newRow("contactAdd") << "contactAdd" << "contactAdd(%1,bob@localhost,Bob,2,s,p.png,1)";
        QTest::newRow("conversationOpen") << "conversationOpen" << "conversationOpen(bob@localhost,1)";
        QTest::newRow("conversationClose") << "conversationClose" << "conversationClose(bob@localhost,0)";
        QTest::newRow("conversationWrite") << "conversationWrite" << "conversationWrite(bob@localhost,Bob,s,0,1)";
        QTest::newRow("conversationTyping") << "conversationTyping" << "typing(bob@localhost,1)";
        QTest::newRow("chatUpdateUser")
            << "chatUpdateUser" << "chatUpdateUser(room@conference.localhost,room@conference.localhost/bob,Bob,1)";
        QTest::newRow("chatRemoveUser")
            << "chatRemoveUser" << "chatRemoveUser(room@conference.localhost,room@conference.localhost/bob)";
    }

    void resultsReachOnlyTheAccountHoldingTheId()
    {
        QFETCH(QString, signal);
        QFETCH(QString, expected);

        OrvaneManager* xmppManager = OrvaneManager::instance();
        NyMsnManager* msnManager = NyMsnManager::instance();
        RecordingAccount xmpp(xmppManager, QStringLiteral("a@localhost"), QStringLiteral("a"));
        RecordingAccount msn(msnManager, QStringLiteral("b@example.com"), QStringLiteral("b"));
        xmppManager->AddService(xmpp);
        msnManager->AddService(msn);
        const uint xmppId = xmpp.getAccountId();
        const uint msnId = msn.getAccountId();
        // No account here holds 41: only two exist, and they take the lowest free ids.
        const uint nobody = 41;

        // Only contactAdd's record shows the contact type (the other account's id).
        auto withType = [&expected](uint type) {
            // For example, with xmppId 0 and msnId 1, the xmpp account must record
            // "contactAdd(1,bob@localhost,…)". Every other expected text is used unchanged.
            return expected.contains(QLatin1String("%1")) ? expected.arg(type) : expected;
        };
        // Each emission names one account's id and carries the other's in contactAdd's type field.
        // Only the first id may decide where it goes.
        emitResult(signal, xmppId, msnId);
        QTRY_COMPARE_WITH_TIMEOUT(xmpp.events, QStringList { withType(msnId) }, 2000);
        emitResult(signal, msnId, xmppId);
        QTRY_COMPARE_WITH_TIMEOUT(msn.events, QStringList { withType(xmppId) }, 2000);
        // Neither an unheld id nor NoAccountId may reach anyone. The 50 ms wait gives a wrong
        // delivery time to land.
        emitResult(signal, nobody, xmppId);
        emitResult(signal, NyPurpleApi::NoAccountId, xmppId);
        QTest::qWait(50);
        QCOMPARE(xmpp.events.size(), 1);
        QCOMPARE(msn.events.size(), 1);
        // The results were emitted in the library thread but must be handled in the GUI thread.
        QVERIFY(xmpp.allInGuiThread);
        QVERIFY(msn.allInGuiThread);

        // Once the account has left its manager, its id means nothing any more.
        xmppManager->RemoveService(xmpp);
        // After the removal the same id reaches nobody, while msn still holds its own id.
        emitResult(signal, xmppId, msnId);
        QTest::qWait(50);
        QCOMPARE(xmpp.events.size(), 1);
        msnManager->RemoveService(msn);
    }

    // An account removed while the library still reports on it, and a new
    // account given its id at once, in the same manager or the other: what
    // the library said of the old one before it took the removal never
    // reaches the new one; what it says afterwards does.
    void resultsOfARemovedAccountNeverReachTheNextHolderOfItsId_data()
    {
        QTest::addColumn<bool>("sameProtocol");
        QTest::newRow("same manager") << true;
        QTest::newRow("other manager") << false;
    }

    void resultsOfARemovedAccountNeverReachTheNextHolderOfItsId()
    {
        QFETCH(bool, sameProtocol);
        OrvaneManager* xmppManager = OrvaneManager::instance();
        // The cast gives both branches of the conditional the same type.
        NyServiceManager* nextManager =
            sameProtocol ? static_cast<NyServiceManager*>(xmppManager) : NyMsnManager::instance();
        RecordingAccount old(xmppManager, QStringLiteral("old@localhost"), QStringLiteral("o"));
        RecordingAccount next(nextManager, QStringLiteral("next@localhost"), QStringLiteral("n"));
        xmppManager->AddService(old);
        const uint id = old.getAccountId();
        NyServiceApi* api = NyApiController::instance()->getApi();

        // Reports the library makes before it reaches the removal, which
        // this thread has not taken in yet when the new account comes.
        QMetaObject::invokeMethod(
            api,
            [api, id] {
                Q_EMIT api->accountDisconnected(id);
                Q_EMIT api->conversationWrite(id, QStringLiteral("bob@localhost"), QStringLiteral("Bob"),
                                              QStringLiteral("for the old one"), CONV_IM, CONV_MESSAGE_RECEIVED);
            },
            Qt::QueuedConnection);
        xmppManager->RemoveService(old);
        nextManager->AddService(next);
        // Lowest-free assignment hands next the id old just released.
        QCOMPARE(next.getAccountId(), id);

        // A report made after the removal must reach the new holder.
        emitResult(QStringLiteral("accountConnected"), id, 0);
        QTRY_COMPARE_WITH_TIMEOUT(next.events, QStringList { "connected(s)" }, 2000);
        // The wait lets the stale disconnect and message arrive; neither may reach next, nor old.
        QTest::qWait(50);
        QCOMPARE(next.events, QStringList { "connected(s)" });
        QVERIFY(old.events.isEmpty());
        nextManager->RemoveService(next);
    }
};

NY_TEST_MAIN(tst_NyServiceManager)
#include "tst_NyServiceManager.moc"
