/*
 * Keeps the registry of joined rooms as NyChat objects it creates and owns, fed by the account
 * registry's roomJoined, roomLeft and serviceClosing signals. addChat creates and announces a
 * room. deleteChat, onAccountClosing and closeAllChats all end in releaseChat, which unlists the
 * room, tells listeners and deletes it later. A room closed elsewhere is dropped through
 * onChatClosed. The static helpers compute where an entry goes in sorted lists of rooms.
 */
#include "shell/rooms/NyChatController.h"

#include "core/NyLog.h"
#include "model/NyChat.h"
#include "model/NyChatContact.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"
#include "shell/rooms/NyChatList_widget.h"
#include "shell/rooms/NyChatRoom_data.h"

NyChatController::NyChatController()
{
    followAccounts();
}

void NyChatController::followAccounts()
{
    NyServiceController* registry = NyServiceController::instance();
    // UniqueConnection lets both the constructor and Creating call this without a slot running
    // twice per signal.
    connect(registry, &NyServiceController::roomJoined, this, &NyChatController::onAccountRoomJoined,
            Qt::UniqueConnection);
    connect(registry, &NyServiceController::roomLeft, this, &NyChatController::onAccountRoomLeft,
            Qt::UniqueConnection);
    connect(registry, &NyServiceController::serviceClosing, this, &NyChatController::onAccountClosing,
            Qt::UniqueConnection);
}

void NyChatController::onAccountRoomJoined(NyServiceInterpreter& account, QString name)
{
    addChat(&account, name);
}

void NyChatController::onAccountRoomLeft(NyServiceInterpreter& account, QString name)
{
    deleteChat(&account, name);
}

void NyChatController::onAccountClosing(NyServiceInterpreter& account)
{
    // getAccountChats returns its own list, so deleteChat shrinking chats does not disturb this
    // loop.
    for (NyChat* chat : getAccountChats(&account))
        deleteChat(&account, chat->getName());
}

NyChatController::~NyChatController()
{
    // The list is emptied and each room cut from this registry before it is deleted, so no signal
    // of a dying room reaches onChatClosed.
    const QVector<NyChat*> open = chats;
    chats.clear();
    for (NyChat* chat : open) {
        chat->disconnect(this);
        delete chat;
    }
}

NyChat* NyChatController::findChat(NyServiceInterpreter* account, const QString& name) const
{
    for (NyChat* chat : chats)
        if (chat->getAccount() == account && chat->getName().compare(name, Qt::CaseInsensitive) == 0)
            return chat;
    return nullptr;
}

NyChat* NyChatController::addChat(NyServiceInterpreter* account, const QString& name)
{
    NyLog::instance()->trace("NyChatController - addChat\n");
    auto* chat = new NyChat(account, name);
    chats.append(chat);
    if (account)
        account->addOpenRoom(chat);
    Q_EMIT chatAdded(*chat);
    connect(chat, &NyChat::chatClosed, this, &NyChatController::onChatClosed);
    return chat;
}

bool NyChatController::deleteChat(NyServiceInterpreter* account, const QString& name)
{
    NyChat* chat = findChat(account, name);
    // An unknown name returns false and emits nothing.
    if (!chat)
        return false;
    NyLog::instance()->trace("NyChatController - deleteChat\n");
    releaseChat(chat);
    return true;
}

// The room leaves the list before anyone hears of it, and stays readable
// until the receivers of chatDeleted have run and released their views.
void NyChatController::releaseChat(NyChat* chat)
{
    chats.removeOne(chat);
    if (NyServiceInterpreter* account = chat->getAccount())
        account->removeOpenRoom(chat);
    Q_EMIT chatDeleted(*chat);
    // Cut from the registry before deletion, so nothing the room emits afterwards reaches
    // onChatClosed.
    chat->disconnect(this);
    chat->deleteLater();
}

void NyChatController::SelectChat(NyServiceInterpreter* account, const QString& name)
{
    NyLog::instance()->trace("NyChatController - SelectChat\n");
    if (NyChat* chat = findChat(account, name))
        Q_EMIT chatSelected(*chat);
}

void NyChatController::closeAllChats()
{
    NyLog::instance()->trace("NyChatController - closeAllChats\n");
    while (!chats.isEmpty()) {
        // Always the first room: an account that closes it at once removes it through roomLeft,
        // shrinking the list.
        NyChat* chat = chats.first();
        if (NyServiceInterpreter* account = chat->getAccount())
            account->CloseChat(chat->getName());
        // An account closes its room at once; one that did not (or a room
        // without an account) must not keep the loop turning for ever.
        if (!chats.isEmpty() && chats.first() == chat)
            releaseChat(chat);
    }
}

void NyChatController::removeChatContact(const QString& name, NyServiceInterpreter* account)
{
    NyLog::instance()->trace("NyChatController - removeChatContact\n");
    if (!account)
        return;
    // Only the account's saved room goes; an open NyChat of that name is untouched.
    if (NyChatContact* saved = account->findChat(name))
        account->removeChat(saved);
}

QVector<NyChat*> NyChatController::getAccountChats(NyServiceInterpreter* account) const
{
    QVector<NyChat*> list;
    for (NyChat* chat : chats)
        if (chat->getAccount() == account)
            list.append(chat);
    return list;
}

void NyChatController::onChatClosed(NyChat& chat)
{
    NyLog::instance()->trace("NyChatController - onChatClosed\n");
    // A room destroyed by anyone but this registry leaves no dangling entry;
    // its account's record of it lapses with it.
    chats.removeOne(&chat);
}

void NyChatController::Creating()
{
    NyLog::instance()->trace("NyChatController - Creating\n");
    followAccounts();
}

int NyChatController::getChatPos(const QVector<NyChatContact*>& list, const QString& name)
{
    const QString key = name.toLower();
    for (int i = 0; i < list.size(); ++i) {
        // Example: for the list "alpha", "beta" and the name "Bar", the key is "bar". Against
        // "alpha", 'b' > 'a', so the loop goes on. Against "beta", 'a' < 'e' at k = 1, so the name
        // goes at 1.
        const QString other = list.at(i)->getName().toLower();
        const qsizetype common = qMin(key.size(), other.size());
        qsizetype k = 0;
        while (k < common && key.at(k) == other.at(k))
            ++k;
        // When k reaches common, one name begins the other. A key "room" passes an equal "room"
        // and goes after it, but goes before "rooms".
        if (k < common) {
            if (key.at(k).unicode() < other.at(k).unicode())
                return i;
            continue;
        }
        // One begins the other: a longer room name goes after the name.
        if (other.size() > key.size())
            return i;
    }
    // No greater name was found, so the name goes at the end.
    return int(list.size());
}

int NyChatController::getItemPos(const QVector<NyChatList_widget*>& entries, const QString& name)
{
    QVector<NyChatContact*> rooms;
    rooms.reserve(entries.size());
    for (NyChatList_widget* entry : entries)
        rooms.append(entry->getRoom());
    return getChatPos(rooms, name);
}

QString NyChatController::getShortName(const QString& name)
{
    const qsizetype at = name.indexOf(QLatin1Char('@'));
    // "bob@host" gives "bob"; "@host" gives an empty name.
    return at < 0 ? name : name.left(at);
}

int NyChatController::getCountPos(const QVector<NyChatRoom_data*>& rooms, uint count)
{
    // A room without a count always goes after every room in the list.
    if (count == unknownUserCount)
        return int(rooms.size());
    for (int i = 0; i < rooms.size(); ++i)
        if (!rooms.at(i)->hasParticipantCount() || rooms.at(i)->getParticipants() <= count)
            return i;
    return int(rooms.size());
}
