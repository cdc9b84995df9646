#pragma once

#include "model/NyUser.h"

#include <QString>
#include <QVector>

class NyServiceInterpreter;

// An identity of a profile: its theme name, its wallpaper (the bubble colour
// is the user's) and the accounts it lists.
class NyMasterUser : public NyUser
{
    Q_OBJECT
public:
    explicit NyMasterUser(QObject* parent = nullptr);

    // Stores the path; the file is written when the identity is saved.
    void setWallpaper(const QString& path);

    QString theme;
    QString wallpaper;
    // In the order the identity shows them; not owned.
    QVector<NyServiceInterpreter*> accounts;
};
