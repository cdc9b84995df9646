#include "model/NyMasterUser.h"

#include "services/NyServiceInterpreter.h"

NyMasterUser::NyMasterUser(QObject* parent)
    : theme(QStringLiteral("Default apple"))
{
    setParent(parent);
}

void NyMasterUser::setWallpaper(const QString& path)
{
    wallpaper = path;
}

Status NyMasterUser::getStatus() const
{
    return isConnected() ? status : Offline;
}

bool NyMasterUser::isConnected() const
{
    for (NyServiceInterpreter* account : accounts)
        if (account->isConnected())
            return true;
    return false;
}
