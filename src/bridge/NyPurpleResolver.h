#pragma once

#include <account.h>
#include <dnsquery.h>
#include <dnssrv.h>

// The library's name look-ups, answered by GLib's resolver. Left to itself,
// libpurple looks host names and SRV/TXT records up in child processes it
// forks from the library thread; forking a process that runs other threads
// can leave the child stuck on a lock another thread held. GLib resolves in
// worker threads and hands the answer back on the GLib context of the thread
// that asked, the library's own, so every answer reaches the library in its
// thread, as its own resolver's would.
//
// All of it runs in the library thread, apart from GLib's workers.
class NyPurpleResolver
{
public:
    // Hands libpurple the host and the SRV/TXT tables.
    static void install();

    // Look-ups whose answer GLib has not handed back yet, those the library
    // has given up on included.
    static int outstanding();
    // Gives up every look-up still running, so that none answers a library
    // that has quit, and waits up to waitMs for GLib to hand them back.
    static void cancelAll(int waitMs);

    static gboolean resolveHost(PurpleDnsQueryData* query, PurpleDnsQueryResolvedCallback resolved,
                                PurpleDnsQueryFailedCallback failed);
    static void destroyHost(PurpleDnsQueryData* query);
    static gboolean resolveRecords(PurpleSrvTxtQueryData* query, PurpleSrvTxtQueryResolvedCallback resolved,
                                   PurpleSrvTxtQueryFailedCallback failed);
    static void destroyRecords(PurpleSrvTxtQueryData* query);
};
