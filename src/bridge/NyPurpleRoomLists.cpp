#include "bridge/NyPurpleRoomLists.h"

#include "bridge/NyPurpleAccount.h"
#include "bridge/NyPurpleApi.h"
#include "bridge/NyPurpleXmppPlugin.h"
#include "core/NyLog.h"

#include <plugin.h>
#include <signals.h>

NyPurpleRoomLists::NyPurpleRoomLists(NyPurpleApi& owner)
    : api(owner)
{
}

void NyPurpleRoomLists::start(void* handle)
{
    PurplePlugin* xmpp = NyPurpleXmppPlugin::plugin();
    if (!xmpp)
        return;
    purple_signal_connect(xmpp, "jabber-receiving-xmlnode", handle, PURPLE_CALLBACK(receiving), this);
}

void NyPurpleRoomLists::receiving(PurpleConnection* connection, xmlnode** packet, gpointer data)
{
    if (connection && packet && *packet && data)
        static_cast<NyPurpleRoomLists*>(data)->read(connection, *packet);
}

void NyPurpleRoomLists::read(PurpleConnection* connection, xmlnode* packet)
{
    // The plug-in ends a list that met an error as it ends a whole one: the
    // error answer of the server being listed is told apart here, before the
    // plug-in reads it.
    if (!packet->name || qstrcmp(packet->name, "iq") != 0 || qstrcmp(xmlnode_get_attrib(packet, "type"), "error") != 0)
        return;
    NyPurpleAccount* record = api.findAccount(purple_connection_get_account(connection));
    if (!record || !record->roomList || record->currentServer.isEmpty())
        return;
    const QString from = QString::fromUtf8(xmlnode_get_attrib(packet, "from"));
    if (from.compare(record->currentServer, Qt::CaseInsensitive) == 0)
        record->roomListFailed = true;
}

void NyPurpleRoomLists::refreshChat(uint id, const QString& server)
{
    NyPurpleAccount* record = api.findAccountById(id);
    if (!record || !record->account || !purple_account_get_connection(record->account))
        return;
    // With no list running, a server still at the head of the queue has been
    // listed (or refused) and leaves it at the next tick, which starts the
    // next one: a request arriving in between waits behind it instead of
    // listing the finished server again, and may ask for that same server anew.
    const bool headDone = !record->roomList && !record->pendingServers.isEmpty();
    if (record->pendingServers.indexOf(server, headDone ? 1 : 0) < 0)
        record->pendingServers.append(server);
    if (!record->roomList && !headDone)
        startRoomList(record);
}

void NyPurpleRoomLists::startRoomList(NyPurpleAccount* record)
{
    PurpleConnection* connection = purple_account_get_connection(record->account);
    if (!connection)
        return;
    // libpurple may name the server and even end the list (a server name it
    // refuses) before it hands the list back: such a list is not kept.
    record->roomListEnded = false;
    record->roomListFailed = false;
    PurpleAccount* account = record->account;
    askingAccount = account;
    PurpleRoomlist* list = purple_roomlist_get_list(connection);
    askingAccount = nullptr;
    if (!api.findAccount(account) || record->roomListEnded) {
        record->roomListEnded = false;
        return;
    }
    record->roomList = list;
    record->countdown = NyPurpleApi::roomListTicks;
}

void NyPurpleRoomLists::roomListTick(NyPurpleAccount* record)
{
    if (!record->roomList && !record->pendingServers.isEmpty()) {
        startNextRoomList(record);
        return;
    }
    if (!record->roomList)
        return;
    if (record->countdown - 1 < 0)
        Abort_currentServer(record);
    else
        --record->countdown;
}

void NyPurpleRoomLists::startNextRoomList(NyPurpleAccount* record)
{
    record->pendingServers.removeFirst();
    if (!record->pendingServers.isEmpty() && !record->roomList && record->account
        && purple_account_get_connection(record->account))
        startRoomList(record);
}

void NyPurpleRoomLists::Abort_currentServer(NyPurpleAccount* record)
{
    NyLog::instance()->trace("NyPurpleApi - Abort_currentServer %u\n", record->id);
    if (!record->account || !purple_account_get_connection(record->account) || !record->roomList)
        return;
    PurpleRoomlist* list = record->roomList;
    const QString server = record->currentServer;
    record->roomList = nullptr;
    record->currentServer.clear();
    record->countdown = 0;
    record->roomListFailed = false;
    purple_roomlist_cancel_get_list(list);
    if (!server.isEmpty())
        Q_EMIT api.accountChatNoAnswer(record->id, server);
}

QString NyPurpleRoomLists::answerConferenceServer(PurpleAccount* account)
{
    // Only inside the room-list request the program itself made.
    if (!account || account != askingAccount)
        return QString();
    NyPurpleAccount* record = api.findAccount(account);
    if (!record || record->pendingServers.isEmpty())
        return QString();
    record->currentServer = record->pendingServers.first();
    return record->currentServer;
}

int NyPurpleRoomLists::roomUserCount(const QString& text)
{
    // A count only where the description gives one up: "Lobby (3)" has 3,
    // "Chat (2/10)" has 2, "Main hall" and "Games (cards)" have none.
    if (roomDescription(text).size() == text.size())
        return -1;
    const int open = text.lastIndexOf(u'(');
    int end = open + 1;
    while (end < text.size() && text.at(end) != u'/' && text.at(end) != u')')
        ++end;
    bool read = false;
    const int count = QStringView(text).mid(open + 1, end - open - 1).toInt(&read);
    return read ? count : -1;
}

QString NyPurpleRoomLists::roomDescription(const QString& text)
{
    // Only a count in brackets at the end goes: "Lobby (3)" and "Chat (2/10)"
    // lose it, "Main hall" and "Games (cards)" keep their whole text.
    int end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    if (end == 0 || text.at(end - 1) != u')')
        return text;
    const int open = text.lastIndexOf(u'(', end - 1);
    if (open < 0)
        return text;
    const QStringView inside = QStringView(text).mid(open + 1, end - open - 2);
    const int slash = inside.indexOf(u'/');
    const auto digits = [](QStringView part) {
        if (part.isEmpty())
            return false;
        for (const QChar c : part)
            if (c < u'0' || c > u'9')
                return false;
        return true;
    };
    if (!(slash < 0 ? digits(inside) : digits(inside.left(slash)) && digits(inside.mid(slash + 1))))
        return text;
    int cut = open;
    while (cut > 0 && text.at(cut - 1).isSpace())
        --cut;
    return text.left(cut);
}

void NyPurpleRoomLists::roomlistAddRoom(PurpleRoomlist* list, PurpleRoomlistRoom* room)
{
    if (!list || !room)
        return;
    NyPurpleAccount* record = api.findAccount(list->account);
    if (!record || record->currentServer.isEmpty() || !record->roomList || record->roomList != list
        || purple_roomlist_room_get_type(room) != PURPLE_ROOMLIST_ROOMTYPE_ROOM)
        return;
    const QString name = QString::fromUtf8(purple_roomlist_room_get_name(room));
    QString description;
    int userCount = -1;
    GList* field = purple_roomlist_get_fields(list);
    GList* value = purple_roomlist_room_get_fields(room);
    for (; field && value; field = field->next, value = value->next) {
        auto* kind = static_cast<PurpleRoomlistField*>(field->data);
        if (!kind || purple_roomlist_field_get_hidden(kind)
            || purple_roomlist_field_get_type(kind) != PURPLE_ROOMLIST_FIELD_STRING)
            continue;
        const QString text = QString::fromUtf8(static_cast<const char*>(value->data));
        description = roomDescription(text);
        userCount = roomUserCount(text);
    }
    Q_EMIT api.accountAddChat(record->id, record->currentServer, name, description,
                              userCount < 0 ? unknownUserCount : uint(userCount));
    record->countdown = NyPurpleApi::roomListTicks;
}

void NyPurpleRoomLists::roomlistInProgress(PurpleRoomlist* list, gboolean inProgress)
{
    if (inProgress || !list)
        return;
    NyPurpleAccount* record = api.findAccount(list->account);
    if (!record)
        return;
    if (!record->roomList)
        record->roomListEnded = true;
    if (record->roomList && record->roomList != list)
        return;
    // The finished server stays at the head of the queue until the next tick.
    const QString server = record->currentServer;
    const bool failed = record->roomListFailed;
    const bool kept = record->roomList == list;
    record->roomList = nullptr;
    record->currentServer.clear();
    record->countdown = 0;
    record->roomListFailed = false;
    if (server.isEmpty())
        return;
    // A server that answered with no room is told apart from one that gave
    // no answer: the browser says which.
    if (failed)
        Q_EMIT api.accountChatNoAnswer(record->id, server);
    else if (kept)
        Q_EMIT api.accountChatListed(record->id, server);
}

void NyPurpleRoomLists::roomlistDestroy(PurpleRoomlist* list)
{
    // A list can go without ending first (its connection closed): nothing
    // may keep pointing at it.
    for (NyPurpleAccount* record : api.getAccounts()) {
        if (record->roomList != list)
            continue;
        record->roomList = nullptr;
        record->currentServer.clear();
        record->countdown = 0;
        record->roomListFailed = false;
    }
}
