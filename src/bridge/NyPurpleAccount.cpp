/*
 * Keeps one account's pending authorization requests and the rooms it is joining. Each request is
 * owned here and held twice: in a list in arrival order and in a hash under its lower-cased login.
 * Every add, remove and clear changes both together, so lookups stay in step with the list. Room
 * names are kept lower-cased and at most once each.
 */
#include "bridge/NyPurpleAccount.h"

#include "bridge/NyPurpleAuthRequest.h"

NyPurpleAccount::NyPurpleAccount(uint accountId, PurpleAccount* libraryAccount, const QString& accountPassword)
    : account(libraryAccount)
    , id(accountId)
    , password(accountPassword)
{
}

NyPurpleAccount::~NyPurpleAccount()
{
    clearAuthRequests();
}

NyPurpleAuthRequest* NyPurpleAccount::findAuthRequest(const QString& login) const
{
    // Null when no request is held for this login.
    return authIndex.value(login.toLower(), nullptr);
}

bool NyPurpleAccount::addAuthRequest(const QString& remoteUser, void* userData, const QString& alias,
                                     PurpleAccountRequestAuthorizationCb authorizeCb,
                                     PurpleAccountRequestAuthorizationCb denyCb)
{
    // The check ignores case, so a request from "Bob" followed by one from "bob" adds nothing and
    // returns false.
    if (findAuthRequest(remoteUser))
        return false;
    auto* request = new NyPurpleAuthRequest(remoteUser, userData, alias, authorizeCb, denyCb);
    authRequests.append(request);
    authIndex.insert(remoteUser.toLower(), request);
    return true;
}

void NyPurpleAccount::removeAuthRequest(const QString& login)
{
    // take() both finds and unhooks the request, so the list removal and delete that follow act
    // only on a request that was held.
    NyPurpleAuthRequest* request = authIndex.take(login.toLower());
    if (!request)
        return;
    authRequests.removeOne(request);
    delete request;
}

void NyPurpleAccount::clearAuthRequests()
{
    authIndex.clear();
    qDeleteAll(authRequests);
    authRequests.clear();
}

int NyPurpleAccount::authRequestCount() const
{
    return int(authRequests.size());
}

void NyPurpleAccount::markJoining(const QString& room)
{
    const QString name = room.toLower();
    // Empty names are skipped and each name is stored once, so the single removeOne in stopJoining
    // clears a room completely.
    if (!name.isEmpty() && !joiningRooms.contains(name))
        joiningRooms.append(name);
}

void NyPurpleAccount::stopJoining(const QString& room)
{
    joiningRooms.removeOne(room.toLower());
}

void NyPurpleAccount::clearJoining()
{
    joiningRooms.clear();
}

bool NyPurpleAccount::isJoining(const QString& room) const
{
    return joiningRooms.contains(room.toLower());
}

bool NyPurpleAccount::isJoiningAny() const
{
    return !joiningRooms.isEmpty();
}
