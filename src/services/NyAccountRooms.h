#pragma once

#include "core/NyTypes.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVector>

class NyChat;
class NyChatContact;
class NyContactUser;
class NyConversation;
class NyServiceInterpreter;

// The rooms of one account: its saved rooms, its conference servers, the
// conversations and rooms open through it (as their controllers report
// them), and the rooms to join again after a lost connection with the
// passwords the user typed for them. Room names are compared without regard
// to case.
class NyAccountRooms
{
public:
    explicit NyAccountRooms(NyServiceInterpreter& account);

    // Open conversations and rooms, in order of opening; one deleted
    // unreported drops out.
    void addOpenConversation(NyConversation* conversation);
    void removeOpenConversation(NyConversation* conversation);
    void addOpenRoom(NyChat* room);
    void removeOpenRoom(NyChat* room);
    QVector<NyConversation*> getOpenConversations() const;
    QVector<NyChat*> getOpenRooms() const;
    NyConversation* findOpenConversation(const QString& name) const;
    NyChat* findOpenRoom(const QString& name) const;
    // The member of one of the open rooms with that full login.
    NyContactUser* findMember(const QString& login) const;

    // Saved rooms, registered with the contact registry while the account
    // is connected.
    NyChatContact* addChat(const QString& name, bool deletable);
    void removeChat(NyChatContact* chat);
    NyChatContact* findChat(const QString& name) const;
    const QVector<NyChatContact*>& getChats() const { return chats; }
    void registerChats();
    void unregisterChats();

    // Conference servers: those found on the account's own server first,
    // then the others; the user's are kept in the account file.
    void addChatServer(const QString& server);
    void addUserChatServer(const QString& server);
    void restoreUserChatServer(const QString& server);
    void removeChatServer(const QString& server);
    void addFoundChatServer(const QString& server);
    const QVector<QString>& getChatServers() const { return chatServers; }
    const QVector<QString>& getUserChatServers() const { return userChatServers; }

    // The password the user typed for a room, kept in memory only.
    void rememberPassword(const QString& room, const QString& password);
    // The room is left: neither joined again nor its password kept.
    void forgetRoom(const QString& room);
    // The connection went: the open rooms stay, emptied of their members,
    // to be joined again; the library's rooms of the old connection close.
    void keepRoomsForRejoin();
    void rejoinRooms();
    bool isWaitingRejoin(const QString& room) const;
    // The room kept open while the connection was away, now joined again;
    // null when the room was not waiting.
    NyChat* takeRejoinedRoom(const QString& room);

    // The library's events in the account's rooms. A room joined again after
    // a lost connection keeps its page and its messages; the library closing
    // the room of a lost connection leaves it open until then.
    void roomOpened(const QString& room);
    void roomClosed(const QString& room);
    // sent: the time the server gave a message it kept, invalid for one
    // that comes as it is written.
    void roomMessage(const QString& room, const QString& sender, QString message, convMessageType type,
                     const QDateTime& sent = QDateTime());
    // The member as the room now lists it; null when the room is not open.
    NyContactUser* memberUpdated(const QString& room, const QString& nick, const QString& alias);
    void memberRemoved(const QString& room, const QString& nick);
    void topicChanged(const QString& room, const QString& topic);
    // The server would not let the account in again into a room kept open
    // over a lost connection: the room says why, and waits for the next
    // connection. False when the room is not one kept so; the password
    // typed for a room that is not open is forgotten.
    bool joinRefused(const QString& room, const QString& reason);

private:
    NyServiceInterpreter& account;
    QVector<QPointer<NyConversation>> openConversations;
    QVector<QPointer<NyChat>> openRooms;
    QVector<NyChatContact*> chats;
    QVector<QString> chatServers;
    // Of chatServers: those the user added (kept in the account file), and
    // how many at its head the library found on the account's server.
    QVector<QString> userChatServers;
    int foundChatServers = 0;
    // The rooms open when the connection was lost, by lower-case name,
    // until they are joined again or closed.
    QSet<QString> roomsToRejoin;
    // The password the user typed for each room joined in this run, by
    // lower-case name: kept in memory only, to join the room again.
    QHash<QString, QString> roomPasswords;
};
