#pragma once

#include "core/NyTypes.h"

#include <QString>

#include <account.h>
#include <blist.h>
#include <status.h>

class NyPurpleApi;

// The library object's buddy list: the contact requests (add, remove,
// block, answer another user's request), the account and buddy-list tables'
// callbacks that report buddies and requests, and the mapping between the
// program's statuses and the library's presences.
class NyPurpleBuddies
{
public:
    explicit NyPurpleBuddies(NyPurpleApi& api);

    void registerContact(uint id, const QString& contact);
    void unregisterContact(uint id, const QString& contact);
    void confirmContact(uint id, const QString& login, bool accept);
    void blockContact(uint id, const QString& contact);
    // Reports one buddy of the library's list as a contact of its account,
    // unless the last report of that buddy said the same.
    void emitBuddy(PurpleBuddy* buddy);

    static PurpleStatusPrimitive statusToPrimitive(Status status);
    static Status primitiveToStatus(PurpleStatusPrimitive primitive);
    static Status getBuddyStatus(PurplePresence* presence);
    static QString getBuddyStatusString(PurplePresence* presence);

    // Account table.
    static void requestAddBuddy(PurpleAccount* account, const char* remoteUser, const char* id, const char* alias,
                                const char* message);
    static void* accountAuthorize(PurpleAccount* account, const char* remoteUser, const char* id, const char* alias,
                                  const char* message, gboolean onList, PurpleAccountRequestAuthorizationCb authorizeCb,
                                  PurpleAccountRequestAuthorizationCb denyCb, void* userData);
    // Buddy-list table.
    static void buddyNewList(PurpleBuddyList* list);
    static void buddyNewNode(PurpleBlistNode* node);
    static void buddyUpdate(PurpleBuddyList* list, PurpleBlistNode* node);
    static void buddyRemove(PurpleBuddyList* list, PurpleBlistNode* node);
    static void ChatAdd(PurpleChat* chat);

private:
    static void forgetBuddy(PurpleBuddy* buddy);
    // Asks the server again for the presence of a contact just unblocked.
    static void askPresence(PurpleBuddy* buddy);

    NyPurpleApi& api;
};
