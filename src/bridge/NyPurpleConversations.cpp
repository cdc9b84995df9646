/*
 * Carries conversation and room traffic both ways between the GUI and libpurple. Requests that
 * name an account by id (open, write, openChat, invite, confirmChat, close) become library calls.
 * Static callbacks reach the bridge through NyPurpleApi::current() and turn library events into
 * the api's signals. Each conversation gets an NyPurpleConversation record in conversationConvNew,
 * which conversationConvDestroy deletes; the subject and member callbacks ignore conversations
 * without one. Refused joins wait in joinFailures until noteJoinError pairs one with its error
 * notice, or a queued flushJoinFailures reports it without a reason. ChatTopicChanged sets
 * topicLine, and the next writeConversation consumes it.
 */
#include "bridge/NyPurpleConversations.h"

#include "bridge/NyPurpleAccount.h"
#include "bridge/NyPurpleApi.h"
#include "bridge/NyPurpleConversation.h"
#include "bridge/NyPurpleOccupantResources.h"
#include "core/NyLog.h"

#include <server.h>
#include <util.h>

#include <libintl.h>

#include <utility>

NyPurpleConversations::NyPurpleConversations(NyPurpleApi& owner)
    : api(owner)
{
}

// Only a connected account opens a conversation. An IM already open with the partner is reused and
// brought forward, so asking twice never makes a second one.
void NyPurpleConversations::open(uint id, const QString& name)
{
    NyLog::instance()->trace("NyPurpleApi - onConversationOpen %u\n", id);
    PurpleAccount* account = api.libraryAccountOf(id);
    if (!account || !purple_account_is_connected(account))
        return;
    const QByteArray partner = NyPurpleApi::conversationName(name, G_NORMALIZE_DEFAULT_COMPOSE);
    PurpleConversation* conversation =
        purple_find_conversation_with_account(PURPLE_CONV_TYPE_IM, partner.constData(), account);
    if (!conversation)
        conversation = purple_conversation_new(PURPLE_CONV_TYPE_IM, account, partner.constData());
    if (conversation)
        purple_conversation_present(conversation);
}

// Unlike open, this needs no connection to start. A disconnected account still reaches the branch
// below that reports the text as not sent.
void NyPurpleConversations::write(uint id, const QString& name, const QString& message)
{
    NyLog::instance()->trace("NyPurpleApi - onConversationWrite %u\n", id);
    PurpleAccount* account = api.libraryAccountOf(id);
    if (!account)
        return;
    PurpleConversation* conversation = NyPurpleApi::findNamedConversation(account, name);
    // Read once and used for both decisions: a missing conversation is only recreated while
    // connected, and a disconnected account never sends, even into a conversation that still
    // exists.
    const bool connected = purple_account_is_connected(account);
    // A conversation the library has closed meanwhile opens again: what
    // the user wrote still goes to the partner.
    if (!conversation && connected) {
        const QByteArray partner = NyPurpleApi::conversationName(name, G_NORMALIZE_DEFAULT_COMPOSE);
        conversation = purple_conversation_new(PURPLE_CONV_TYPE_IM, account, partner.constData());
    }
    // Example: writing "hi" to a closed account emits a system line "The message was not sent: hi"
    // with an empty sender into the IM page of that name.
    if (!conversation || !connected) {
        // Not lost: the page shows it with the notice that it did not go.
        Q_EMIT api.conversationWrite(id, name, QString(), NyPurpleApi::tr("The message was not sent: %1").arg(message), CONV_IM,
                                 CONV_MESSAGE_SYSTEM);
        return;
    }
    const QByteArray text = message.toUtf8();
    // The text is the identity's markup already: links are made on the way
    // back, never in what goes to the network.
    switch (purple_conversation_get_type(conversation)) {
    case PURPLE_CONV_TYPE_IM:
        purple_conv_im_send_with_flags(PURPLE_CONV_IM(conversation), text.constData(), PURPLE_MESSAGE_NO_LINKIFY);
        break;
    case PURPLE_CONV_TYPE_CHAT:
        purple_conv_chat_send_with_flags(PURPLE_CONV_CHAT(conversation), text.constData(), PURPLE_MESSAGE_NO_LINKIFY);
        break;
    default:
        break;
    }
}

// Room names of roomNameLimit characters or more are refused outright. So is an account without a
// connection.
void NyPurpleConversations::openChat(uint id, const QString& room, const QString& password)
{
    NyLog::instance()->trace("NyPurpleApi - onChatOpen %u\n", id);
    PurpleAccount* account = api.libraryAccountOf(id);
    if (!account || room.size() >= NyPurpleApi::roomNameLimit)
        return;
    PurpleConnection* gc = purple_account_get_connection(account);
    if (!gc)
        return;
    const QByteArray name = NyPurpleApi::normalizedName(room);
    // Already in the room: joining again would do nothing, so nothing is asked.
    if (purple_find_conversation_with_account(PURPLE_CONV_TYPE_CHAT, name.constData(), account))
        return;
    NyPurpleAccount* record = api.findAccountById(id);
    // A join of the room already under way answers this ask too; one that
    // waits for the room to be let go takes the components asked last.
    if (record && record->isJoining(QString::fromUtf8(name)) && !api.leftRooms().waits(name))
        return;
    // Marked before the join is handed on, so a second openChat for the same room, arriving before
    // the library answers, is absorbed by the check above.
    if (record)
        record->markJoining(QString::fromUtf8(name));
    const int at = name.indexOf('@');
    const QByteArray roomPart = at < 0 ? name : name.left(at);
    const QByteArray serverPart = at < 0 ? QByteArray() : name.mid(at + 1);
    const QByteArray secret = password.toUtf8();
    // The keys are string literals, so no key destructor is given. The values are g_strdup copies
    // freed with g_free when the table goes.
    GHashTable* components = g_hash_table_new_full(g_str_hash, g_str_equal, nullptr, g_free);
    g_hash_table_replace(components, const_cast<char*>("room"), g_strdup(roomPart.constData()));
    g_hash_table_replace(components, const_cast<char*>("server"), g_strdup(serverPart.constData()));
    g_hash_table_replace(components, const_cast<char*>("password"), g_strdup(secret.constData()));
    // A room closed a moment ago is still being left: its join goes once
    // the server has let the account out.
    api.leftRooms().join(gc, name, components);
}

// The room name is used as given in UTF-8, not normalized as openChat does. A room the account is
// not in, or a missing connection, invites nobody.
void NyPurpleConversations::invite(uint id, const QString& room, const QVector<QString>& users)
{
    NyLog::instance()->trace("NyPurpleApi - onChatInvite %u\n", id);
    PurpleAccount* account = api.libraryAccountOf(id);
    if (!account)
        return;
    const QByteArray name = room.toUtf8();
    PurpleConversation* conversation =
        purple_find_conversation_with_account(PURPLE_CONV_TYPE_CHAT, name.constData(), account);
    PurpleConvChat* chat = conversation ? purple_conversation_get_chat_data(conversation) : nullptr;
    PurpleConnection* gc = purple_account_get_connection(account);
    if (!chat || !gc)
        return;
    for (const QString& user : users) {
        const QByteArray login = user.toUtf8();
        // Each user gets a separate invitation with no message text, in the order given.
        serv_chat_invite(gc, purple_conv_chat_get_id(chat), nullptr, login.constData());
    }
}

int NyPurpleConversations::ChatInvited(PurpleAccount* account, const char* inviter, const char* chat, const char*, GHashTable*)
{
    // Without a live api the invitation is not noted, but libpurple still asks its question.
    if (NyPurpleApi* api = NyPurpleApi::current())
        api->requests.noteInvitation(account, inviter, chat);
    // Neither accepted nor declined here: libpurple asks, and the user answers.
    return 0;
}

void NyPurpleConversations::ChatTopicChanged(PurpleConversation* conversation, const char*, const char* topic)
{
    NyPurpleApi* api = NyPurpleApi::current();
    NyPurpleConversation* record = api ? api->findConversation(conversation) : nullptr;
    if (!record || purple_conversation_get_type(conversation) != PURPLE_CONV_TYPE_CHAT)
        return;
    // Only the start of a long subject crosses to the GUI, never half a
    // character.
    QString text = NyPurpleApi::fromLibrary(topic).left(NyPurpleApi::topicLimit);
    // Example: if the cut at topicLimit falls between the two halves of an emoji, the lone high
    // half is dropped, leaving topicLimit - 1 characters.
    if (text.size() == NyPurpleApi::topicLimit && text.back().isHighSurrogate())
        text.chop(1);
    // Set before the signal so that writeConversation, which the library calls next for the line
    // announcing the subject, sees the flag.
    record->topicLine = true;
    Q_EMIT api->chatTopic(api->accountIdOf(purple_conversation_get_account(conversation)), record->name, text);
}

// The room is rebuilt from the join's components as "room@server", or as bare "room" when the
// server is empty. This is the same form openChat split it from, so stopJoining and noteJoinError
// can match it.
void NyPurpleConversations::ChatJoinFailed(PurpleConnection* gc, GHashTable* components)
{
    NyPurpleApi* api = NyPurpleApi::current();
    PurpleAccount* account = gc ? purple_connection_get_account(gc) : nullptr;
    if (!api || !account || !components)
        return;
    const auto part = [components](const char* key) {
        return NyPurpleApi::fromLibrary(static_cast<const char*>(g_hash_table_lookup(components, key)));
    };
    const QString server = part("server");
    const QString room = server.isEmpty() ? part("room") : part("room") + QLatin1Char('@') + server;
    // The room is no longer being joined: no creation question of it is answered.
    if (NyPurpleAccount* record = api->findAccount(account))
        record->stopJoining(room);
    const uint id = api->accountIdOf(account);
    // An account with no id, or components without a room, are not reported, though their join
    // mark has already been cleared.
    if (id == NyPurpleApi::NoAccountId || room.isEmpty())
        return;
    NyLog::instance()->trace("NyPurpleApi - ChatJoinFailed %u\n", id);
    NyPurpleConversations& calls = api->conversationCalls;
    // Only the first refusal of a pass schedules a flush. Later ones join the same batch, so one
    // queued call covers every refusal whose notice never arrived.
    if (calls.joinFailures.isEmpty())
        QMetaObject::invokeMethod(api, [api] { api->conversationCalls.flushJoinFailures(); }, Qt::QueuedConnection);
    calls.joinFailures.append(JoinFailure { id, room });
}

bool NyPurpleConversations::noteJoinError(const char* title, const char* reason)
{
    if (joinFailures.isEmpty() || !title)
        return false;
    // The notice's title is the library's "Error joining chat %s" with the
    // address the account asked for in the room (room, server, nick).
    const QString text = QString::fromUtf8(title);
    QString address;
    const char* const english = "Error joining chat %s";
    for (const char* form : { english, static_cast<const char*>(dgettext("pidgin", english)) }) {
        // Only the text before "%s" is compared. A translation beginning with the placeholder
        // gives an empty prefix; it is skipped, because it would match any title.
        const QString prefix = QString::fromUtf8(form).section(QStringLiteral("%s"), 0, 0);
        if (!prefix.isEmpty() && text.startsWith(prefix)) {
            address = text.mid(prefix.size()).section(QLatin1Char('/'), 0, 0);
            break;
        }
    }
    if (address.isEmpty())
        return false;
    // The first pending refusal whose room equals the address, ignoring case, is reported with the
    // reason and removed. One notice consumes at most one refusal.
    for (int i = 0; i < joinFailures.size(); ++i) {
        if (joinFailures.at(i).room.compare(address, Qt::CaseInsensitive) != 0)
            continue;
        const JoinFailure failure = joinFailures.takeAt(i);
        Q_EMIT api.chatJoinFailed(failure.id, failure.room, NyPurpleApi::fromLibrary(reason));
        return true;
    }
    return false;
}

void NyPurpleConversations::flushJoinFailures()
{
    // Taking the list empties it before any signal goes out. A refusal that arrives while these
    // are emitted therefore schedules a flush of its own instead of being lost.
    const QVector<JoinFailure> failures = std::exchange(joinFailures, {});
    for (const JoinFailure& failure : failures)
        Q_EMIT api.chatJoinFailed(failure.id, failure.room, QString());
}

// An unknown account id drops the answer, and the invitation's question stays unanswered.
void NyPurpleConversations::confirmChat(uint id, const QString& room, bool accept)
{
    NyLog::instance()->trace("NyPurpleApi - onConfirmChat %u\n", id);
    if (PurpleAccount* account = api.libraryAccountOf(id))
        api.requests.confirmInvitation(account, room, accept);
}

void NyPurpleConversations::close(uint id, const QString& name)
{
    NyLog::instance()->trace("NyPurpleApi - onConversationClose %u\n", id);
    PurpleAccount* account = api.libraryAccountOf(id);
    if (!account)
        return;
    PurpleConversation* conversation = NyPurpleApi::findNamedConversation(account, name);
    // Destroying the library conversation triggers conversationConvDestroy, which tells the GUI of
    // the close, so no signal is needed here.
    if (conversation) {
        purple_conversation_destroy(conversation);
        return;
    }
    // A room opened again while it was still being left is closed before
    // its join went: the join never goes.
    const QByteArray room = NyPurpleApi::normalizedName(name);
    // A join still waiting for the room to be let go is cancelled. The room's joining mark is then
    // cleared too, so a later openChat of it is not absorbed.
    if (api.leftRooms().drop(purple_account_get_connection(account), room))
        if (NyPurpleAccount* record = api.findAccount(account))
            record->stopJoining(QString::fromUtf8(room));
    // Whichever side holds a conversation of that name closes it.
    Q_EMIT api.conversationClose(id, name, CONV_IM);
    Q_EMIT api.conversationClose(id, name, CONV_CHAT);
}

// A conversation the api already holds is not recorded twice. The record is kept even when its
// account has no id, so the destroy callback can still find and free it.
void NyPurpleConversations::conversationConvNew(PurpleConversation* conversation)
{
    NyPurpleApi* api = NyPurpleApi::current();
    if (!api || api->findConversation(conversation))
        return;
    auto* record = new NyPurpleConversation;
    record->conversation = conversation;
    record->name = NyPurpleApi::fromLibrary(purple_conversation_get_name(conversation));
    api->conversations.append(record);
    PurpleAccount* account = purple_conversation_get_account(conversation);
    // A room entered is no longer being joined.
    if (purple_conversation_get_type(conversation) == PURPLE_CONV_TYPE_CHAT)
        if (NyPurpleAccount* owner = api->findAccount(account))
            owner->stopJoining(record->name);
    const uint id = api->accountIdOf(account);
    if (id == NyPurpleApi::NoAccountId)
        return;
    Q_EMIT api->conversationOpen(id, record->name, NyPurpleApi::convTypeOf(conversation));
}

// The join mark is cleared, the GUI told, and the plug-in's occupants forgotten. The record is
// deleted last, since the members' names are read from it just before.
void NyPurpleConversations::conversationConvDestroy(PurpleConversation* conversation)
{
    NyPurpleApi* api = NyPurpleApi::current();
    NyPurpleConversation* record = api ? api->findConversation(conversation) : nullptr;
    if (!record)
        return;
    PurpleAccount* account = purple_conversation_get_account(conversation);
    const uint id = api->accountIdOf(account);
    if (NyPurpleAccount* owner = api->findAccount(account))
        owner->stopJoining(record->name);
    if (id != NyPurpleApi::NoAccountId)
        Q_EMIT api->conversationClose(id, record->name, NyPurpleApi::convTypeOf(conversation));
    // The room is left by now; its occupants would otherwise stay with the
    // plug-in and slow every later join of the room on this connection.
    if (purple_conversation_get_type(conversation) == PURPLE_CONV_TYPE_CHAT && !record->members.isEmpty()) {
        QStringList nicks;
        nicks.reserve(record->members.size());
        for (const NyPurpleChatUser* user : std::as_const(record->members))
            nicks.append(user->name);
        NyPurpleOccupantResources::forget(purple_conversation_get_gc(conversation), record->name, nicks);
    }
    api->deleteConversation(record);
}

// Only a room whose library topic is empty or unset qualifies. Example: "The topic is: %s" printed
// with "" and stripped gives "The topic is:", which equals a message of "The topic is: " once
// trimmed.
bool NyPurpleConversations::isBareTopicLine(PurpleConversation* conversation, const char* message)
{
    PurpleConvChat* chat = purple_conversation_get_chat_data(conversation);
    const char* topic = chat ? purple_conv_chat_get_topic(chat) : nullptr;
    if (!chat || (topic && *topic) || !message)
        return false;
    // The library's line in English or in the language it speaks now.
    const char* const english = "The topic is: %s";
    for (const char* form : { english, static_cast<const char*>(dgettext("pidgin", english)) }) {
        gchar* bare = g_strdup_printf(form, "");
        const bool same = g_strcmp0(g_strstrip(bare), QByteArray(message).trimmed().constData()) == 0;
        g_free(bare);
        if (same)
            return true;
    }
    return false;
}

// The sender is the alias when it is non-empty, else the "who" name, else empty. The text is
// linkified here, on the way in, since outgoing text is sent with linkifying off.
void NyPurpleConversations::writeConversation(PurpleConversation* conversation, const char* who, const char* alias,
                                    const char* message, PurpleMessageFlags flags, time_t sent)
{
    NyPurpleApi* api = NyPurpleApi::current();
    if (!api || !conversation)
        return;
    QString sender;
    if (alias && *alias)
        sender = QString::fromUtf8(alias);
    else if (who && *who)
        sender = QString::fromUtf8(who);
    gchar* linked = purple_markup_linkify(message ? message : "");
    const QString text = NyPurpleApi::fromLibrary(linked);
    g_free(linked);
    const uint id = api->accountIdOf(purple_conversation_get_account(conversation));
    const QString name = NyPurpleApi::fromLibrary(purple_conversation_get_name(conversation));
    // The line that tells a room's subject carries the time the server gave
    // the subject, as a message of the room's history does: a room joined
    // again is told its subject again.
    NyPurpleConversation* record = api->findConversation(conversation);
    // The exchange clears the flag on whatever line comes next. Only that very line can be the
    // subject line, and only if it is a system line with a server time.
    const bool topicLine =
        record && std::exchange(record->topicLine, false) && (flags & PURPLE_MESSAGE_SYSTEM) && sent > 0;
    // A room without a subject is told "The topic is: " and nothing after
    // it: the room shows no line for it.
    if (topicLine && isBareTopicLine(conversation, message))
        return;
    // Example: a delayed history line with sent 0 goes out as a live conversationWrite, since
    // there is no time to show. With sent > 0 it carries QDateTime::fromSecsSinceEpoch(sent).
    if (((flags & PURPLE_MESSAGE_DELAYED) && sent > 0) || topicLine)
        Q_EMIT api->conversationWriteSent(id, name, sender, text, NyPurpleApi::convTypeOf(conversation),
                                          NyPurpleApi::messageTypeFromFlags(flags), QDateTime::fromSecsSinceEpoch(qint64(sent)));
    else
        Q_EMIT api->conversationWrite(id, name, sender, text, NyPurpleApi::convTypeOf(conversation), NyPurpleApi::messageTypeFromFlags(flags));
}

// Without a record or chat data no member is reported. Members without a name are skipped. The GUI
// is told before the bridge adds its own member record.
void NyPurpleConversations::conversationChatAddUsers(PurpleConversation* conversation, GList* buddies, gboolean)
{
    NyPurpleApi* api = NyPurpleApi::current();
    NyPurpleConversation* record = api ? api->findConversation(conversation) : nullptr;
    PurpleConvChat* chat = purple_conversation_get_chat_data(conversation);
    if (!record || !chat)
        return;
    const uint id = api->accountIdOf(purple_conversation_get_account(conversation));
    for (GList* node = buddies; node; node = node->next) {
        auto* buddy = static_cast<PurpleConvChatBuddy*>(node->data);
        if (!buddy || !buddy->name)
            continue;
        const bool ignored = purple_conv_chat_is_user_ignored(chat, buddy->name);
        const QString name = NyPurpleApi::fromLibrary(buddy->name);
        Q_EMIT api->chatUpdateUser(id, record->name, name, NyPurpleApi::fromLibrary(buddy->alias), ignored);
        api->addChatUser(record, name, ignored);
    }
}

void NyPurpleConversations::conversationRenameUser(PurpleConversation* conversation, const char* oldName, const char* newName,
                                         const char* newAlias)
{
    NyPurpleApi* api = NyPurpleApi::current();
    NyPurpleConversation* record = api ? api->findConversation(conversation) : nullptr;
    PurpleConvChat* chat = purple_conversation_get_chat_data(conversation);
    if (!record || !chat || !oldName || !newName)
        return;
    // The ignore state is read for the new name. The GUI sees the rename as the old name leaving
    // and the new one arriving with its alias.
    const bool ignored = purple_conv_chat_is_user_ignored(chat, newName);
    api->renameChatUser(record, NyPurpleApi::fromLibrary(oldName), NyPurpleApi::fromLibrary(newName));
    const uint id = api->accountIdOf(purple_conversation_get_account(conversation));
    Q_EMIT api->chatRemoveUser(id, record->name, NyPurpleApi::fromLibrary(oldName));
    Q_EMIT api->chatUpdateUser(id, record->name, NyPurpleApi::fromLibrary(newName), NyPurpleApi::fromLibrary(newAlias), ignored);
}

// Each name is first removed from the GUI, then from the bridge's record.
void NyPurpleConversations::conversationChatRemoveUsers(PurpleConversation* conversation, GList* users)
{
    NyPurpleApi* api = NyPurpleApi::current();
    NyPurpleConversation* record = api ? api->findConversation(conversation) : nullptr;
    if (!record)
        return;
    const uint id = api->accountIdOf(purple_conversation_get_account(conversation));
    for (GList* node = users; node; node = node->next) {
        const QString name = NyPurpleApi::fromLibrary(static_cast<const char*>(node->data));
        Q_EMIT api->chatRemoveUser(id, record->name, name);
        api->removeChatUser(record, name);
    }
}

// Walks a copy of the list, because a member's tick may delete records. The contains check skips
// any record removed earlier in the same pass.
void NyPurpleConversations::tick()
{
    const QVector<NyPurpleConversation*> records = api.conversations;
    for (NyPurpleConversation* record : records) {
        if (!api.conversations.contains(record))
            continue;
        for (NyPurpleChatUser* user : std::as_const(record->members))
            api.tickChatUser(user);
        PurpleConversation* conversation = record->conversation;
        if (purple_conversation_get_type(conversation) != PURPLE_CONV_TYPE_IM)
            continue;
        const PurpleTypingState state = purple_conv_im_get_typing_state(PURPLE_CONV_IM(conversation));
        const uint id = api.accountIdOf(purple_conversation_get_account(conversation));
        // Only changes are emitted. PURPLE_TYPED counts as stopped typing, so it ends a typing
        // notice but never starts one.
        if (state == PURPLE_TYPING && !record->typing) {
            record->typing = true;
            Q_EMIT api.conversationTyping(id, NyPurpleApi::stripResource(conversation), true);
        } else if ((state == PURPLE_NOT_TYPING || state == PURPLE_TYPED) && record->typing) {
            record->typing = false;
            Q_EMIT api.conversationTyping(id, NyPurpleApi::stripResource(conversation), false);
        }
    }
}
