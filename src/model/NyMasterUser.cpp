#include "model/NyMasterUser.h"

NyMasterUser::NyMasterUser(QObject* parent)
    : theme(QStringLiteral("Default apple"))
{
    setParent(parent);
}

void NyMasterUser::setWallpaper(const QString& path)
{
    wallpaper = path;
}
