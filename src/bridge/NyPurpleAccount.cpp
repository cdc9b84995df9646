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
    for (NyPurpleAuthRequest* request : authRequests)
        if (request->remoteUser.compare(login, Qt::CaseInsensitive) == 0)
            return request;
    return nullptr;
}

void NyPurpleAccount::addAuthRequest(const QString& remoteUser, void* userData, const QString& alias,
                                     PurpleAccountRequestAuthorizationCb authorizeCb,
                                     PurpleAccountRequestAuthorizationCb denyCb)
{
    if (findAuthRequest(remoteUser))
        return;
    authRequests.append(new NyPurpleAuthRequest(remoteUser, userData, alias, authorizeCb, denyCb));
}

void NyPurpleAccount::removeAuthRequest(const QString& login)
{
    NyPurpleAuthRequest* request = findAuthRequest(login);
    if (!request)
        return;
    authRequests.removeOne(request);
    delete request;
}

void NyPurpleAccount::clearAuthRequests()
{
    qDeleteAll(authRequests);
    authRequests.clear();
}
