#pragma once

#include <QHash>
#include <QString>
#include <QVector>

#include <conversation.h>

struct NyPurpleConversation;

struct NyPurpleChatUser;

// One chat-member details request of the api's queue.
struct NyPurpleInfoRequest
{
    NyPurpleChatUser* user = nullptr;
    // The room's libpurple name and the member's name in it.
    QString room;
    QString userName;
    PurpleAccount* account = nullptr;
    // Whether the request waits in the api's queue.
    bool queued = false;
};

// One member of a chat room as the library reports it.
struct NyPurpleChatUser
{
    QString name;
    NyPurpleConversation* room = nullptr;
    NyPurpleInfoRequest request;
    // Ticks counted towards the next details request.
    int ticks = 0;
    // The small copy of the member's picture, the size of the picture it
    // was made from, and the member's key among the copies' owners (given
    // the first time a picture comes).
    QString photoPath;
    qsizetype photoSize = 0;
    QString photoOwner;
    bool ignored = false;
    int status = 0;
    QString statusText;
    QString realName;
};

// The bridge's record of one libpurple conversation, from the library's
// create callback to its destroy callback.
struct NyPurpleConversation
{
    PurpleConversation* conversation = nullptr;
    // The partner's typing state last reported (one-to-one conversations).
    bool typing = false;
    // A room's subject was just set: the library's next line in the room,
    // in the same call, is the one that tells it.
    bool topicLine = false;
    // The conversation's libpurple name, decoded as UTF-8.
    QString name;
    // The members of a chat room, owned by the record, in the order they
    // came, and the same members by their exact name in the room.
    QVector<NyPurpleChatUser*> members;
    QHash<QString, NyPurpleChatUser*> membersByName;
};
