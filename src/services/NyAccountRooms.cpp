/*
 * Holds the room state of one account. Open conversations and rooms are kept as QPointer lists, so
 * one deleted without being reported drops out of the getters, and every lookup scans them by name
 * without regard to case. Saved rooms are parented to the account and registered with the contact
 * controller while it is connected. Conference servers sit in one list whose head holds the found
 * ones, counted by foundChatServers, and the user's servers are also listed apart and saved. After
 * a lost connection, keepRoomsForRejoin marks the open rooms by lower-case name, rejoinRooms asks
 * the manager to open them again, and roomOpened and roomClosed use that mark to tell a rejoin
 * from a fresh join or a leave.
 */
#include "services/NyAccountRooms.h"

#include "core/NyHtmlParser.h"
#include "core/NyRemoteText.h"
#include "model/NyChat.h"
#include "model/NyChatContact.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyConversation.h"
#include "services/NyAccountNotices.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"
#include "services/NyServiceManager.h"

NyAccountRooms::NyAccountRooms(NyServiceInterpreter& owner)
    : account(owner)
{
}

// --- Open conversations and rooms ------------------------------------------------

void NyAccountRooms::addOpenConversation(NyConversation* conversation)
{
    // A null pointer or one listed already is ignored, so each conversation appears once.
    if (conversation && !openConversations.contains(conversation))
        openConversations.append(conversation);
}

void NyAccountRooms::removeOpenConversation(NyConversation* conversation)
{
    openConversations.removeAll(conversation);
}

void NyAccountRooms::addOpenRoom(NyChat* room)
{
    if (room && !openRooms.contains(room))
        openRooms.append(room);
}

void NyAccountRooms::removeOpenRoom(NyChat* room)
{
    openRooms.removeAll(room);
}

QVector<NyConversation*> NyAccountRooms::getOpenConversations() const
{
    QVector<NyConversation*> list;
    // A QPointer turns null when its object is deleted, and such entries are skipped here rather
    // than erased from the list.
    for (const QPointer<NyConversation>& conversation : openConversations)
        if (conversation)
            list.append(conversation.data());
    return list;
}

QVector<NyChat*> NyAccountRooms::getOpenRooms() const
{
    QVector<NyChat*> list;
    for (const QPointer<NyChat>& room : openRooms)
        if (room)
            list.append(room.data());
    return list;
}

NyConversation* NyAccountRooms::findOpenConversation(const QString& name) const
{
    // The first match in order of opening wins, compared without regard to case.
    for (NyConversation* conversation : getOpenConversations())
        if (conversation->getName().compare(name, Qt::CaseInsensitive) == 0)
            return conversation;
    return nullptr;
}

NyChat* NyAccountRooms::findOpenRoom(const QString& name) const
{
    for (NyChat* room : getOpenRooms())
        if (room->getName().compare(name, Qt::CaseInsensitive) == 0)
            return room;
    return nullptr;
}

NyContactUser* NyAccountRooms::findMember(const QString& login) const
{
    for (NyChat* room : getOpenRooms())
        if (NyContactUser* member = room->getUser(login))
            return member;
    return nullptr;
}

// --- Saved rooms --------------------------------------------------------------------

NyChatContact* NyAccountRooms::addChat(const QString& name, bool deletable)
{
    // A name saved already, in any case, gives null and adds nothing.
    if (findChat(name))
        return nullptr;
    auto* chat = new NyChatContact(&account, name, deletable);
    // The account owns the chat as its Qt parent, so the chat is deleted with the account if it is
    // never removed.
    chat->setParent(&account);
    chats.append(chat);
    Q_EMIT account.serviceChatAdded(*chat);
    // While disconnected the chat is only listed; its registration then waits for registerChats.
    if (account.isConnected())
        NyContactController::instance()->registerChatContact(chat);
    return chat;
}

void NyAccountRooms::removeChat(NyChatContact* chat)
{
    // A chat not in the list emits nothing and is not deleted.
    if (!chat || !chats.removeOne(chat))
        return;
    Q_EMIT account.serviceChatRemoved(*chat);
    if (NyContactController::exists())
        NyContactController::instance()->unregisterChatContact(chat);
    // deleteLater defers the deletion to the event loop, so the reference handed to
    // serviceChatRemoved stays valid while its receivers run.
    chat->deleteLater();
}

NyChatContact* NyAccountRooms::findChat(const QString& name) const
{
    for (NyChatContact* chat : chats)
        if (chat->getName().compare(name, Qt::CaseInsensitive) == 0)
            return chat;
    return nullptr;
}

void NyAccountRooms::registerChats()
{
    for (NyChatContact* chat : std::as_const(chats))
        NyContactController::instance()->registerChatContact(chat);
}

void NyAccountRooms::unregisterChats()
{
    // At shut-down the registry may be gone before the last accounts.
    if (!NyContactController::exists())
        return;
    for (NyChatContact* chat : std::as_const(chats))
        NyContactController::instance()->unregisterChatContact(chat);
}

// --- Conference servers -------------------------------------------------------------

void NyAccountRooms::addChatServer(const QString& server)
{
    if (chatServers.contains(server))
        return;
    chatServers.append(server);
    Q_EMIT account.serviceChatServer_added(server);
}

void NyAccountRooms::addUserChatServer(const QString& server)
{
    if (server.isEmpty() || userChatServers.contains(server))
        return;
    // Unlike restoreUserChatServer, this saves the account file, but only once the account is
    // created.
    restoreUserChatServer(server);
    if (account.isCreated())
        account.Save();
}

void NyAccountRooms::restoreUserChatServer(const QString& server)
{
    if (server.isEmpty() || userChatServers.contains(server))
        return;
    userChatServers.append(server);
    // addChatServer skips a server listed already, for example one found on the account's server,
    // while it still counts as the user's.
    addChatServer(server);
}

void NyAccountRooms::removeChatServer(const QString& server)
{
    const qsizetype at = chatServers.indexOf(server);
    if (at < 0)
        return;
    chatServers.removeAt(at);
    // Keeps the found block counted at the head: with foundChatServers 2 and [a, b, c], removing a
    // at 0 leaves [b, c] and a count of 1.
    if (at < foundChatServers)
        --foundChatServers;
    // Only the user's servers are in the file, so only their removal saves it.
    if (userChatServers.removeOne(server) && account.isCreated())
        account.Save();
    Q_EMIT account.serviceChatServer_removed(server);
}

void NyAccountRooms::addFoundChatServer(const QString& server)
{
    if (server.isEmpty())
        return;
    const qsizetype at = chatServers.indexOf(server);
    // A server already inside the found block stays where it is.
    if (at >= 0 && at < foundChatServers)
        return;
    // A server listed already, from the setting or by the user, moves up.
    if (at >= 0) {
        chatServers.removeAt(at);
        Q_EMIT account.serviceChatServer_removed(server);
    }
    // Appends to the end of the found block: with a count of 1 and [a, x, y], finding y removes it
    // at 2 and inserts it at 1, giving [a, y, x] and a count of 2.
    chatServers.insert(foundChatServers++, server);
    Q_EMIT account.serviceChatServer_added(server);
}

// --- Rooms across connections -------------------------------------------------------

void NyAccountRooms::rememberPassword(const QString& room, const QString& password)
{
    // An empty password is not stored, and any earlier one stays.
    if (!password.isEmpty())
        roomPasswords.insert(room.toLower(), password);
}

void NyAccountRooms::forgetRoom(const QString& room)
{
    roomsToRejoin.remove(room.toLower());
    roomPasswords.remove(room.toLower());
}

void NyAccountRooms::keepRoomsForRejoin()
{
    NyServiceManager* manager = account.getManager();
    for (NyChat* chat : getOpenRooms()) {
        roomsToRejoin.insert(chat->getName().toLower());
        // A member's login is the room name, one character, then the nick; mid cuts that prefix so
        // removeUser gets the nick, as memberRemoved gives it.
        const qsizetype nickStart = chat->getName().size() + 1;
        const QVector<NyContactUser*> members = chat->getUsers();
        for (NyContactUser* member : members)
            chat->removeUser(member->getLogin().mid(nickStart));
        // The room was marked before this close, so roomClosed sees it waiting and leaves the room
        // open.
        if (manager)
            manager->ConversationClose(account.getAccountId(), chat->getName());
    }
}

void NyAccountRooms::rejoinRooms()
{
    NyServiceManager* manager = account.getManager();
    if (!manager)
        return;
    for (NyChat* chat : getOpenRooms()) {
        const QString key = chat->getName().toLower();
        if (roomsToRejoin.contains(key))
            manager->ChatOpen(account.getAccountId(), chat->getName(), roomPasswords.value(key));
    }
}

bool NyAccountRooms::isWaitingRejoin(const QString& room) const
{
    return roomsToRejoin.contains(room.toLower());
}

NyChat* NyAccountRooms::takeRejoinedRoom(const QString& room)
{
    // remove reports whether the room was waiting, and clears the mark, so a later close of the
    // room is handled as a normal leave.
    return roomsToRejoin.remove(room.toLower()) ? findOpenRoom(room) : nullptr;
}

// --- The library's events in the rooms ----------------------------------------------

void NyAccountRooms::roomOpened(const QString& room)
{
    // A waiting room keeps its page; any other room is announced as newly joined to the
    // controller.
    if (NyChat* kept = takeRejoinedRoom(room)) {
        // The server sends the room's recent history again: what the room
        // shows already is not shown twice.
        kept->historyReplayStarts();
        kept->addMessage(QString(), NyServiceInterpreter::tr("Connected again.").toHtmlEscaped(),
                         CONV_MESSAGE_SYSTEM);
    } else {
        Q_EMIT NyServiceController::instance()->roomJoined(account, room);
    }
    Q_EMIT account.serviceChat_opened(room);
}

void NyAccountRooms::roomClosed(const QString& room)
{
    // A room waiting to rejoin, one not open, or a shut-down controller emits nothing.
    if (isWaitingRejoin(room) || !findOpenRoom(room) || !NyServiceController::exists())
        return;
    Q_EMIT NyServiceController::instance()->roomLeft(account, room);
    Q_EMIT account.serviceChat_closed(room);
}

void NyAccountRooms::roomMessage(const QString& room, const QString& sender, QString message, convMessageType type,
                                 const QDateTime& sent)
{
    // The library's own lines in a room quote at most a nick and the room's
    // subject, which anybody in the room may set.
    if (type == CONV_MESSAGE_SYSTEM)
        message = NyHtmlParser::shorten(message, NyRemoteText::nameLength + NyRemoteText::statusLength);
    if (NyChat* chat = findOpenRoom(room))
        chat->addMessage(sender, message, type, sent);
}

NyContactUser* NyAccountRooms::memberUpdated(const QString& room, const QString& nick, const QString& alias)
{
    NyChat* chat = findOpenRoom(room);
    // The alias is cut to the name length before the room lists the member.
    return chat ? chat->AddUser(nick, NyRemoteText::cut(alias, NyRemoteText::nameLength)) : nullptr;
}

void NyAccountRooms::memberRemoved(const QString& room, const QString& nick)
{
    if (NyChat* chat = findOpenRoom(room))
        chat->removeUser(nick);
}

bool NyAccountRooms::joinRefused(const QString& room, const QString& reason)
{
    NyChat* chat = findOpenRoom(room);
    if (!chat) {
        // The password and any rejoin mark of a room not open are dropped, and the caller handles
        // the refusal.
        forgetRoom(room);
        return false;
    }
    // An open room that was not waiting gives false; a waiting one keeps its mark, so rejoinRooms
    // tries it again at the next connection.
    if (!isWaitingRejoin(room))
        return false;
    // The refusal text is escaped because the room shows messages as HTML.
    chat->addMessage(QString(), NyAccountNotices::refusal(room, reason).toHtmlEscaped(), CONV_MESSAGE_SYSTEM);
    return true;
}

void NyAccountRooms::topicChanged(const QString& room, const QString& topic)
{
    if (NyChat* chat = findOpenRoom(room))
        chat->setTopic(topic);
}
