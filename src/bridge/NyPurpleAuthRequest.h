#pragma once

#include <QString>

#include <account.h>

// Another user's request to add the account, kept until the user answers it:
// who asked and the library's two answers with their data.
class NyPurpleAuthRequest
{
public:
    NyPurpleAuthRequest(const QString& remoteUser, void* userData, const QString& alias,
                        PurpleAccountRequestAuthorizationCb authorizeCb, PurpleAccountRequestAuthorizationCb denyCb);

    QString remoteUser;
    QString alias;
    void* userData;
    PurpleAccountRequestAuthorizationCb authorizeCb;
    PurpleAccountRequestAuthorizationCb denyCb;
};
