// NY_NEEDS_XMPP: the XMPP plug-in of a connected account asks for an avatar by its web address.
#include "NyBridgeTestSupport.h"
#include "NyFixtureUsers.h"
#include "NyTestSupport.h"

#include "bridge/NyPurpleApi.h"
#include "bridge/NyPurpleFetchGuard.h"
#include "services/OrvaneManager.h"

#include <QTcpServer>
#include <QTest>

#include <atomic>
#include <memory>

#include <dlfcn.h>

using NyBridgeTest::RecordingAccount;
using NyBridgeTest::inLibrary;

namespace {

const QString login = QStringLiteral("fetchless@localhost");
const QString password = QStringLiteral("fetchlesspw");
const int timeout = 20000;

// What a request's callback was called with, in the library thread.
struct Told
{
    std::atomic<int> calls { 0 };
    PurpleUtilFetchUrlData* handle = nullptr;
    gpointer data = nullptr;
    bool withText = true;
    gsize length = 1;
    QByteArray error;
};
Told told;

void tellCallback(PurpleUtilFetchUrlData* handle, gpointer data, const gchar* text, gsize length,
                  const gchar* error)
{
    told.handle = handle;
    told.data = data;
    told.withText = text != nullptr;
    told.length = length;
    told.error = error;
    ++told.calls;
}

// An avatar announcement of the sender's, naming its picture by address.
QByteArray announcement(const QString& from, const QString& address, const QString& id)
{
    return QStringLiteral("<message from='%1/r' to='%2'><event xmlns='http://jabber.org/protocol/pubsub#event'>"
                          "<items node='urn:xmpp:avatar:metadata'><item id='%3'>"
                          "<metadata xmlns='urn:xmpp:avatar:metadata'><info id='%3' type='image/png' bytes='100' "
                          "width='64' height='64' url='%4'/></metadata></item></items></event></message>")
        .arg(from, login, id, address)
        .toUtf8();
}

}

// No web address is ever fetched by the library: its entry points for web
// requests are the program's own, which refuse every request, and the
// plug-in that asked survives the refusal and its disconnection.
class tst_NyPurpleFetchGuard : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<RecordingAccount> account;

    uint id() const { return account->getAccountId(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(NyTest::registerUser(QStringLiteral("fetchless"), password));
        NyBridgeTest::startLibrary();
        account = NyBridgeTest::fixtureAccount(login, password, NyTest::xmppPort());
    }

    void cleanupTestCase()
    {
        NyBridgeTest::stopLibrary(account);
    }

    // The dynamic linker finds the program's definitions before the
    // library's: the plug-in, which links no libpurple of its own, calls them.
    void entryPointsAreTheProgramsOwn()
    {
        QVERIFY(NyPurpleFetchGuard::isInPlace());
    }

    // Each entry point, called as the library's users call it: it answers a
    // handle of its own and calls back once, one loop pass later, as for a
    // failed request (no data, an error), which lets the caller free its
    // record; nothing connects anywhere. A request cancelled before that
    // pass is never called back, and cancelling a handle already told, as
    // the plug-in does at disconnection, does nothing.
    void requestsAreRefused_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<bool>("cancelledFirst");
        const char* const names[] = { "purple_util_fetch_url_request", "purple_util_fetch_url_request_len",
                                      "purple_util_fetch_url_request_len_with_account",
                                      "purple_util_fetch_url_request_data_len_with_account" };
        for (int entry = 0; entry < 4; ++entry) {
            QTest::addRow("%s", names[entry]) << entry << false;
            QTest::addRow("%s, cancelled first", names[entry]) << entry << true;
        }
    }

    void requestsAreRefused()
    {
        QFETCH(int, entry);
        QFETCH(bool, cancelledFirst);
        QTcpServer web;
        QVERIFY(web.listen(QHostAddress::LocalHost));
        const QByteArray address = QStringLiteral("http://127.0.0.1:%1/avatar.png").arg(web.serverPort()).toUtf8();
        told.calls = 0;
        const int refusedBefore = NyPurpleFetchGuard::refusedCount();
        const int cancelledBefore = NyPurpleFetchGuard::cancelledCount();
        const int waitingBefore = NyPurpleFetchGuard::waitingCount();
        int record = 0;
        PurpleUtilFetchUrlData* handle = nullptr;
        PurpleUtilFetchUrlData* another = nullptr;
        int callsInside = -1;
        inLibrary([&](NyPurpleApi*) {
            const char* url = address.constData();
            auto request = [&]() -> PurpleUtilFetchUrlData* {
                switch (entry) {
                case 0:
                    return purple_util_fetch_url_request(url, TRUE, nullptr, TRUE, nullptr, FALSE, tellCallback,
                                                         &record);
                case 1:
                    return purple_util_fetch_url_request_len(url, TRUE, nullptr, TRUE, nullptr, FALSE, 4096,
                                                             tellCallback, &record);
                case 2:
                    return purple_util_fetch_url_request_len_with_account(nullptr, url, TRUE, nullptr, TRUE, nullptr,
                                                                          FALSE, 4096, tellCallback, &record);
                default:
                    return purple_util_fetch_url_request_data_len_with_account(
                        nullptr, url, TRUE, nullptr, TRUE, "GET", 3, FALSE, 4096, tellCallback, &record);
                }
            };
            handle = request();
            another = request();
            // The second is let go at once: only the first is followed.
            purple_util_fetch_url_cancel(another);
            if (cancelledFirst)
                purple_util_fetch_url_cancel(handle);
            callsInside = told.calls;
        });
        QVERIFY(handle);
        QVERIFY(another);
        QVERIFY(handle != another);
        QCOMPARE(callsInside, 0);
        QCOMPARE(NyPurpleFetchGuard::refusedCount(), refusedBefore + 2);
        if (cancelledFirst) {
            QTest::qWait(500);
            QCOMPARE(told.calls.load(), 0);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(told.calls.load(), 1, timeout);
            QCOMPARE(told.handle, handle);
            QCOMPARE(told.data, static_cast<gpointer>(&record));
            QVERIFY(!told.withText);
            QCOMPARE(told.length, gsize(0));
            QCOMPARE(told.error, QByteArray(NyPurpleFetchGuard::refusalText()));
            inLibrary([&](NyPurpleApi*) { purple_util_fetch_url_cancel(handle); });
        }
        QCOMPARE(NyPurpleFetchGuard::waitingCount(), waitingBefore);
        QCOMPARE(NyPurpleFetchGuard::cancelledCount(), cancelledBefore + 2);
        QTest::qWait(300);
        QCOMPARE(told.calls.load(), cancelledFirst ? 0 : 1);
        QVERIFY(!web.hasPendingConnections());
    }

    // The plug-in's own handling of an avatar announced by address, handed
    // the announcement directly (as no stanza reaches it past the stanza
    // filter), for a plain and for a bracketed IPv6 address: it asks for
    // the picture, is refused, is told so (its record is freed then: the
    // sanitizer run finds any left), and keeps the handle; the account then
    // disconnects cleanly, the plug-in cancelling each handle once.
    void pluginRequestIsRefusedAndTheAccountDisconnects()
    {
        OrvaneManager::instance()->ConnectAccount(id());
        QTRY_VERIFY_WITH_TIMEOUT(account->events.contains(QStringLiteral("connected()")), timeout);
        QTcpServer web;
        QVERIFY(web.listen(QHostAddress::LocalHost));
        QTcpServer web6;
        const bool ipv6 = web6.listen(QHostAddress::LocalHostIPv6);
        const int port6 = ipv6 ? web6.serverPort() : 9;
        const QString contact = QStringLiteral("pictured@silent.localhost");
        const QList<QByteArray> messages {
            announcement(contact, QStringLiteral("http://127.0.0.1:%1/a.png").arg(web.serverPort()),
                         QStringLiteral("a1b2c3")),
            announcement(contact, QStringLiteral("http://[::1]:%1/b.png").arg(port6), QStringLiteral("d4e5f6")),
        };
        const int refusedBefore = NyPurpleFetchGuard::refusedCount();
        const int cancelledBefore = NyPurpleFetchGuard::cancelledCount();
        bool parsed = false;
        inLibrary([&](NyPurpleApi* api) {
            PurpleAccount* library = api->libraryAccountOf(id());
            PurpleConnection* gc = library ? purple_account_get_connection(library) : nullptr;
            void* plugin = dlopen("libjabber.so.0", RTLD_NOW | RTLD_NOLOAD);
            using Parse = void (*)(void*, xmlnode*);
            auto parse = plugin ? reinterpret_cast<Parse>(dlsym(plugin, "jabber_message_parse")) : nullptr;
            if (!gc || !parse)
                return;
            // The plug-in takes an avatar from the account's contacts only.
            const QByteArray name = contact.toUtf8();
            purple_blist_add_buddy(purple_buddy_new(library, name.constData(), nullptr), nullptr, nullptr, nullptr);
            for (const QByteArray& message : messages) {
                xmlnode* packet = xmlnode_from_str(message.constData(), message.size());
                parse(purple_connection_get_protocol_data(gc), packet);
                xmlnode_free(packet);
            }
            dlclose(plugin);
            parsed = true;
        });
        QVERIFY2(parsed, "the plug-in's message handling was not found");
        QCOMPARE(NyPurpleFetchGuard::refusedCount(), refusedBefore + 2);
        QTRY_COMPARE_WITH_TIMEOUT(NyPurpleFetchGuard::waitingCount(), 0, timeout);
        QTest::qWait(1000);
        QVERIFY(!web.hasPendingConnections());
        QVERIFY(!web6.hasPendingConnections());

        account->events.clear();
        OrvaneManager::instance()->DisconnectAccount(id());
        QTRY_VERIFY_WITH_TIMEOUT(account->events.contains(QStringLiteral("disconnected")), timeout);
        QCOMPARE(NyPurpleFetchGuard::cancelledCount(), cancelledBefore + 2);
        // Connected again, as after any disconnection.
        OrvaneManager::instance()->ConnectAccount(id());
        QTRY_VERIFY_WITH_TIMEOUT(account->events.contains(QStringLiteral("connected()")), timeout);
    }
};

NY_TEST_MAIN(tst_NyPurpleFetchGuard)
#include "tst_NyPurpleFetchGuard.moc"
