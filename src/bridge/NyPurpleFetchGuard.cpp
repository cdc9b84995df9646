#include "bridge/NyPurpleFetchGuard.h"

#include "core/NyLog.h"

#include <atomic>

#include <dlfcn.h>

namespace {

// Its address is the handle of every refused request; nothing reads it.
char refusedHandle;
std::atomic<int> refusals { 0 };
std::atomic<int> cancels { 0 };

PurpleUtilFetchUrlData* refuse()
{
    refusals.fetch_add(1, std::memory_order_relaxed);
    NyLog::instance()->trace("NyPurpleFetchGuard - a web request of the library refused\n");
    return NyPurpleFetchGuard::refusedRequest();
}

}

PurpleUtilFetchUrlData* NyPurpleFetchGuard::refusedRequest()
{
    return reinterpret_cast<PurpleUtilFetchUrlData*>(&refusedHandle);
}

int NyPurpleFetchGuard::refusedCount()
{
    return refusals.load(std::memory_order_relaxed);
}

int NyPurpleFetchGuard::cancelledCount()
{
    return cancels.load(std::memory_order_relaxed);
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
                                                      gboolean, PurpleUtilFetchUrlCallback, gpointer)
{
    return refuse();
}

PurpleUtilFetchUrlData* purple_util_fetch_url_request_len(const gchar*, gboolean, const gchar*, gboolean,
                                                          const gchar*, gboolean, gssize, PurpleUtilFetchUrlCallback,
                                                          gpointer)
{
    return refuse();
}

PurpleUtilFetchUrlData* purple_util_fetch_url_request_len_with_account(PurpleAccount*, const gchar*, gboolean,
                                                                       const gchar*, gboolean, const gchar*, gboolean,
                                                                       gssize, PurpleUtilFetchUrlCallback, gpointer)
{
    return refuse();
}

PurpleUtilFetchUrlData* purple_util_fetch_url_request_data_len_with_account(PurpleAccount*, const char*, gboolean,
                                                                            const char*, gboolean, const char*, gsize,
                                                                            gboolean, gssize,
                                                                            PurpleUtilFetchUrlCallback, void*)
{
    return refuse();
}

void purple_util_fetch_url_cancel(PurpleUtilFetchUrlData* urlData)
{
    if (!urlData)
        return;
    if (urlData == NyPurpleFetchGuard::refusedRequest()) {
        cancels.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    // No request is ever started, so no other handle exists; should one
    // come from elsewhere all the same, the library's own cancel takes it.
    using Cancel = void (*)(PurpleUtilFetchUrlData*);
    if (auto cancel = reinterpret_cast<Cancel>(dlsym(RTLD_NEXT, "purple_util_fetch_url_cancel")))
        cancel(urlData);
}

}
