#include "bridge/NyPurpleResolver.h"

#include "bridge/NyPurpleEventLoop.h"

#include <QElapsedTimer>
#include <QThread>

#include <gio/gio.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <unordered_map>

#include <libintl.h>
#include <netdb.h>
#include <sys/socket.h>

namespace {

const int hostType = 0;

// One look-up on its way through GLib. It hangs on the GCancellable handed
// to GLib, whose task holds that: a look-up the library gave up on stays
// until GLib lets go of its task, so GLib never hands back freed memory.
struct Lookup
{
    // The library's query while it waits for the answer; null once the
    // library destroyed it or the answer went to it.
    void* query = nullptr;
    int type = hostType; // hostType, PurpleDnsTypeSrv or PurpleDnsTypeTxt
    std::string name;
    unsigned short port = 0;
    PurpleDnsQueryResolvedCallback hostResolved = nullptr;
    PurpleDnsQueryFailedCallback hostFailed = nullptr;
    PurpleSrvTxtQueryResolvedCallback recordsResolved = nullptr;
    PurpleSrvTxtQueryFailedCallback recordsFailed = nullptr;
    // Our own reference, while the library waits.
    GCancellable* cancellable = nullptr;
};

// The look-ups the library may still destroy, by its query.
std::unordered_map<const void*, Lookup*> waiting;
// Look-ups GLib has not handed back yet.
std::atomic<int> running { 0 };

PurpleDnsQueryUiOps hostOps = {
    NyPurpleResolver::resolveHost, NyPurpleResolver::destroyHost, nullptr, nullptr, nullptr, nullptr,
};

PurpleSrvTxtQueryUiOps recordOps = {
    NyPurpleResolver::resolveRecords, NyPurpleResolver::destroyRecords, nullptr, nullptr, nullptr, nullptr,
};

void deleteLookup(gpointer data)
{
    delete static_cast<Lookup*>(data);
}

Lookup* start(void* query, int type, const char* name)
{
    auto* lookup = new Lookup;
    lookup->query = query;
    lookup->type = type;
    lookup->name = name ? name : "";
    lookup->cancellable = g_cancellable_new();
    g_object_set_data_full(G_OBJECT(lookup->cancellable), "ny-lookup", lookup, deleteLookup);
    waiting[query] = lookup;
    ++running;
    return lookup;
}

// Parts the look-up from the library's query, cancelling what GLib still
// does for it. The look-up itself lives on in GLib's task.
void release(Lookup* lookup, bool cancel)
{
    waiting.erase(lookup->query);
    lookup->query = nullptr;
    GCancellable* cancellable = lookup->cancellable;
    lookup->cancellable = nullptr;
    if (cancel)
        g_cancellable_cancel(cancellable);
    g_object_unref(cancellable);
}

// The library drops a query it no longer wants: its look-up, if one still
// runs, is parted from it and cancelled.
void forget(const void* query)
{
    const auto found = waiting.find(query);
    if (found != waiting.end())
        release(found->second, true);
}

// The same words as libpurple's own resolver, with the system's reason where
// GLib's error stands for one.
std::string hostError(const std::string& name, const GError* error)
{
    const char* reason = gai_strerror(EAI_NONAME);
    if (error && error->domain == G_RESOLVER_ERROR && error->code == G_RESOLVER_ERROR_TEMPORARY_FAILURE)
        reason = gai_strerror(EAI_AGAIN);
    else if (error && !(error->domain == G_RESOLVER_ERROR && error->code == G_RESOLVER_ERROR_NOT_FOUND))
        reason = error->message;
    gchar* text = g_strdup_printf(dgettext("pidgin", "Error resolving %s:\n%s"), name.c_str(), reason);
    std::string message(text);
    g_free(text);
    return message;
}

void onAddresses(GObject* source, GAsyncResult* result, gpointer data)
{
    auto* lookup = static_cast<Lookup*>(data);
    GError* error = nullptr;
    GList* addresses = g_resolver_lookup_by_name_finish(G_RESOLVER(source), result, &error);
    --running;
    auto* query = static_cast<PurpleDnsQueryData*>(lookup->query);
    if (!query) {
        g_resolver_free_addresses(addresses);
        g_clear_error(&error);
        return;
    }
    const PurpleDnsQueryResolvedCallback resolved = lookup->hostResolved;
    const PurpleDnsQueryFailedCallback failed = lookup->hostFailed;
    const unsigned short port = lookup->port;
    const std::string name = lookup->name;
    // The library destroys its query as soon as it has the answer.
    release(lookup, false);

    // libpurple's list: each address as its size, then the address itself,
    // each allocated with GLib; whoever takes the list frees them.
    GSList* hosts = nullptr;
    for (GList* item = addresses; item; item = item->next) {
        GSocketAddress* address = g_inet_socket_address_new(G_INET_ADDRESS(item->data), port);
        const gssize size = g_socket_address_get_native_size(address);
        if (size > 0) {
            gpointer native = g_malloc0(gsize(size));
            if (g_socket_address_to_native(address, native, gsize(size), nullptr)) {
                hosts = g_slist_prepend(hosts, GINT_TO_POINTER(int(size)));
                hosts = g_slist_prepend(hosts, native);
            } else {
                g_free(native);
            }
        }
        g_object_unref(address);
    }
    g_resolver_free_addresses(addresses);
    hosts = g_slist_reverse(hosts);

    if (hosts)
        resolved(query, hosts);
    else
        failed(query, hostError(name, error).c_str());
    g_clear_error(&error);
}

void onRecords(GObject* source, GAsyncResult* result, gpointer data)
{
    auto* lookup = static_cast<Lookup*>(data);
    GError* error = nullptr;
    GList* records = g_resolver_lookup_records_finish(G_RESOLVER(source), result, &error);
    --running;
    auto* query = static_cast<PurpleSrvTxtQueryData*>(lookup->query);
    if (!query) {
        g_list_free_full(records, reinterpret_cast<GDestroyNotify>(g_variant_unref));
        g_clear_error(&error);
        return;
    }
    const PurpleSrvTxtQueryResolvedCallback resolved = lookup->recordsResolved;
    const PurpleSrvTxtQueryFailedCallback failed = lookup->recordsFailed;
    const int type = lookup->type;
    release(lookup, false);

    // Records in the order the server gave them, each allocated with GLib:
    // the library sorts SRV records by priority and weight itself, and frees
    // them; TXT records go to the caller, who frees them.
    GList* answers = nullptr;
    for (GList* item = records; item; item = item->next) {
        auto* record = static_cast<GVariant*>(item->data);
        if (type == PurpleDnsTypeSrv) {
            guint16 priority = 0;
            guint16 weight = 0;
            guint16 port = 0;
            const gchar* target = nullptr;
            g_variant_get(record, "(qqq&s)", &priority, &weight, &port, &target);
            auto* answer = g_new0(PurpleSrvResponse, 1);
            g_strlcpy(answer->hostname, target, sizeof answer->hostname);
            answer->port = port;
            answer->weight = weight;
            answer->pref = priority;
            answers = g_list_prepend(answers, answer);
        } else {
            // A record's text may come in several strings: together they are
            // its text.
            const gchar** parts = nullptr;
            g_variant_get(record, "(^a&s)", &parts);
            auto* answer = g_new0(PurpleTxtResponse, 1);
            answer->content = g_strjoinv("", const_cast<gchar**>(parts));
            g_free(parts);
            answers = g_list_prepend(answers, answer);
        }
    }
    g_list_free_full(records, reinterpret_cast<GDestroyNotify>(g_variant_unref));
    answers = g_list_reverse(answers);

    // The library takes no empty list: no record is a failure. (A TXT
    // caller then gets an empty list but, by a fault of the library's, not
    // its own data; no plug-in the program loads asks for TXT records.)
    if (answers)
        resolved(query, answers);
    else
        failed(query, error ? error->message : "no records");
    g_clear_error(&error);
}

}

void NyPurpleResolver::install()
{
    purple_dnsquery_set_ui_ops(&hostOps);
    purple_srv_txt_query_set_ui_ops(&recordOps);
}

int NyPurpleResolver::outstanding()
{
    return running.load();
}

void NyPurpleResolver::cancelAll(int waitMs)
{
    while (!waiting.empty())
        release(waiting.begin()->second, true);
    // GLib hands a cancelled look-up back on the next pass of the library's
    // context; until then it holds the look-up.
    QElapsedTimer clock;
    clock.start();
    while (running.load() > 0 && clock.elapsed() < waitMs) {
        if (!g_main_context_iteration(NyPurpleEventLoop::context(), FALSE))
            QThread::msleep(1);
    }
}

gboolean NyPurpleResolver::resolveHost(PurpleDnsQueryData* query, PurpleDnsQueryResolvedCallback resolved,
                                       PurpleDnsQueryFailedCallback failed)
{
    const char* host = purple_dnsquery_get_host(query);
    const unsigned short port = purple_dnsquery_get_port(query);

    // An address written out is read, never looked up, and answered at
    // once, as libpurple answers it.
    char service[8];
    std::snprintf(service, sizeof service, "%u", unsigned(port));
    addrinfo hints = {};
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (host && getaddrinfo(host, service, &hints, &found) == 0 && found) {
        GSList* hosts = g_slist_append(nullptr, GINT_TO_POINTER(int(found->ai_addrlen)));
        hosts = g_slist_append(hosts, g_memdup2(found->ai_addr, found->ai_addrlen));
        freeaddrinfo(found);
        resolved(query, hosts);
        return TRUE;
    }

    Lookup* lookup = start(query, hostType, host);
    lookup->port = port;
    lookup->hostResolved = resolved;
    lookup->hostFailed = failed;
    GResolver* resolver = g_resolver_get_default();
    g_resolver_lookup_by_name_async(resolver, lookup->name.c_str(), lookup->cancellable, onAddresses, lookup);
    g_object_unref(resolver);
    return TRUE;
}

void NyPurpleResolver::destroyHost(PurpleDnsQueryData* query)
{
    forget(query);
}

gboolean NyPurpleResolver::resolveRecords(PurpleSrvTxtQueryData* query, PurpleSrvTxtQueryResolvedCallback resolved,
                                          PurpleSrvTxtQueryFailedCallback failed)
{
    const int type = purple_srv_txt_query_get_type(query);
    if (type != PurpleDnsTypeSrv && type != PurpleDnsTypeTxt)
        return FALSE;
    Lookup* lookup = start(query, type, purple_srv_txt_query_get_query(query));
    lookup->recordsResolved = resolved;
    lookup->recordsFailed = failed;
    GResolver* resolver = g_resolver_get_default();
    g_resolver_lookup_records_async(resolver, lookup->name.c_str(),
                                    type == PurpleDnsTypeSrv ? G_RESOLVER_RECORD_SRV : G_RESOLVER_RECORD_TXT,
                                    lookup->cancellable, onRecords, lookup);
    g_object_unref(resolver);
    return TRUE;
}

void NyPurpleResolver::destroyRecords(PurpleSrvTxtQueryData* query)
{
    forget(query);
}
