#include "bridge/NyPurpleAccount.h"

NyPurpleAccount::NyPurpleAccount(uint accountId, PurpleAccount* libraryAccount, const QString& accountPassword)
    : account(libraryAccount)
    , id(accountId)
    , password(accountPassword)
{
}

NyPurpleAccount::~NyPurpleAccount() = default;
