#pragma once

#include <QObject>
#include <QString>
#include <QVector>

typedef struct _PurpleAccount PurpleAccount;
typedef struct _PurpleRoomlist PurpleRoomlist;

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

    // Room lists: conference servers waiting to be listed, the head being
    // listed (or just listed); the server named to libpurple for the running
    // list; that list, null when none runs; ticks left before a silent list
    // is cancelled.
    QVector<QString> pendingServers;
    QString currentServer;
    PurpleRoomlist* roomList = nullptr;
    int countdown = 0;
    // Set when a list ends while libpurple is still handing it over.
    bool roomListEnded = false;
};
