#include "bridge/NyPurpleFetchGuard.h"

#include "bridge/NyPurpleEventLoop.h"
#include "core/NyLog.h"

#include <QHash>
#include <QMutex>

#include <atomic>

#include <dlfcn.h>

namespace {

std::atomic<int> refusals { 0 };
std::atomic<int> cancels { 0 };

// A refused request whose callback is still to be called.
struct Refusal
{
    PurpleUtilFetchUrlCallback callback;
    gpointer data;
    guint source;
};

// The refusals waiting for their loop pass, by handle. A handle is a number
// that is never given twice, not an address: nothing reads through it, and a
// handle cancelled after its callback can never stand for a newer request.
QMutex refusalLock;
QHash<quintptr, Refusal> waitingRefusals;
quintptr lastRefusalHandle = 0;

gboolean tellRefusal(gpointer handle);

PurpleUtilFetchUrlData* refuse(PurpleUtilFetchUrlCallback callback, gpointer data)
{
    refusals.fetch_add(1, std::memory_order_relaxed);
    NyLog::instance()->trace("NyPurpleFetchGuard - a web request of the library refused\n");
    QMutexLocker locker(&refusalLock);
    const quintptr handle = ++lastRefusalHandle;
    // Told on the library's own context, where its callers run; without one
    // (no library thread) the request waits for its cancel.
    guint source = 0;
    if (callback && NyPurpleEventLoop::context())
        source = NyPurpleEventLoop::timeoutAdd(0, tellRefusal, reinterpret_cast<gpointer>(handle));
    if (source)
        waitingRefusals.insert(handle, Refusal { callback, data, source });
    return reinterpret_cast<PurpleUtilFetchUrlData*>(handle);
}

gboolean tellRefusal(gpointer handle)
{
    Refusal refusal {};
    {
        QMutexLocker locker(&refusalLock);
        auto found = waitingRefusals.find(reinterpret_cast<quintptr>(handle));
        if (found == waitingRefusals.end())
            return FALSE;
        refusal = *found;
        waitingRefusals.erase(found);
    }
    refusal.callback(static_cast<PurpleUtilFetchUrlData*>(handle), refusal.data, nullptr, 0,
                     NyPurpleFetchGuard::refusalText());
    return FALSE;
}

}

bool (*NyPurpleFetchGuard::check)() = NyPurpleFetchGuard::isInPlace;

const char* NyPurpleFetchGuard::refusalText()
{
    return "web requests are not made by this program";
}

int NyPurpleFetchGuard::refusedCount()
{
    return refusals.load(std::memory_order_relaxed);
}

int NyPurpleFetchGuard::cancelledCount()
{
    return cancels.load(std::memory_order_relaxed);
}

int NyPurpleFetchGuard::waitingCount()
{
    QMutexLocker locker(&refusalLock);
    return int(waitingRefusals.size());
}

bool NyPurpleFetchGuard::isInPlace()
{
    // What the dynamic linker finds first in the global search order is what
    // the plug-in, which links no libpurple of its own, is bound to: it must
    // lie in the object this file was built into. (Taking the definitions'
    // addresses here would go through the same search and prove nothing.)
    Dl_info own = {};
    if (!dladdr(reinterpret_cast<const void*>(&refuse), &own) || !own.dli_fbase)
        return false;
    for (const char* name : { "purple_util_fetch_url_request", "purple_util_fetch_url_request_len",
                              "purple_util_fetch_url_request_len_with_account",
                              "purple_util_fetch_url_request_data_len_with_account", "purple_util_fetch_url_cancel" }) {
        Dl_info found = {};
        void* symbol = dlsym(RTLD_DEFAULT, name);
        if (!symbol || !dladdr(symbol, &found) || found.dli_fbase != own.dli_fbase)
            return false;
    }
    return true;
}

extern "C" {

PurpleUtilFetchUrlData* purple_util_fetch_url_request(const gchar*, gboolean, const gchar*, gboolean, const gchar*,
                                                      gboolean, PurpleUtilFetchUrlCallback callback, gpointer data)
{
    return refuse(callback, data);
}

PurpleUtilFetchUrlData* purple_util_fetch_url_request_len(const gchar*, gboolean, const gchar*, gboolean,
                                                          const gchar*, gboolean, gssize,
                                                          PurpleUtilFetchUrlCallback callback, gpointer data)
{
    return refuse(callback, data);
}

PurpleUtilFetchUrlData* purple_util_fetch_url_request_len_with_account(PurpleAccount*, const gchar*, gboolean,
                                                                       const gchar*, gboolean, const gchar*, gboolean,
                                                                       gssize, PurpleUtilFetchUrlCallback callback,
                                                                       gpointer data)
{
    return refuse(callback, data);
}

PurpleUtilFetchUrlData* purple_util_fetch_url_request_data_len_with_account(PurpleAccount*, const char*, gboolean,
                                                                            const char*, gboolean, const char*, gsize,
                                                                            gboolean, gssize,
                                                                            PurpleUtilFetchUrlCallback callback,
                                                                            void* data)
{
    return refuse(callback, data);
}

void purple_util_fetch_url_cancel(PurpleUtilFetchUrlData* urlData)
{
    if (!urlData)
        return;
    cancels.fetch_add(1, std::memory_order_relaxed);
    // Every handle in the process is one of these: no request is ever
    // started. One already told, or unknown, has nothing left to cancel.
    QMutexLocker locker(&refusalLock);
    auto found = waitingRefusals.find(reinterpret_cast<quintptr>(urlData));
    if (found == waitingRefusals.end())
        return;
    NyPurpleEventLoop::sourceRemove(found->source);
    waitingRefusals.erase(found);
}

}
