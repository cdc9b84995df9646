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
// A request is refused as a failed one is: its callback is called once with
// no data and an error, one loop pass of the library's context later, unless
// the request is cancelled first. Its caller's record of it, which only that
// callback frees, is freed then. Each request answers a handle of its own:
// the caller files it after the request returns (so calling back at once
// would free the caller's record under it) and may cancel it later, also
// after its callback, at disconnection; a cancel that finds no request
// waiting does nothing.
class NyPurpleFetchGuard
{
public:
    // The error a refused request's callback is given.
    static const char* refusalText();
    // How many requests were refused in this run, how many times a refused
    // request's handle was cancelled, and how many refusals are still to be
    // told to their callers.
    static int refusedCount();
    static int cancelledCount();
    static int waitingCount();
    // Whether the entry points the XMPP plug-in resolves are these
    // definitions (the plug-in finds them as any library would).
    static bool isInPlace();
    // The check the program goes by: isInPlace, or whatever a test puts in
    // its place (set it before the requests it should decide). While it
    // fails, the library makes no account that could connect and no XMPP
    // account asks it to: the library's own requests would go out.
    static bool (*check)();
};
