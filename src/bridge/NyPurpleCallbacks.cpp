/*
 * Fills libpurple's user-interface tables with static callbacks of NyPurpleApi, NyPurpleBuddies,
 * NyPurpleConversations and NyPurpleAccounts, leaving nullptr in each slot the program does not
 * take. The tables live in an anonymous namespace for the whole run, so the addresses handed to
 * libpurple stay valid. coreTable gives out the core table; installTables registers the others and
 * then the name resolver.
 */
#include "bridge/NyPurpleCallbacks.h"

#include "bridge/NyPurpleApi.h"
#include "bridge/NyPurpleResolver.h"

namespace {

// Entries are positional: each one fills the next field of the libpurple struct, so a callback in
// the wrong slot would be called with another slot's arguments.
PurpleCoreUiOps coreOps = {
    NyPurpleApi::initPreference, nullptr, NyPurpleApi::initPurple, NyPurpleApi::endPurple,
    NyPurpleApi::uiInfo, nullptr, nullptr, nullptr,
};

PurpleAccountUiOps accountOps = {
    NyPurpleApi::accountAdded, nullptr, NyPurpleBuddies::requestAddBuddy, NyPurpleBuddies::accountAuthorize,
    nullptr, nullptr, nullptr, nullptr, nullptr,
};

// The third slot is empty, so the update callback comes fourth, directly after buddyNewNode's slot
// and an empty one.
PurpleBlistUiOps blistOps = {
    NyPurpleBuddies::buddyNewList, NyPurpleBuddies::buddyNewNode, nullptr, NyPurpleBuddies::buddyUpdate, NyPurpleBuddies::buddyRemove, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

PurpleConversationUiOps conversationOps = {
    NyPurpleConversations::conversationConvNew, NyPurpleConversations::conversationConvDestroy, nullptr, nullptr,
    NyPurpleConversations::writeConversation, NyPurpleConversations::conversationChatAddUsers, NyPurpleConversations::conversationRenameUser,
    NyPurpleConversations::conversationChatRemoveUsers, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr,
};

PurpleConnectionUiOps connectionOps = {
    NyPurpleApi::ConnectionProgress, NyPurpleAccounts::connectionConnected, NyPurpleAccounts::connectionDisconnected,
    NyPurpleApi::connectionNotice, nullptr, nullptr, nullptr, NyPurpleAccounts::connectionReportDisconnectReason,
    nullptr, nullptr, nullptr,
};

PurpleNotifyUiOps notifyOps = {
    NyPurpleApi::notifyMessage, nullptr, nullptr, nullptr, nullptr, nullptr, NyPurpleApi::notifyUserInfo,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

// Files and folders are asked for only of a file someone offers: refused.
PurpleRequestUiOps requestOps = {
    NyPurpleApi::requestInput, NyPurpleApi::requestChoice, NyPurpleApi::requestAction, NyPurpleApi::requestField,
    NyPurpleApi::requestFile, NyPurpleApi::closeRequest, NyPurpleApi::requestFolder, nullptr, nullptr, nullptr, nullptr,
};

// Only adding rooms, the in-progress flag and destruction are handled.
PurpleRoomlistUiOps roomlistOps = {
    nullptr, nullptr, nullptr, NyPurpleApi::roomlistAddRoom, NyPurpleApi::roomlistInProgress,
    NyPurpleApi::roomlistDestroy, nullptr, nullptr, nullptr, nullptr,
};

}

PurpleCoreUiOps* NyPurpleCallbacks::coreTable()
{
    return &coreOps;
}

void NyPurpleCallbacks::installTables()
{
    purple_accounts_set_ui_ops(&accountOps);
    purple_blist_set_ui_ops(&blistOps);
    purple_conversations_set_ui_ops(&conversationOps);
    purple_connections_set_ui_ops(&connectionOps);
    purple_notify_set_ui_ops(&notifyOps);
    purple_request_set_ui_ops(&requestOps);
    purple_roomlist_set_ui_ops(&roomlistOps);
    // The resolver goes in after the libpurple tables.
    NyPurpleResolver::install();
}
