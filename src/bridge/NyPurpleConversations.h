#pragma once

#include <QString>
#include <QVector>

#include <account.h>
#include <connection.h>
#include <conversation.h>

class NyPurpleApi;

// The library object's conversations and rooms: the requests that open,
// write to, join, invite to and close them, the conversation table's
// callbacks and signal handlers that report them with their messages,
// members and subjects, and the partner's typing read on the tick.
class NyPurpleConversations
{
public:
    explicit NyPurpleConversations(NyPurpleApi& api);

    void open(uint id, const QString& name);
    void write(uint id, const QString& name, const QString& message);
    void openChat(uint id, const QString& room, const QString& password);
    void invite(uint id, const QString& room, const QVector<QString>& users);
    // The user's answer to an invitation to a room: join or decline.
    void confirmChat(uint id, const QString& room, bool accept);
    void close(uint id, const QString& name);
    // Every conversation's periodic step: the members' details cycle and
    // the partner's typing state.
    void tick();

    // The room named in an invitation, kept until its question comes.
    static int ChatInvited(PurpleAccount* account, const char* inviter, const char* chat, const char* message,
                           GHashTable* components);
    // A room's subject was set or changed, by anybody in it or on joining.
    static void ChatTopicChanged(PurpleConversation* conversation, const char* who, const char* topic);
    // The server would not let the account into a room: the library names
    // the room here, then gives the server's reason in an error notice of
    // the same call (noteJoinError). A refusal whose notice does not come
    // is told without a reason on the thread's next pass.
    static void ChatJoinFailed(PurpleConnection* gc, GHashTable* components);
    // True when the notice is the one that follows a refused join; it is
    // then told with the refusal.
    bool noteJoinError(const char* title, const char* reason);
    void flushJoinFailures();
    // Conversation table.
    static void conversationConvNew(PurpleConversation* conversation);
    static void conversationConvDestroy(PurpleConversation* conversation);
    static void writeConversation(PurpleConversation* conversation, const char* who, const char* alias,
                                  const char* message, PurpleMessageFlags flags, time_t mtime);
    static void conversationChatAddUsers(PurpleConversation* conversation, GList* buddies, gboolean newArrivals);
    static void conversationRenameUser(PurpleConversation* conversation, const char* oldName, const char* newName,
                                       const char* newAlias);
    static void conversationChatRemoveUsers(PurpleConversation* conversation, GList* users);

private:
    // The line the library writes after joining a room without a subject:
    // the words that would introduce one, and none.
    static bool isBareTopicLine(PurpleConversation* conversation, const char* message);
    struct JoinFailure
    {
        uint id;
        QString room;
    };

    NyPurpleApi& api;
    // Refused joins whose notice has not come yet.
    QVector<JoinFailure> joinFailures;
};
