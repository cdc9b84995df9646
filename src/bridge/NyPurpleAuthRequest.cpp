/*
 * Builds the record of another user's request to add the account: who asked, and the library's two
 * answers with their data.
 */
#include "bridge/NyPurpleAuthRequest.h"

// Keeps the callbacks and their data pointer as given, unchecked.
NyPurpleAuthRequest::NyPurpleAuthRequest(const QString& user, void* data, const QString& userAlias,
                                         PurpleAccountRequestAuthorizationCb authorize,
                                         PurpleAccountRequestAuthorizationCb deny)
    : remoteUser(user)
    , alias(userAlias)
    , userData(data)
    , authorizeCb(authorize)
    , denyCb(deny)
{
}
