#pragma once

#include <account.h>
#include <blist.h>
#include <connection.h>
#include <conversation.h>
#include <core.h>
#include <notify.h>
#include <request.h>
#include <roomlist.h>

// The user-interface tables handed to libpurple: every entry is one of
// NyPurpleApi's callbacks, and an empty one is a callback the program does
// not take.
class NyPurpleCallbacks
{
public:
    // The core table, given before libpurple starts.
    static PurpleCoreUiOps* coreTable();
    // The account, buddy-list, conversation, connection, notify, request,
    // room-list and name look-up tables, installed in this order while
    // libpurple starts.
    static void installTables();
};
