#pragma once

#include <QString>
#include <QVector>

#include <conversation.h>

struct NyPurpleChatUser;

// The bridge's record of one libpurple conversation, from the library's
// create callback to its destroy callback.
struct NyPurpleConversation
{
    PurpleConversation* conversation = nullptr;
    // The partner's typing state last reported (one-to-one conversations).
    bool typing = false;
    // The conversation's libpurple name, decoded as UTF-8.
    QString name;
    // The members of a chat room, owned by the record.
    QVector<NyPurpleChatUser*> members;
};
