#pragma once

#include "model/NyUser.h"

#include <QString>
#include <QVector>

class NyGlobalUser;
class NyServiceInterpreter;

// An identity of a profile: the face shown on the networks, its accounts,
// its default status, its theme and its wallpaper. Everybody else sees it
// Offline while none of its accounts is connected.
class NyMasterUser : public NyUser
{
    Q_OBJECT
public:
    explicit NyMasterUser(QObject* parent = nullptr);

    // The stored status while an account is connected, Offline otherwise.
    Status getStatus() const override;
    bool isConnected() const;
    void setDefaultStatus(Status status);
    // Sends the identity's presence through every connected account.
    void UpdateAllAccount();

    // Stores the path; the file is written when the identity is saved.
    void setWallpaper(const QString& path);

    // Listed, in order; not owned unless they are QObject children.
    QVector<NyServiceInterpreter*> accounts;
    // The profile the identity belongs to.
    NyGlobalUser* globalUser = nullptr;
    Status defaultStatus = Online;
    QString theme;
    QString wallpaper;

Q_SIGNALS:
    void masterUser_defautStatusUpdate(Status status);
};
