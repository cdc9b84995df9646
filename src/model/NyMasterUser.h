#pragma once

#include "model/NyUser.h"

#include <QString>
#include <QVector>

class NyServiceInterpreter;

// An identity of a profile: its theme name and wallpaper (the bubble colour
// is the user's), and the accounts it lists with the status they give it.
class NyMasterUser : public NyUser
{
    Q_OBJECT
public:
    explicit NyMasterUser(QObject* parent = nullptr);

    // The stored status while one of the accounts is connected, else Offline.
    Status getStatus() const override;
    // True when at least one account is connected.
    bool isConnected() const;

    // Stores the path; the file is written when the identity is saved.
    void setWallpaper(const QString& path);

    QString theme;
    QString wallpaper;
    QVector<NyServiceInterpreter*> accounts;
    // The status the identity takes each time one of its accounts connects.
    Status defaultStatus = Online;
};
