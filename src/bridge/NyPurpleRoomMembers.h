#pragma once

#include "core/NyTypes.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <memory>

#include <connection.h>
#include <notify.h>

class NyPictureShrinker;
class NyPurpleApi;
struct NyPurpleChatUser;
struct NyPurpleConversation;
struct NyPurpleInfoRequest;

// The library object's room members and their details: the members of each
// room record, the queue of details requests that the tick serves one at a
// time, and the details that come back (status, message, picture). A
// member's picture is never decoded in the library thread: its bytes go to
// a worker (NyPictureShrinker) that keeps a 96 by 96 copy in a folder of
// limited size, and the member is reported again once the copy is there.
class NyPurpleRoomMembers
{
public:
    // The side of a member's copy, the folder's cap and the copies one room keeps.
    static constexpr int photoSide = 96;
    static constexpr qint64 photoFolderCap = 16 * 1024 * 1024;
    static constexpr int photosPerRoom = 200;

    explicit NyPurpleRoomMembers(NyPurpleApi& api);
    ~NyPurpleRoomMembers();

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
    // Hands the picture of the details text to the worker, when it is not
    // the one the member already has.
    void notify_getPhotoPath(NyPurpleChatUser* user, const QString& text);
    // The worker of members' pictures, made when first needed.
    NyPictureShrinker& photos();
    // The notify table's member details.
    void notifyUserInfo(PurpleConnection* gc, const char* who, PurpleNotifyUserInfo* userInfo);

private:
    // Reports the member to the GUI with its details as they are now.
    void emitMember(NyPurpleChatUser* user);
    void onPhotoShrunk(const QString& owner, const QString& copy);
    void onPhotoDropped(const QString& owner);

    NyPurpleApi& api;
    QVector<NyPurpleInfoRequest*> infoRequests;
    std::unique_ptr<NyPictureShrinker> shrinker;
    // The members whose pictures the worker has had, by their key there.
    QHash<QString, NyPurpleChatUser*> photoOwners;
    quint64 photoOwnerCount = 0;
};
