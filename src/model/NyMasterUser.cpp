#include "model/NyMasterUser.h"

#include "services/NyServiceInterpreter.h"

NyMasterUser::NyMasterUser(QObject* parent)
    : theme(QStringLiteral("Default apple"))
{
    setParent(parent);
}

Status NyMasterUser::getStatus() const
{
    return isConnected() ? status : Offline;
}

bool NyMasterUser::isConnected() const
{
    for (const NyServiceInterpreter* account : accounts)
        if (account->isConnected())
            return true;
    return false;
}

void NyMasterUser::setDefaultStatus(Status value)
{
    if (value == defaultStatus)
        return;
    defaultStatus = value;
    Q_EMIT masterUser_defautStatusUpdate(value);
}

void NyMasterUser::UpdateAllAccount()
{
    for (NyServiceInterpreter* account : std::as_const(accounts))
        account->UpdateAccount();
}

void NyMasterUser::setWallpaper(const QString& path)
{
    wallpaper = path;
}
