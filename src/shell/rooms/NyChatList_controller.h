#pragma once

#include "core/NySingleton.h"

#include <QObject>
#include <QVector>

class NyChatRoom_data;

// Every room record of every server list of the room browser, so that the
// browser's title can count the rooms shown and their users over all servers
// and accounts at once. Records enter when made and leave when destroyed; the
// registry owns none of them and caches nothing.
class NyChatList_controller : public QObject, public NySingleton<NyChatList_controller>
{
    Q_OBJECT
public:
    ~NyChatList_controller() override;

    void Creating();

    // A record already held is not added twice and not announced again.
    void registerRoom(NyChatRoom_data& room);
    // A record not held is ignored.
    void unregisterRoom(NyChatRoom_data& room);

    // Rooms not hidden by their list's filter, and the sum of their users.
    // A server may claim any number for a room: one room adds at most
    // roomParticipantsLimit, and the sum stops at the largest uint.
    uint visibleRoomCount() const;
    uint totalParticipants() const;
    // Rooms not hidden whose server gave their number of users: the sum
    // above says nothing of the others.
    uint countedRoomCount() const;

    static constexpr uint roomParticipantsLimit = 100000;

    const QVector<NyChatRoom_data*>& getEntries() const { return entries; }

Q_SIGNALS:
    void roomRegistered(NyChatRoom_data& room);
    void roomUnregistered(NyChatRoom_data& room);

private:
    QVector<NyChatRoom_data*> entries;
};
