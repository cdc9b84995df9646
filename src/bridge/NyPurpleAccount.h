#pragma once

#include <QObject>
#include <QString>

typedef struct _PurpleAccount PurpleAccount;

// The library thread's record of one account id: its libpurple account and
// what the bridge remembers about it between requests.
class NyPurpleAccount : public QObject
{
    Q_OBJECT
public:
    NyPurpleAccount(uint id, PurpleAccount* account, const QString& password);
    ~NyPurpleAccount() override;

    // Null when the account's protocol has no plug-in here: the id is known,
    // but nothing was made in libpurple.
    PurpleAccount* account = nullptr;
    uint id = 0;
    // Kept only in memory, handed to libpurple before each connection.
    QString password;
    QString pendingPicture;
    QString appliedPicture;
};
