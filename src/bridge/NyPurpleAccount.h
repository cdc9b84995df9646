#pragma once

#include "bridge/NyPurpleBuddyReport.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVector>

#include <account.h>

class NyPurpleAuthRequest;
typedef struct _PurpleRoomlist PurpleRoomlist;

// The library thread's record of one account id: its libpurple account and
// what the bridge remembers about it between requests.
class NyPurpleAccount : public QObject
{
    Q_OBJECT
public:
    NyPurpleAccount(uint id, PurpleAccount* account, const QString& password);
    ~NyPurpleAccount() override;

    // Requests of other users to add the account, matched by login without
    // regard to case.
    NyPurpleAuthRequest* findAuthRequest(const QString& login) const;
    // Keeps the first request of a user: a repeated one adds nothing and
    // gives false.
    bool addAuthRequest(const QString& remoteUser, void* userData, const QString& alias,
                        PurpleAccountRequestAuthorizationCb authorizeCb, PurpleAccountRequestAuthorizationCb denyCb);
    void removeAuthRequest(const QString& login);
    // The library frees what the answers point to when the connection ends.
    void clearAuthRequests();
    int authRequestCount() const;

    // Rooms this account asked to join, until the room is entered or left or
    // the connection ends: a room's creation question is answered only while
    // one is being joined. Room names are matched without regard to case.
    void markJoining(const QString& room);
    void stopJoining(const QString& room);
    void clearJoining();
    bool isJoining(const QString& room) const;
    bool isJoiningAny() const;

    // Null when the account's protocol has no plug-in here: the id is known,
    // but nothing was made in libpurple.
    PurpleAccount* account = nullptr;
    uint id = 0;
    // Kept only in memory, handed to libpurple before each connection.
    QString password;
    QString pendingPicture;
    QString appliedPicture;
    // The nick last put into the account's vCard in this run.
    QString appliedNick;

    // The last report sent of each buddy, by its login, for as long as the
    // GUI thread keeps what it was told: the library goes over the whole
    // list again several times around a log-in with nothing new to say.
    QHash<QString, NyPurpleBuddyReport> buddyReports;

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
    // Set when the server being listed answered with an error.
    bool roomListFailed = false;

private:
    // The requests in the order they came, and by lower-cased login:
    // thousands may wait after a log-in.
    QVector<NyPurpleAuthRequest*> authRequests;
    QHash<QString, NyPurpleAuthRequest*> authIndex;
    // Lower-cased room names.
    QVector<QString> joiningRooms;
};
