#pragma once

#include <util.h>

// The program's own definitions of libpurple's web-request entry points
// (purple_util_fetch_url_request and its variants, and
// purple_util_fetch_url_cancel) live beside this class. The executable
// exports its symbols, and the libraries of the tests come ahead of
// libpurple in the order the dynamic linker searches, so the XMPP plug-in
// and libpurple itself call these definitions instead of the library's:
// nothing the plug-in is told by another party (an avatar's web address, a
// relay's) ever becomes a connection from the program.
//
// A request is refused without calling its callback, and answers one shared
// handle that stands for every refused request. The plug-in keeps that
// handle in its list of requests and cancels it at disconnection; the
// cancel recognises it and does nothing. Calling back at once would let the
// plug-in free its own record twice (its callback frees it, and so does the
// caller when no handle comes back), and a handle that was never issued
// could not be cancelled safely.
class NyPurpleFetchGuard
{
public:
    // The handle every refused request answers.
    static PurpleUtilFetchUrlData* refusedRequest();
    // How many requests were refused in this run, and how many times a
    // refused request's handle was cancelled.
    static int refusedCount();
    static int cancelledCount();
    // Whether the entry points the XMPP plug-in resolves are these
    // definitions (the plug-in finds them as any library would).
    static bool isInPlace();
};
