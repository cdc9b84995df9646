#include "model/NyMasterUser.h"

NyMasterUser::NyMasterUser(QObject* parent)
    : QObject(parent)
    , color(Qt::white)
    , theme(QStringLiteral("Default apple"))
{
}

void NyMasterUser::setWallpaper(const QString& path)
{
    wallpaper = path;
}
