#pragma once

#include "model/NyUser.h"

#include <QString>

// An identity of a profile: the part the look reads, its theme name and its
// wallpaper (the bubble colour is the user's).
class NyMasterUser : public NyUser
{
    Q_OBJECT
public:
    explicit NyMasterUser(QObject* parent = nullptr);

    // Stores the path; the file is written when the identity is saved.
    void setWallpaper(const QString& path);

    QString theme;
    QString wallpaper;
};
