// NY_NEEDS_XMPP: an account reaches the fixture by a host name, which the library has the program resolve.
#include "NyBridgeTestSupport.h"
#include "NyFixtureUsers.h"
#include "NyTestSupport.h"

#include "bridge/NyPurpleApi.h"
#include "bridge/NyPurpleResolver.h"
#include "services/OrvaneManager.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTest>

#include <memory>

#include <gio/gio.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

using NyBridgeTest::RecordingAccount;

namespace {

// The child processes of every thread of this process.
QSet<int> childProcesses()
{
    QSet<int> found;
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        QFile list(QStringLiteral("/proc/self/task/%1/children").arg(task));
        if (!list.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& pid : list.readAll().simplified().split(' '))
            if (!pid.isEmpty())
                found.insert(pid.toInt());
    }
    return found;
}

// What reached one of the library's look-up callbacks; touched in the
// library thread only.
struct Answers
{
    int calls = 0;
    // Host look-ups: each address as "family address port size".
    QStringList hosts;
    QString error;
    // Record look-ups: how many records came, and each as "host port
    // priority weight" or as its text.
    int records = -1;
    QStringList texts;
};

QString describe(const sockaddr* address, size_t size)
{
    char text[INET6_ADDRSTRLEN] = {};
    int port = 0;
    QString family;
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
        port = ntohs(v4->sin_port);
        family = QStringLiteral("inet");
    } else if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
        port = ntohs(v6->sin6_port);
        family = QStringLiteral("inet6");
    }
    return QStringLiteral("%1 %2 %3 %4").arg(family, QString::fromLatin1(text)).arg(port).arg(size);
}

// Takes the list as the library's callers do: sizes and addresses in turn,
// every element and the list freed here.
void onHost(GSList* hosts, gpointer data, const char* error)
{
    auto* answers = static_cast<Answers*>(data);
    ++answers->calls;
    answers->error = QString::fromUtf8(error);
    while (hosts) {
        const size_t size = size_t(GPOINTER_TO_INT(hosts->data));
        hosts = g_slist_delete_link(hosts, hosts);
        if (!hosts)
            break;
        answers->hosts.append(describe(static_cast<const sockaddr*>(hosts->data), size));
        g_free(hosts->data);
        hosts = g_slist_delete_link(hosts, hosts);
    }
}

void onSrv(PurpleSrvResponse* responses, int results, gpointer data)
{
    auto* answers = static_cast<Answers*>(data);
    ++answers->calls;
    answers->records = results;
    for (int i = 0; i < results; ++i)
        answers->texts.append(QStringLiteral("%1 %2 %3 %4")
                                  .arg(QString::fromLatin1(responses[i].hostname))
                                  .arg(responses[i].port)
                                  .arg(responses[i].pref)
                                  .arg(responses[i].weight));
    g_free(responses);
}

// The library hands a TXT caller whose look-up failed no data of its own:
// these answers are kept apart.
Answers txtAnswers;

void onTxt(GList* responses, gpointer)
{
    ++txtAnswers.calls;
    txtAnswers.records = int(g_list_length(responses));
    for (GList* item = responses; item; item = item->next)
        txtAnswers.texts.append(
            QString::fromUtf8(purple_txt_response_get_content(static_cast<PurpleTxtResponse*>(item->data))));
    g_list_free_full(responses, reinterpret_cast<GDestroyNotify>(purple_txt_response_destroy));
}

// The answers of host look-ups handed to the program's resolver directly.
Answers directAnswers;

void onDirectResolved(PurpleDnsQueryData*, GSList* hosts)
{
    onHost(hosts, &directAnswers, nullptr);
}

void onDirectFailed(PurpleDnsQueryData*, const gchar* error)
{
    onHost(nullptr, &directAnswers, error);
}

// A resolver that answers every record look-up with the same records, as a
// DNS server would; the tests' namespace has none. GLib lets a program put
// its own resolver in place of the system's.
struct RecordServer
{
    GResolver parent;
};

struct RecordServerClass
{
    GResolverClass parent;
};

G_DEFINE_TYPE(RecordServer, record_server, G_TYPE_RESOLVER)

GList* recordsOf(GResolverRecordType type)
{
    GList* records = nullptr;
    if (type == G_RESOLVER_RECORD_SRV) {
        // Out of order, as a server may send them.
        records = g_list_append(records, g_variant_ref_sink(g_variant_new("(qqqs)", 20, 0, 5223, "second.example")));
        records = g_list_append(records, g_variant_ref_sink(g_variant_new("(qqqs)", 10, 7, 5222, "first.example")));
        records = g_list_append(records, g_variant_ref_sink(g_variant_new("(qqqs)", 30, 1, 443, "third.example")));
    } else if (type == G_RESOLVER_RECORD_TXT) {
        const gchar* one[] = { "_xmpp-client-xbosh=https://one.example/bosh", nullptr };
        const gchar* split[] = { "_xmpp-client-websocket=wss://", "two.example/ws", nullptr };
        records = g_list_append(records, g_variant_ref_sink(g_variant_new("(^as)", one)));
        records = g_list_append(records, g_variant_ref_sink(g_variant_new("(^as)", split)));
    }
    return records;
}

void freeRecords(gpointer records)
{
    g_list_free_full(static_cast<GList*>(records), reinterpret_cast<GDestroyNotify>(g_variant_unref));
}

void record_server_lookup_records_async(GResolver* resolver, const gchar*, GResolverRecordType type,
                                        GCancellable* cancellable, GAsyncReadyCallback callback, gpointer data)
{
    GTask* task = g_task_new(resolver, cancellable, callback, data);
    g_task_return_pointer(task, recordsOf(type), freeRecords);
    g_object_unref(task);
}

GList* record_server_lookup_records_finish(GResolver*, GAsyncResult* result, GError** error)
{
    return static_cast<GList*>(g_task_propagate_pointer(G_TASK(result), error));
}

void record_server_class_init(RecordServerClass* type)
{
    type->parent.lookup_records_async = record_server_lookup_records_async;
    type->parent.lookup_records_finish = record_server_lookup_records_finish;
}

void record_server_init(RecordServer*)
{
}

Answers answersOf(const Answers& answers)
{
    Answers copy;
    NyBridgeTest::inLibrary([&](NyPurpleApi*) { copy = answers; });
    return copy;
}

QString expectedAddress(int family, const char* address, int port)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(family == AF_INET ? QStringLiteral("inet") : QStringLiteral("inet6"), QString::fromLatin1(address))
        .arg(port)
        .arg(family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6));
}

}

class tst_NyPurpleResolver : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(NyTest::registerUser(QStringLiteral("rscarol")));
        NyBridgeTest::startLibrary();
    }

    void cleanup()
    {
        // Whatever a test started has come back from GLib.
        QTRY_COMPARE_WITH_TIMEOUT(NyPurpleResolver::outstanding(), 0, 10000);
    }

    void literalAddress_data()
    {
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<int>("family");
        QTest::newRow("IPv4") << QByteArray("127.0.0.1") << int(AF_INET);
        QTest::newRow("IPv6") << QByteArray("::1") << int(AF_INET6);
        QTest::newRow("IPv4 elsewhere") << QByteArray("192.0.2.7") << int(AF_INET);
    }

    // An address written out is answered with itself at once, by the
    // program's resolver as by the library, and never looked up.
    void literalAddress()
    {
        QFETCH(QByteArray, host);
        QFETCH(int, family);
        const QString expected = expectedAddress(family, host.constData(), 5222);

        Answers direct;
        Answers calledOff;
        bool taken = false;
        int lookedUp = -1;
        NyBridgeTest::inLibrary([&](NyPurpleApi*) {
            // A query of the library's own, handed to the resolver directly;
            // the library's own answer is called off right after.
            directAnswers = Answers();
            PurpleDnsQueryData* query = purple_dnsquery_a_account(nullptr, host.constData(), 5222, onHost, &calledOff);
            taken = NyPurpleResolver::resolveHost(query, onDirectResolved, onDirectFailed);
            // Answered before the resolver returns: nothing was looked up.
            lookedUp = NyPurpleResolver::outstanding();
            direct = directAnswers;
            purple_dnsquery_destroy(query);
        });
        QVERIFY(taken);
        QCOMPARE(lookedUp, 0);
        QCOMPARE(direct.calls, 1);
        QCOMPARE(direct.hosts, QStringList { expected });
        QCOMPARE(answersOf(calledOff).calls, 0);

        // The same through the library's own call.
        Answers answers;
        NyBridgeTest::inLibrary(
            [&](NyPurpleApi*) { purple_dnsquery_a_account(nullptr, host.constData(), 5222, onHost, &answers); });
        QTRY_COMPARE_WITH_TIMEOUT(answersOf(answers).calls, 1, 5000);
        const Answers got = answersOf(answers);
        QCOMPARE(got.hosts, QStringList { expected });
        QCOMPARE(got.error, QString());
    }

    void hostName_data()
    {
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<bool>("found");
        QTest::newRow("localhost") << QByteArray("localhost") << true;
        QTest::newRow("unknown") << QByteArray("no-such-host.invalid") << false;
    }

    // A name is looked up in GLib's threads and its addresses, each with the
    // port asked for, reach the library's caller once; a name nobody knows
    // reaches it once as the library's own error.
    void hostName()
    {
        QFETCH(QByteArray, host);
        QFETCH(bool, found);
        Answers answers;
        NyBridgeTest::inLibrary(
            [&](NyPurpleApi*) { purple_dnsquery_a_account(nullptr, host.constData(), 5269, onHost, &answers); });
        QTRY_COMPARE_WITH_TIMEOUT(answersOf(answers).calls, 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(NyPurpleResolver::outstanding(), 0, 5000);
        const Answers got = answersOf(answers);
        QCOMPARE(got.calls, 1);
        if (!found) {
            QVERIFY(got.hosts.isEmpty());
            QVERIFY2(got.error.startsWith(QStringLiteral("Error resolving no-such-host.invalid:\n")),
                     qPrintable(got.error));
            return;
        }
        QCOMPARE(got.error, QString());
        QVERIFY2(got.hosts.contains(expectedAddress(AF_INET, "127.0.0.1", 5269)), qPrintable(got.hosts.join('|')));
        for (const QString& address : got.hosts)
            QVERIFY2(address == expectedAddress(AF_INET, "127.0.0.1", 5269)
                         || address == expectedAddress(AF_INET6, "::1", 5269),
                     qPrintable(address));
    }

    // There is no DNS server in the test's namespace: an SRV or a TXT
    // look-up fails, and its caller hears so once.
    void recordsFail()
    {
        Answers srv;
        txtAnswers = Answers();
        NyBridgeTest::inLibrary([&](NyPurpleApi*) {
            purple_srv_resolve_account(nullptr, "xmpp-client", "tcp", "localhost", onSrv, &srv);
            purple_txt_resolve_account(nullptr, "_xmppconnect", "localhost", onTxt, nullptr);
        });
        QTRY_COMPARE_WITH_TIMEOUT(answersOf(srv).calls, 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(answersOf(txtAnswers).calls, 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(NyPurpleResolver::outstanding(), 0, 5000);
        QCOMPARE(answersOf(srv).calls, 1);
        QCOMPARE(answersOf(srv).records, 0);
        QCOMPARE(answersOf(txtAnswers).calls, 1);
        QCOMPARE(answersOf(txtAnswers).records, 0);
    }

    // Records GLib finds reach the library's callers as the library's own:
    // SRV records sorted by priority, each field in its place; a TXT
    // record's strings as one text.
    void recordsFound()
    {
        Answers srv;
        txtAnswers = Answers();
        NyBridgeTest::inLibrary([&](NyPurpleApi*) {
            GResolver* system = g_resolver_get_default();
            auto* server = static_cast<GResolver*>(g_object_new(record_server_get_type(), nullptr));
            g_resolver_set_default(server);
            purple_srv_resolve_account(nullptr, "xmpp-client", "tcp", "localhost", onSrv, &srv);
            purple_txt_resolve_account(nullptr, "_xmppconnect", "localhost", onTxt, nullptr);
            g_resolver_set_default(system);
            g_object_unref(server);
            g_object_unref(system);
        });
        QTRY_COMPARE_WITH_TIMEOUT(answersOf(srv).calls, 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(answersOf(txtAnswers).calls, 1, 10000);
        QCOMPARE(answersOf(srv).texts, QStringList({ QStringLiteral("first.example 5222 10 7"),
                                                     QStringLiteral("second.example 5223 20 0"),
                                                     QStringLiteral("third.example 443 30 1") }));
        QCOMPARE(answersOf(txtAnswers).texts,
                 QStringList({ QStringLiteral("_xmpp-client-xbosh=https://one.example/bosh"),
                               QStringLiteral("_xmpp-client-websocket=wss://two.example/ws") }));
    }

    // A look-up the library calls off before its answer never calls back,
    // though GLib hands it back.
    void destroyedBeforeAnswer()
    {
        Answers srv;
        directAnswers = Answers();
        txtAnswers = Answers();
        int inFlight = 0;
        NyBridgeTest::inLibrary([&](NyPurpleApi*) {
            // Host names go to the resolver directly, the library's own
            // hand-over waiting for its next pass; records go at once.
            QList<PurpleDnsQueryData*> hosts;
            for (const char* name : { "localhost", "no-such-host.invalid" }) {
                hosts.append(purple_dnsquery_a_account(nullptr, name, 5222, onHost, nullptr));
                NyPurpleResolver::resolveHost(hosts.last(), onDirectResolved, onDirectFailed);
            }
            PurpleSrvTxtQueryData* records[] = {
                purple_srv_resolve_account(nullptr, "xmpp-client", "tcp", "localhost", onSrv, &srv),
                purple_txt_resolve_account(nullptr, "_xmppconnect", "localhost", onTxt, nullptr),
            };
            inFlight = NyPurpleResolver::outstanding();
            for (PurpleDnsQueryData* query : hosts)
                purple_dnsquery_destroy(query);
            for (PurpleSrvTxtQueryData* query : records)
                purple_srv_txt_query_destroy(query);
        });
        QCOMPARE(inFlight, 4);
        QTRY_COMPARE_WITH_TIMEOUT(NyPurpleResolver::outstanding(), 0, 10000);
        // One more pass of the library's loop.
        NyBridgeTest::inLibrary([](NyPurpleApi*) {});
        QCOMPARE(answersOf(directAnswers).calls, 0);
        QCOMPARE(answersOf(srv).calls, 0);
        QCOMPARE(answersOf(txtAnswers).calls, 0);
    }

    void connectByName_data()
    {
        QTest::addColumn<QByteArray>("connectServer");
        // The XMPP plug-in looks the domain's SRV record up, then the name.
        QTest::newRow("by domain") << QByteArray();
        QTest::newRow("by server name") << QByteArray("localhost");
    }

    // An account reaches the fixture by a name, and the library looks up
    // its STUN server after the log-in: no process is started for any of it.
    void connectByName()
    {
        QFETCH(QByteArray, connectServer);
        auto account = std::make_unique<RecordingAccount>(OrvaneManager::instance(), QStringLiteral("rscarol@localhost"),
                                                          QStringLiteral("rscarolpw"));
        OrvaneManager::instance()->AddService(*account);
        const uint id = account->getAccountId();
        const int port = NyTest::xmppPort();
        NyBridgeTest::inLibrary([id, port, connectServer](NyPurpleApi* api) {
            PurpleAccount* library = api->libraryAccountOf(id);
            purple_account_set_string(library, "connect_server", connectServer.constData());
            purple_account_set_int(library, "port", port);
            purple_account_set_string(library, "connection_security", "opportunistic_tls");
            purple_account_set_bool(library, "auth_plain_in_clear", TRUE);
        });
        const QSet<int> before = childProcesses();
        QSet<int> started;
        auto look = [&] { started += childProcesses() - before; };

        OrvaneManager::instance()->ConnectAccount(id);
        QElapsedTimer clock;
        clock.start();
        while (!account->events.contains(QStringLiteral("connected()")) && clock.elapsed() < 20000) {
            look();
            QTest::qWait(5);
        }
        QVERIFY2(account->events.contains(QStringLiteral("connected()")), qPrintable(account->events.join('|')));
        // The STUN look-up after the log-in has come back.
        QTRY_COMPARE_WITH_TIMEOUT(NyPurpleResolver::outstanding(), 0, 10000);
        look();
        QVERIFY2(started.isEmpty(), "a process was started while the account connected");

        OrvaneManager::instance()->DisconnectAccount(id);
        QTRY_VERIFY_WITH_TIMEOUT(account->events.contains(QStringLiteral("disconnected")), 20000);
        look();
        QVERIFY(started.isEmpty());
        OrvaneManager::instance()->RemoveService(*account);
    }

    void cleanupTestCase()
    {
        NyBridgeTest::stopLibrary();
    }
};

NY_TEST_MAIN(tst_NyPurpleResolver)
#include "tst_NyPurpleResolver.moc"
