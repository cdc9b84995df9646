/*
 * Keeps each room record's members in a list and a name map, queues one details request per
 * member, and turns the details that come back into a status, a message and a picture copy for the
 * GUI. addChatUser queues a member's request at once, tickChatUser queues it again every
 * chatUserTicks calls, and updateChatUserInfo sends one request per call. notifyUserInfo parses
 * the answer and hands the picture bytes to the shrinker. The shrinker's signals come back by an
 * owner key, which photoOwners maps back to a member, or which is released when that member is
 * gone. Members are deleted through deleteChatUser, which first takes them off the queue and the
 * picture map.
 */
#include "bridge/NyPurpleRoomMembers.h"

#include "bridge/NyPurpleApi.h"
#include "bridge/NyPurpleConversation.h"
#include "core/NyLog.h"
#include "core/NyRemoteText.h"
#include "core/pictures/NyPictureShrinker.h"

#include <imgstore.h>
#include <prpl.h>
#include <server.h>

NyPurpleRoomMembers::NyPurpleRoomMembers(NyPurpleApi& owner)
    : api(owner)
{
}

NyPurpleRoomMembers::~NyPurpleRoomMembers() = default;

// Both connections use the shrinker as their context, so they end when the shrinker is destroyed.
// Their lambdas call back into this object.
NyPictureShrinker& NyPurpleRoomMembers::photos()
{
    if (!shrinker) {
        shrinker = std::make_unique<NyPictureShrinker>(QString::fromLatin1(NyPurpleApi::photoFolder), photoSide,
                                                       photoFolderCap, photosPerRoom, false);
        QObject::connect(shrinker.get(), &NyPictureShrinker::shrunk, shrinker.get(),
                         [this](const QString& owner, const QString& copy) { onPhotoShrunk(owner, copy); });
        QObject::connect(shrinker.get(), &NyPictureShrinker::dropped, shrinker.get(),
                         [this](const QString& owner) { onPhotoDropped(owner); });
    }
    return *shrinker;
}

NyPurpleChatUser* NyPurpleRoomMembers::findUser(NyPurpleConversation* record, const QString& name)
{
    return record->membersByName.value(name, nullptr);
}

// The queued flag keeps a request in the queue at most once. A tick that requeues a request not
// yet served adds nothing.
void NyPurpleRoomMembers::queueInfoRequest(NyPurpleInfoRequest* request)
{
    if (request->queued)
        return;
    request->queued = true;
    infoRequests.append(request);
}

// A name already present returns the existing member unchanged, and its ignored flag is not
// updated. The request carries the room name, the member name and the account, so
// updateChatUserInfo can find the conversation again after the record's pointers have changed. The
// member is owned by the record's list and freed only by deleteChatUser.
NyPurpleChatUser* NyPurpleRoomMembers::addChatUser(NyPurpleConversation* record, const QString& name, bool ignored)
{
    if (NyPurpleChatUser* known = findUser(record, name))
        return known;
    auto* user = new NyPurpleChatUser;
    user->name = name;
    user->room = record;
    user->ignored = ignored;
    user->request.user = user;
    user->request.room = record->name;
    user->request.userName = name;
    user->request.account = purple_conversation_get_account(record->conversation);
    record->members.append(user);
    record->membersByName.insert(name, user);
    queueInfoRequest(&user->request);
    return user;
}

// Renaming to the same name, or renaming an unknown name, does nothing. The queued request keeps
// its place under the new name.
void NyPurpleRoomMembers::renameChatUser(NyPurpleConversation* record, const QString& oldName, const QString& newName)
{
    NyPurpleChatUser* user = findUser(record, oldName);
    if (!user || oldName == newName)
        return;
    // A new name that another member already holds leaves that one member:
    // the room never has two of one name.
    if (findUser(record, newName)) {
        removeChatUser(record, oldName);
        return;
    }
    record->membersByName.remove(oldName);
    user->name = newName;
    user->request.userName = newName;
    record->membersByName.insert(newName, user);
}

void NyPurpleRoomMembers::removeChatUser(NyPurpleConversation* record, const QString& name)
{
    NyPurpleChatUser* user = findUser(record, name);
    if (!user)
        return;
    record->members.removeOne(user);
    record->membersByName.remove(name);
    deleteChatUser(user);
}

// The request leaves the queue before the delete, so the queue never holds a pointer into freed
// memory. The picture copy is released only if the worker was ever made.
void NyPurpleRoomMembers::deleteChatUser(NyPurpleChatUser* user)
{
    if (user->request.queued)
        infoRequests.removeOne(&user->request);
    if (!user->photoOwner.isEmpty()) {
        photoOwners.remove(user->photoOwner);
        if (shrinker)
            shrinker->release(user->photoOwner);
    }
    delete user;
}

// The name is "room/nick", split at the first slash, so a nick may itself contain slashes: "r/a/b"
// gives room "r" and nick "a/b". A slash that comes first or last, or no slash at all, yields no
// member.
NyPurpleChatUser* NyPurpleRoomMembers::findChatUser(const QString& who, PurpleConnection* gc) const
{
    PurpleAccount* account = gc ? purple_connection_get_account(gc) : nullptr;
    if (!account)
        return nullptr;
    const qsizetype slash = who.indexOf(QLatin1Char('/'));
    if (slash <= 0 || slash + 1 >= who.size())
        return nullptr;
    const QByteArray room = who.left(slash).toUtf8();
    PurpleConversation* conversation =
        purple_find_conversation_with_account(PURPLE_CONV_TYPE_CHAT, room.constData(), account);
    NyPurpleConversation* record = conversation ? api.findConversation(conversation) : nullptr;
    return record ? findUser(record, who.mid(slash + 1)) : nullptr;
}

// Once ticks reaches chatUserTicks, the request is queued, the count restarts and then becomes 1.
// After that, the member is requeued once every chatUserTicks calls.
void NyPurpleRoomMembers::tickChatUser(NyPurpleChatUser* user)
{
    if (user->ticks == NyPurpleApi::chatUserTicks) {
        user->ticks = 0;
        queueInfoRequest(&user->request);
    }
    ++user->ticks;
}

// The head is taken off the queue before it is checked, so a stale request is gone after one look.
void NyPurpleRoomMembers::updateChatUserInfo()
{
    // A request whose room or connection is gone is dropped: the queue
    // serves every room, and one stale request must not hold it up.
    while (!infoRequests.isEmpty()) {
        NyPurpleInfoRequest* head = infoRequests.takeFirst();
        head->queued = false;
        const QByteArray room = head->room.toUtf8();
        PurpleConversation* conversation =
            purple_find_conversation_with_account(PURPLE_CONV_TYPE_CHAT, room.constData(), head->account);
        PurpleConnection* gc = conversation ? purple_conversation_get_gc(conversation) : nullptr;
        PurpleConvChat* chat = conversation ? purple_conversation_get_chat_data(conversation) : nullptr;
        if (!gc || !chat)
            continue;
        PurplePlugin* plugin = purple_connection_get_prpl(gc);
        PurplePluginProtocolInfo* info = plugin ? PURPLE_PLUGIN_PROTOCOL_INFO(plugin) : nullptr;
        if (!info)
            return;
        const QByteArray userName = head->userName.toUtf8();
        const int chatId = purple_conv_chat_get_id(chat);
        // The real name is asked for again with every request, so a later change of nick or
        // identity is picked up.
        if (info->get_cb_real_name) {
            gchar* realName = info->get_cb_real_name(gc, chatId, userName.constData());
            head->user->realName = NyPurpleApi::fromLibrary(realName);
            g_free(realName);
        }
        NyLog::instance()->trace("NyPurpleApi - updateChatUserInfo\n");
        if (info->get_cb_info) {
            info->get_cb_info(gc, chatId, userName.constData());
        } else if (info->get_info) {
            // XMPP asks a member's details by its full name in the room.
            const QByteArray who = room + '/' + userName;
            serv_get_info(gc, who.constData());
        }
        // At most one request is sent per call, which spreads the details traffic over the ticks.
        return;
    }
}

// Reads the word after the first colon that follows "Status", up to the next ':' or '<'. For
// example, "Status: Away<br />" gives Away, and "Status: Do Not Disturb: busy" gives Busy. No
// status line, or any other word, gives Online.
Status NyPurpleRoomMembers::notify_getStatus(const QString& text)
{
    qsizetype at = text.indexOf(QLatin1String("Status"));
    if (at < 0)
        return Online;
    at = text.indexOf(QLatin1Char(':'), at);
    if (at < 0)
        return Online;
    ++at;
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    if (at >= text.size() || text.at(at) == QLatin1Char('<'))
        return Online;
    qsizetype end = at;
    while (end < text.size() && text.at(end) != QLatin1Char(':') && text.at(end) != QLatin1Char('<'))
        ++end;
    const QString word = text.mid(at, end - at);
    if (word == QLatin1String("Away") || word == QLatin1String("Extended Away"))
        return Away;
    if (word == QLatin1String("Do Not Disturb"))
        return Busy;
    return Online;
}

// Returns the text after the second colon that follows "Status", up to the next '<'. "Status:
// Away: at lunch<br />" gives "at lunch". A line with no second colon gives an empty string.
QString NyPurpleRoomMembers::notify_getStatusString(const QString& text)
{
    qsizetype at = text.indexOf(QLatin1String("Status"));
    if (at < 0)
        return QString();
    at = text.indexOf(QLatin1Char(':'), at);
    if (at < 0)
        return QString();
    ++at;
    while (at < text.size() && text.at(at) != QLatin1Char(':') && text.at(at) != QLatin1Char('<'))
        ++at;
    if (at >= text.size() || text.at(at) == QLatin1Char('<'))
        return QString();
    ++at;
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    if (at >= text.size() || text.at(at) == QLatin1Char('<'))
        return QString();
    qsizetype end = text.indexOf(QLatin1Char('<'), at);
    if (end < 0)
        end = text.size();
    return text.mid(at, end - at);
}

// Reads the number from the first img id='N' in the text and looks it up in the library's image
// store.
void NyPurpleRoomMembers::notify_getPhotoPath(NyPurpleChatUser* user, const QString& text)
{
    const QLatin1String marker("img id='");
    const qsizetype at = text.indexOf(marker);
    if (at < 0)
        return;
    const qsizetype start = at + marker.size();
    const qsizetype end = text.indexOf(QLatin1Char('\''), start);
    if (end <= start)
        return;
    bool isNumber = false;
    const int imageId = text.mid(start, end - start).toInt(&isNumber);
    if (!isNumber)
        return;
    PurpleStoredImage* image = purple_imgstore_find_by_id(imageId);
    if (!image)
        return;
    const char* fileName = purple_imgstore_get_filename(image);
    if (!fileName || !*fileName)
        return;
    const qsizetype size = qsizetype(purple_imgstore_get_size(image));
    // The byte size stands for sameness, so a picture of the size already handed over is not sent
    // again. The size is stored only once the worker accepts the bytes, so a refused hand-off is
    // tried again with the next details.
    if (size == 0 || size == user->photoSize)
        return;
    if (user->photoOwner.isEmpty()) {
        // The owner key is a counter and is never reused during this object's life. A late signal
        // for a deleted member therefore finds no one.
        user->photoOwner = QString::number(++photoOwnerCount);
        photoOwners.insert(user->photoOwner, user);
    }
    // The bytes are copied: the library frees its image when it likes. The
    // copies of one room count together against the room's limit.
    const QByteArray data(static_cast<const char*>(purple_imgstore_get_data(image)), size);
    // The group is the account pointer and the room name, so one room name on two accounts counts
    // as two rooms.
    const QString group = QString::number(quintptr(user->request.account)) + QLatin1Char('\n') + user->request.room;
    // With the worker's queue full, the picture is taken with the member's
    // next details.
    if (photos().shrink(user->photoOwner, group, data))
        user->photoSize = size;
}

// An owner with no member means the member was deleted while its picture was in the worker. The
// copy is released so it does not stay in the folder.
void NyPurpleRoomMembers::onPhotoShrunk(const QString& owner, const QString& copy)
{
    NyPurpleChatUser* user = photoOwners.value(owner);
    if (!user) {
        photos().release(owner);
        return;
    }
    // A refused picture leaves the member as it was.
    if (copy.isEmpty())
        return;
    NyLog::instance()->trace("NyPurpleApi - a member's photo copied\n");
    user->photoPath = copy;
    emitMember(user);
}

// The member is reported again without a picture. A member that had no copy is left alone and not
// reported.
void NyPurpleRoomMembers::onPhotoDropped(const QString& owner)
{
    NyPurpleChatUser* user = photoOwners.value(owner);
    if (!user || user->photoPath.isEmpty())
        return;
    user->photoPath.clear();
    emitMember(user);
}

// Nothing is reported once the account has no id. The contact name uses the same "room/nick" form
// that findChatUser splits.
void NyPurpleRoomMembers::emitMember(NyPurpleChatUser* user)
{
    const uint id = api.accountIdOf(user->request.account);
    if (id == NyPurpleApi::NoAccountId)
        return;
    Q_EMIT api.contactAdd(CONTACT_CHAT, id, user->request.room + QLatin1Char('/') + user->request.userName,
                          user->realName, user->status, user->statusText, user->photoPath, user->ignored);
}

void NyPurpleRoomMembers::dropRoom(NyPurpleConversation* record)
{
    // The room's waiting requests leave the queue in one pass, not one
    // search of the queue per member.
    infoRequests.removeIf([record](NyPurpleInfoRequest* request) { return request->user->room == record; });
    // The list is copied and both maps are cleared before any delete, so nothing looks up a member
    // that is half gone. Clearing queued stops deleteChatUser from searching the queue again,
    // since removeIf has already emptied it.
    const QVector<NyPurpleChatUser*> members = record->members;
    record->members.clear();
    record->membersByName.clear();
    for (NyPurpleChatUser* user : members) {
        user->request.queued = false;
        deleteChatUser(user);
    }
}

// A room member's details, asked for by the details queue: anyone else's
// are ignored.
void NyPurpleRoomMembers::notifyUserInfo(PurpleConnection* gc, const char* who, PurpleNotifyUserInfo* userInfo)
{
    NyLog::instance()->trace("NyPurpleApi - notifyUserInfo\n");
    NyPurpleChatUser* user = findChatUser(NyPurpleApi::fromLibrary(who), gc);
    if (!user)
        return;
    // Lines are joined with "<br />", which is why the status parsers stop at '<'.
    gchar* info = purple_notify_user_info_get_text_with_newline(userInfo, "<br />");
    if (!info)
        return;
    const QString text = NyPurpleApi::fromLibrary(info);
    g_free(info);
    user->status = notify_getStatus(text);
    // Kept for every member while the room is open: no longer than the
    // program keeps any status.
    user->statusText = NyRemoteText::cut(notify_getStatusString(text), NyRemoteText::statusLength);
    // A new picture is reported later, from onPhotoShrunk. The report below still carries the old
    // picture path.
    notify_getPhotoPath(user, text);
    emitMember(user);
}
