#pragma once

#include "core/NyTypes.h"

#include <QString>
#include <QVector>

#include <connection.h>
#include <notify.h>

class NyPurpleApi;
struct NyPurpleChatUser;
struct NyPurpleConversation;
struct NyPurpleInfoRequest;

// The library object's room members and their details: the members of each
// room record, the queue of details requests that the tick serves one at a
// time, and the details that come back (status, message, picture).
class NyPurpleRoomMembers
{
public:
    explicit NyPurpleRoomMembers(NyPurpleApi& api);

    NyPurpleChatUser* addChatUser(NyPurpleConversation* record, const QString& name, bool ignored);
    void removeChatUser(NyPurpleConversation* record, const QString& name);
    void renameChatUser(NyPurpleConversation* record, const QString& oldName, const QString& newName);
    void deleteChatUser(NyPurpleChatUser* user);
    // Deletes every member of a room record that is going, with its pictures
    // and its place in the queue.
    void dropRoom(NyPurpleConversation* record);
    static NyPurpleChatUser* findUser(NyPurpleConversation* record, const QString& name);
    NyPurpleChatUser* findChatUser(const QString& who, PurpleConnection* gc) const;
    void tickChatUser(NyPurpleChatUser* user);
    void queueInfoRequest(NyPurpleInfoRequest* request);
    // Sends the first request of the queue whose room is still there.
    void updateChatUserInfo();
    const QVector<NyPurpleInfoRequest*>& getInfoRequests() const { return infoRequests; }
    static Status notify_getStatus(const QString& text);
    static QString notify_getStatusString(const QString& text);
    void notify_getPhotoPath(NyPurpleChatUser* user, const QString& text);
    // The notify table's member details.
    void notifyUserInfo(PurpleConnection* gc, const char* who, PurpleNotifyUserInfo* userInfo);

private:
    NyPurpleApi& api;
    QVector<NyPurpleInfoRequest*> infoRequests;
};
