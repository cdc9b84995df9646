#include "bridge/NyPurpleApi.h"

#include "bridge/NyPurpleAccount.h"
#include "bridge/NyPurpleAuthRequest.h"
#include "bridge/NyPurpleCallbacks.h"
#include "bridge/NyPurpleConversation.h"
#include "bridge/NyPurpleEventLoop.h"
#include "bridge/NyPurpleFetchGuard.h"
#include "bridge/NyPurpleResolver.h"
#include "bridge/NyPurpleThread.h"
#include "bridge/NyPurpleXmppPlugin.h"
#include "core/NyFileStream.h"
#include "core/NyLog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMutexLocker>
#include <QThread>

#include <buddyicon.h>
#include <core.h>
#include <debug.h>
#include <imgstore.h>
#include <plugin.h>
#include <prefs.h>
#include <privacy.h>
#include <prpl.h>
#include <server.h>
#include <signals.h>
#include <util.h>
#include <value.h>
#include <xmlnode.h>

#include <clocale>
#include <libintl.h>
#include <locale.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

const char* const NyPurpleApi::uiId = "Nyvo";
const char* const NyPurpleApi::clientName = "Nyvora";
const char* const NyPurpleApi::clientVersion = NY_VERSION;
const char* const NyPurpleApi::userFolder = "nyData/nyPurple/user";
const char* const NyPurpleApi::pluginFolder = "nyData/nyPurple/nyPlugin/";
const char* const NyPurpleApi::photoFolder = "nyData/nyTemp/nyMembers/";

namespace {

const char* const stateFiles[] = {
    "nyData/nyPurple/user/accounts.xml", "nyData/nyPurple/user/blist.xml", "nyData/nyPurple/user/prefs.xml",
    "nyData/nyPurple/user/status.xml",   "nyData/nyPurple/user/xmpp-caps.xml",
};

// The library's user folder holds its certificates and caches: its owner only.
void makePrivateFolder(const QString& path)
{
    QDir().mkpath(path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}

// --- Plug-ins ---------------------------------------------------------------------

// libpurple's own purple_plugins_init puts its system plug-in folders on the
// search path, and purple_core_init then opens every file found there: the
// Perl and Tcl loaders start their interpreters and every protocol loads its
// libraries, which took half of the library's start and 6 MB here. The
// program defines the function itself, and the library calls this definition
// instead of its own: the same two signals are registered, and of the system
// folder only the XMPP protocol and the TLS plug-ins are probed. The
// program's own plug-in folder stays on the search path.
extern "C" void purple_plugins_init(void)
{
    void* handle = purple_plugins_get_handle();
    for (const char* signal : { "plugin-load", "plugin-unload" })
        purple_signal_register(handle, signal, purple_marshal_VOID__POINTER, nullptr, 1,
                               purple_value_new(PURPLE_TYPE_SUBTYPE, PURPLE_SUBTYPE_PLUGIN));

    const QDir folder(QStringLiteral(NY_PURPLE_PLUGIN_DIR));
    const QStringList files = folder.entryList({ QStringLiteral("libxmpp.so"), QStringLiteral("ssl*.so") }, QDir::Files,
                                               QDir::Name);
    for (const QString& file : files)
        purple_plugin_probe(QFile::encodeName(folder.filePath(file)).constData());
}

// --- Life -------------------------------------------------------------------------

NyPurpleApi::NyPurpleApi()
{
    NyLog::instance()->trace("--- Creating NyPurpleApi ---\n");
    makePrivateFolder(QStringLiteral("nyData/nyPurple"));
    makePrivateFolder(QString::fromLatin1(userFolder));
    deleteStateFiles();
    setRunning(false);
}

NyPurpleApi::~NyPurpleApi()
{
    NyLog::instance()->trace("--- Deleting NyPurpleApi ---\n");
    qDeleteAll(accounts);
    accounts.clear();
    const QVector<NyPurpleConversation*> records = conversations;
    for (NyPurpleConversation* record : records)
        deleteConversation(record);
}

void NyPurpleApi::deleteStateFiles()
{
    for (const char* file : stateFiles)
        NyFileStream::DeleteFile(QString::fromLatin1(file));
}

void NyPurpleApi::init()
{
    libraryThread = long(syscall(SYS_gettid));
    InitPurpleApi();
    tickSource = NyPurpleEventLoop::timeoutAdd(500, onTick, nullptr);
}

void NyPurpleApi::InitPurpleApi()
{
    NyLog::instance()->trace("NyPurpleApi - InitPurpleApi\n");
    purple_util_set_user_dir(userFolder);
    purple_debug_set_enabled(FALSE);
    purple_core_set_ui_ops(NyPurpleCallbacks::coreTable());
    purple_eventloop_set_ui_ops(NyPurpleEventLoop::getEventLoopUiOps());
    purple_plugins_add_search_path(pluginFolder);
    if (!purple_core_init(uiId)) {
        fputs("libpurple initialization failed. Dumping core.\nPlease report this!\n", stderr);
        abort();
    }
    purple_set_blist(purple_blist_new());
    purple_blist_load();
    stanzaFilter.attach();
    NyLog::instance()->trace(NyPurpleFetchGuard::check()
                                 ? "NyPurpleApi - the library's web requests are refused\n"
                                 : "NyPurpleApi - the library's own web requests come first: no account connects\n");
    purple_signal_connect(purple_conversations_get_handle(), "chat-invited", &signalHandle,
                          PURPLE_CALLBACK(NyPurpleConversations::ChatInvited), nullptr);
    purple_signal_connect(purple_conversations_get_handle(), "chat-topic-changed", &signalHandle,
                          PURPLE_CALLBACK(NyPurpleConversations::ChatTopicChanged), nullptr);
    purple_signal_connect(purple_conversations_get_handle(), "chat-join-failed", &signalHandle,
                          PURPLE_CALLBACK(NyPurpleConversations::ChatJoinFailed), nullptr);
    discovery.start(&signalHandle);
    roomLists.start(&signalHandle);
    rejoins.start(&signalHandle);
    requests.start(&signalHandle);
    setRunning(true);
}

bool NyPurpleApi::isRunning()
{
    QMutexLocker locker(&runningMutex);
    return running;
}

void NyPurpleApi::setRunning(bool value)
{
    QMutexLocker locker(&runningMutex);
    running = value;
}

NyPurpleApi* NyPurpleApi::current()
{
    return NyPurpleThread::exists() ? NyPurpleThread::instance()->getApi() : nullptr;
}

void NyPurpleApi::onQuitLoop()
{
    NyLog::instance()->trace("NyPurpleApi - onQuitLoop\n");
    idleTimer.stop();
    idleTimer.disconnect();
    qDeleteAll(accounts);
    accounts.clear();
    setRunning(false);
    // Whatever libpurple reports while quitting reaches no manager.
    disconnect();
    requests.declineAllInvitations();
    purple_signals_disconnect_by_handle(&signalHandle);
    // No join waits for a library that quits.
    rejoins.clear();
    stanzaFilter.detach();
    // The copies need the library's certificate code, which quitting unloads.
    certificates.clear();
    if (tickSource) {
        NyPurpleEventLoop::sourceRemove(tickSource);
        tickSource = 0;
    }
    purple_core_quit();
    // No look-up may answer a library that has quit; GLib hands the
    // cancelled ones back on the library's context, which then stops.
    NyPurpleResolver::cancelAll(1000);
    // Quitting killed any resolver process the library started itself: none
    // may stay defunct.
    reapChildren(1000);
    // libpurple writes its files once more while quitting.
    deleteStateFiles();
    // The loop is about to block in GLib once more: let that pass return at once.
    g_main_context_wakeup(NyPurpleEventLoop::context());
}

// --- Records ----------------------------------------------------------------------

NyPurpleAccount* NyPurpleApi::findAccountById(uint id) const
{
    for (NyPurpleAccount* record : accounts)
        if (record->id == id)
            return record;
    return nullptr;
}

PurpleAccount* NyPurpleApi::libraryAccountOf(uint id) const
{
    NyPurpleAccount* record = findAccountById(id);
    return record ? record->account : nullptr;
}

NyPurpleAccount* NyPurpleApi::findAccount(PurpleAccount* account) const
{
    if (!account)
        return nullptr;
    for (NyPurpleAccount* record : accounts)
        if (record->account == account)
            return record;
    return nullptr;
}

uint NyPurpleApi::accountIdOf(PurpleAccount* account) const
{
    NyPurpleAccount* record = findAccount(account);
    return record ? record->id : NoAccountId;
}

void NyPurpleApi::emitAccountNotify(uint id, serviceNotify notify, const QString& text)
{
    if (id != NoAccountId) {
        Q_EMIT accountNotify(id, notify, text);
        return;
    }
    const QVector<NyPurpleAccount*> records = accounts;
    for (NyPurpleAccount* record : records)
        Q_EMIT accountNotify(record->id, notify, text);
}

QByteArray NyPurpleApi::normalizedName(const QString& login)
{
    const QByteArray utf8 = login.toLower().toUtf8();
    gchar* normal = g_utf8_normalize(utf8.constData(), -1, G_NORMALIZE_DEFAULT);
    const QByteArray result(normal ? normal : utf8.constData());
    g_free(normal);
    return result;
}

QByteArray NyPurpleApi::conversationName(const QString& name, GNormalizeMode mode)
{
    const QByteArray utf8 = name.toUtf8();
    gchar* normal = g_utf8_normalize(utf8.constData(), -1, mode);
    const QByteArray result(normal ? normal : utf8.constData());
    g_free(normal);
    return result;
}

QString NyPurpleApi::fromLibrary(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}

void NyPurpleApi::useLanguage(const QByteArray& code)
{
    NyLog::instance()->trace("NyPurpleApi - useLanguage %s\n", code.constData());
    // gettext reads LANGUAGE only where the messages are not in the "C"
    // locale: this thread alone takes a UTF-8 one for its messages, which
    // changes nothing else of the process.
    static locale_t messages = nullptr;
    if (!messages) {
        const char* current = setlocale(LC_MESSAGES, nullptr);
        if (!current || qstrcmp(current, "C") == 0 || qstrcmp(current, "POSIX") == 0) {
            locale_t base = duplocale(LC_GLOBAL_LOCALE);
            messages = base ? newlocale(LC_MESSAGES_MASK, "C.UTF-8", base) : nullptr;
            if (!messages && base)
                freelocale(base);
            if (messages)
                uselocale(messages);
        }
    }
    qputenv("LANGUAGE", code);
    bind_textdomain_codeset("pidgin", "UTF-8");
    // A text domain set again makes gettext forget the translations it had
    // looked up in the former language.
    textdomain(textdomain(nullptr));
    // The status words already reported are told again in the new language.
    NyPurpleApi* api = current();
    if (!api)
        return;
    for (NyPurpleAccount* record : api->accounts) {
        if (!record->account || !purple_account_is_connected(record->account))
            continue;
        GSList* buddies = purple_find_buddies(record->account, nullptr);
        for (GSList* node = buddies; node; node = node->next)
            api->buddyCalls.emitBuddy(static_cast<PurpleBuddy*>(node->data));
        g_slist_free(buddies);
    }
}

bool NyPurpleApi::isLibraryText(const char* text, const char* english)
{
    return text && (strcmp(text, english) == 0 || strcmp(text, dgettext("pidgin", english)) == 0);
}

// --- Requests ---------------------------------------------------------------------
// Each slot hands its request to the helper of its kind.

void NyPurpleApi::onAddXmpp(uint id, QString login, QString password)
{
    NyLog::instance()->trace("NyPurpleApi - onAddXmpp %u\n", id);
    accountCalls.add(id, login, password, NyPurpleXmppPlugin::protocolId);
}

void NyPurpleApi::onAddMsn(uint id, QString login, QString password)
{
    NyLog::instance()->trace("NyPurpleApi - onAddMsn %u\n", id);
    accountCalls.add(id, login, password, "prpl-msn");
}

void NyPurpleApi::onConnectAccount(uint id)
{
    accountCalls.connect(id);
}

void NyPurpleApi::onDisconnectAccount(uint id)
{
    accountCalls.disconnect(id);
}

void NyPurpleApi::onDeleteAccount(uint id)
{
    accountCalls.remove(id);
}

void NyPurpleApi::onRegisterAccount(uint id)
{
    accountCalls.registerOnServer(id);
}

void NyPurpleApi::onUnregisterAccount(uint id)
{
    accountCalls.unregisterOnServer(id);
}

void NyPurpleApi::onUpdateAccount(uint id, QString nick, Status status, QString statusText, QString picturePath)
{
    accountCalls.update(id, nick, status, statusText, picturePath);
}

void NyPurpleApi::onUpdatePrivacy(uint id, QVector<QString> allowed, QVector<QString> blocked)
{
    accountCalls.updatePrivacy(id, allowed, blocked);
}

void NyPurpleApi::onTrustCertificate(uint id, QString server, QString fingerprint)
{
    accountCalls.trustCertificate(id, server, fingerprint);
}

void NyPurpleApi::onRegisterContact(uint id, QString contact)
{
    buddyCalls.registerContact(id, contact);
}

void NyPurpleApi::onUnregisterContact(uint id, QString contact)
{
    buddyCalls.unregisterContact(id, contact);
}

void NyPurpleApi::onConfirmContact(uint id, QString login, bool accept)
{
    buddyCalls.confirmContact(id, login, accept);
}

void NyPurpleApi::onBlockContact(uint id, QString contact)
{
    buddyCalls.blockContact(id, contact);
}

void NyPurpleApi::onConversationOpen(uint id, QString name)
{
    conversationCalls.open(id, name);
}

void NyPurpleApi::onConversationWrite(uint id, QString name, QString, QString message)
{
    conversationCalls.write(id, name, message);
}

void NyPurpleApi::onChatOpen(uint id, QString room, QString password)
{
    conversationCalls.openChat(id, room, password);
}

void NyPurpleApi::onChatInvite(uint id, QString room, const QVector<QString> users)
{
    conversationCalls.invite(id, room, users);
}

void NyPurpleApi::onConfirmChat(uint id, QString room, bool accept)
{
    conversationCalls.confirmChat(id, room, accept);
}

void NyPurpleApi::onConversationClose(uint id, QString name)
{
    conversationCalls.close(id, name);
}

bool NyPurpleApi::isJoining(PurpleAccount* account, PurpleConversation* conversation) const
{
    // libpurple asks while the join is under way, before the room has its
    // conversation, and names no room: the account must be joining one. A
    // room already entered is never created again.
    if (!account || conversation)
        return false;
    NyPurpleAccount* record = findAccount(account);
    return record && record->isJoiningAny();
}

// --- Chat rooms -------------------------------------------------------------------

NyPurpleChatUser* NyPurpleApi::findUser(NyPurpleConversation* record, const QString& name)
{
    return NyPurpleRoomMembers::findUser(record, name);
}

void NyPurpleApi::queueInfoRequest(NyPurpleInfoRequest* request)
{
    members.queueInfoRequest(request);
}

NyPurpleChatUser* NyPurpleApi::addChatUser(NyPurpleConversation* record, const QString& name, bool ignored)
{
    return members.addChatUser(record, name, ignored);
}

void NyPurpleApi::renameChatUser(NyPurpleConversation* record, const QString& oldName, const QString& newName)
{
    members.renameChatUser(record, oldName, newName);
}

void NyPurpleApi::removeChatUser(NyPurpleConversation* record, const QString& name)
{
    members.removeChatUser(record, name);
}

void NyPurpleApi::deleteChatUser(NyPurpleChatUser* user)
{
    members.deleteChatUser(user);
}

void NyPurpleApi::deleteConversation(NyPurpleConversation* record)
{
    conversations.removeOne(record);
    members.dropRoom(record);
    delete record;
}

NyPurpleChatUser* NyPurpleApi::findChatUser(const QString& who, PurpleConnection* gc) const
{
    return members.findChatUser(who, gc);
}

void NyPurpleApi::tickChatUser(NyPurpleChatUser* user)
{
    members.tickChatUser(user);
}

void NyPurpleApi::updateChatUserInfo()
{
    members.updateChatUserInfo();
}

Status NyPurpleApi::notify_getStatus(const QString& text)
{
    return NyPurpleRoomMembers::notify_getStatus(text);
}

QString NyPurpleApi::notify_getStatusString(const QString& text)
{
    return NyPurpleRoomMembers::notify_getStatusString(text);
}

void NyPurpleApi::notify_getPhotoPath(NyPurpleChatUser* user, const QString& text)
{
    members.notify_getPhotoPath(user, text);
}

// --- Tick -------------------------------------------------------------------------

gboolean NyPurpleApi::onTick(gpointer)
{
    if (NyPurpleApi* api = current()) {
        api->reapChildren(0);
        api->picture();
        api->conversationCalls.tick();
        api->updateChatUserInfo();
    }
    return TRUE;
}

void NyPurpleApi::reapChildren(int waitMs)
{
    if (!libraryThread)
        return;
    // Only the children of the library's thread, each by its id, and only
    // once it has ended: the program's other children (the web page's
    // helpers, processes the GUI thread starts) are never waited for here.
    const QByteArray list = QByteArrayLiteral("/proc/self/task/") + QByteArray::number(qlonglong(libraryThread))
                            + QByteArrayLiteral("/children");
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        QFile file(QString::fromLatin1(list));
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QList<QByteArray> pids = file.readAll().simplified().split(' ');
        file.close();
        bool running = false;
        for (const QByteArray& text : pids) {
            bool isNumber = false;
            const pid_t pid = pid_t(text.toInt(&isNumber));
            if (!isNumber || pid <= 0)
                continue;
            if (waitpid(pid, nullptr, WNOHANG) == 0)
                running = true;
        }
        if (!running || clock.elapsed() >= waitMs)
            return;
        QThread::msleep(5);
    }
}

void NyPurpleApi::picture()
{
    const QVector<NyPurpleAccount*> records = accounts;
    for (NyPurpleAccount* record : records) {
        if (!accounts.contains(record))
            continue;
        roomListTick(record);
        if (!accounts.contains(record))
            continue;
        if (!record->account || !purple_account_is_connected(record->account))
            continue;
        if (record->pendingPicture.isEmpty() || record->pendingPicture == record->appliedPicture)
            continue;
        accountCalls.uploadPicture(record);
    }
}

// --- Core table -------------------------------------------------------------------

void NyPurpleApi::initPreference()
{
    // No public-address probing and no port mapping on the router: the
    // program never asks the network about itself.
    purple_prefs_add_none("/purple/network");
    purple_prefs_add_bool("/purple/network/auto_ip", FALSE);
    purple_prefs_add_bool("/purple/network/map_ports", FALSE);
    purple_prefs_set_bool("/purple/network/auto_ip", FALSE);
    purple_prefs_set_bool("/purple/network/map_ports", FALSE);
    keepPresenceOwn();
}

// The program sets the presence itself: the library neither reports the
// user idle nor turns the presence to away after some idle minutes, which
// would publish "away" while the window shows the status the user chose.
void NyPurpleApi::keepPresenceOwn()
{
    purple_prefs_add_none("/purple/away");
    purple_prefs_add_string("/purple/away/idle_reporting", "none");
    purple_prefs_add_bool("/purple/away/away_when_idle", FALSE);
    purple_prefs_set_string("/purple/away/idle_reporting", "none");
    purple_prefs_set_bool("/purple/away/away_when_idle", FALSE);
}

void NyPurpleApi::initPurple()
{
    NyPurpleCallbacks::installTables();
    purple_prefs_set_bool("/purple/network/auto_ip", FALSE);
    purple_prefs_set_bool("/purple/network/map_ports", FALSE);
    // The program keeps no record of conversations the user did not ask for.
    purple_prefs_set_bool("/purple/logging/log_ims", FALSE);
    purple_prefs_set_bool("/purple/logging/log_chats", FALSE);
    purple_prefs_set_bool("/purple/logging/log_system", FALSE);
    keepPresenceOwn();
}

void NyPurpleApi::endPurple()
{
}

// The XMPP plug-in names the program by this table's "name" wherever it
// describes itself (service discovery), the same to everyone. It answers a
// software version question with the program's name and "version" only when
// the table holds both; with either missing it gives the library's own name
// and version. The table lives as long as the program.
GHashTable* NyPurpleApi::uiInfo()
{
    static GHashTable* const info = [] {
        GHashTable* table = g_hash_table_new(g_str_hash, g_str_equal);
        g_hash_table_insert(table, const_cast<char*>("name"), const_cast<char*>(clientName));
        g_hash_table_insert(table, const_cast<char*>("version"), const_cast<char*>(clientVersion));
        return table;
    }();
    return info;
}

// --- Account table ----------------------------------------------------------------

void NyPurpleApi::accountAdded(PurpleAccount*, const char*, const char*, const char*, const char*)
{
}

// --- Conversation table -----------------------------------------------------------

PurpleConversation* NyPurpleApi::findNamedConversation(PurpleAccount* account, const QString& name)
{
    const QByteArray partner = conversationName(name, G_NORMALIZE_DEFAULT);
    return purple_find_conversation_with_account(PURPLE_CONV_TYPE_ANY, partner.constData(), account);
}

NyPurpleConversation* NyPurpleApi::findConversation(PurpleConversation* conversation) const
{
    for (NyPurpleConversation* record : conversations)
        if (record->conversation == conversation)
            return record;
    return nullptr;
}

convType NyPurpleApi::convTypeOf(PurpleConversation* conversation)
{
    return purple_conversation_get_type(conversation) == PURPLE_CONV_TYPE_CHAT ? CONV_CHAT : CONV_IM;
}

convMessageType NyPurpleApi::messageTypeFromFlags(PurpleMessageFlags flags)
{
    // The library's own errors (a message it could not send) are notices
    // too, never words of the partner.
    if (flags & (PURPLE_MESSAGE_SYSTEM | PURPLE_MESSAGE_ERROR))
        return CONV_MESSAGE_SYSTEM;
    if (flags & PURPLE_MESSAGE_SEND)
        return CONV_MESSAGE_SENT;
    return CONV_MESSAGE_RECEIVED;
}

QString NyPurpleApi::stripResource(PurpleConversation* conversation)
{
    const QString name = fromLibrary(purple_conversation_get_name(conversation));
    const qsizetype slash = name.indexOf(QLatin1Char('/'));
    return slash < 0 ? name : name.left(slash);
}

// --- Connection table -------------------------------------------------------------

void NyPurpleApi::ConnectionProgress(PurpleConnection*, const char*, size_t, size_t)
{
}

void NyPurpleApi::EmitAccountDisconnected(uint id)
{
    Q_EMIT accountDisconnected(id);
}

void NyPurpleApi::connectionNotice(PurpleConnection*, const char*)
{
}

// --- Notify table -----------------------------------------------------------------

// The notices name no account. The one that gives the server's reason for
// refusing a room goes with that refusal, which names its account (the
// user must not take a failure for success); every other notice is
// dropped. Those of an in-band registration come with their account
// through registrationDone, so that no other account ever hears of them.
void* NyPurpleApi::notifyMessage(PurpleNotifyMsgType type, const char* title, const char* primary,
                                 const char* secondary)
{
    NyPurpleApi* api = current();
    const char* reason = secondary && *secondary ? secondary : primary;
    if (api && type == PURPLE_NOTIFY_MSG_ERROR && api->conversationCalls.noteJoinError(title, reason))
        return nullptr;
    NyLog::instance()->trace("NyPurpleApi - notice %s dropped\n", title ? title : "");
    return nullptr;
}

// A room member's details, asked for by the details queue: anyone else's
// are ignored.
void* NyPurpleApi::notifyUserInfo(PurpleConnection* gc, const char* who, PurpleNotifyUserInfo* userInfo)
{
    NyPurpleApi* api = current();
    if (api && who && userInfo)
        api->members.notifyUserInfo(gc, who, userInfo);
    return nullptr;
}

// --- Request table ----------------------------------------------------------------
// The questions are answered by NyPurpleRequests.

void* NyPurpleApi::requestInput(const char* title, const char*, const char*, const char*, gboolean, gboolean, gchar*,
                                const char*, GCallback okCb, const char*, GCallback cancelCb, PurpleAccount* account,
                                const char*, PurpleConversation*, void* userData)
{
    if (NyPurpleApi* api = current())
        return api->requests.requestInput(title, okCb, cancelCb, account, userData);
    NyLog::instance()->trace("NyPurpleApi - requestInput %s left unanswered\n", title ? title : "");
    return nullptr;
}

void* NyPurpleApi::requestChoice(const char* title, const char*, const char*, int defaultValue, const char*, GCallback,
                                 const char*, GCallback cancelCb, PurpleAccount*, const char*, PurpleConversation*,
                                 void* userData, va_list)
{
    if (NyPurpleApi* api = current())
        return api->requests.requestChoice(title, defaultValue, cancelCb, userData);
    NyLog::instance()->trace("NyPurpleApi - requestChoice %s left unanswered\n", title ? title : "");
    return nullptr;
}

void* NyPurpleApi::requestAction(const char* title, const char* primary, const char*, int, PurpleAccount* account,
                                 const char* who, PurpleConversation* conversation, void* userData,
                                 size_t actionCount, va_list actions)
{
    if (NyPurpleApi* api = current())
        return api->requests.requestAction(title, primary, account, who, conversation, userData, actionCount,
                                           actions);
    NyLog::instance()->trace("NyPurpleApi - requestAction %s left unanswered\n", title ? title : "");
    return nullptr;
}

void* NyPurpleApi::requestField(const char* title, const char*, const char*, PurpleRequestFields* fields,
                                const char*, GCallback okCb, const char*, GCallback cancelCb, PurpleAccount* account,
                                const char*, PurpleConversation*, void* userData)
{
    if (NyPurpleApi* api = current())
        return api->requests.requestField(title, fields, okCb, cancelCb, account, userData);
    NyLog::instance()->trace("NyPurpleApi - requestField %s left unanswered\n", title ? title : "");
    return nullptr;
}

void* NyPurpleApi::requestFile(const char* title, const char*, gboolean, GCallback, GCallback cancelCb,
                               PurpleAccount*, const char*, PurpleConversation*, void* userData)
{
    if (NyPurpleApi* api = current())
        return api->requests.requestFile(title, cancelCb, userData);
    return nullptr;
}

void* NyPurpleApi::requestFolder(const char* title, const char*, GCallback, GCallback cancelCb, PurpleAccount*,
                                 const char*, PurpleConversation*, void* userData)
{
    if (NyPurpleApi* api = current())
        return api->requests.requestFolder(title, cancelCb, userData);
    return nullptr;
}

void NyPurpleApi::closeRequest(PurpleRequestType, void* uiHandle)
{
    if (NyPurpleApi* api = current())
        api->requests.closeRequest(uiHandle);
}

// --- Room lists ---------------------------------------------------------------------
// The queue of conference servers to list: NyPurpleRoomLists.

void NyPurpleApi::onRefreshChat(uint id, QString server)
{
    NyLog::instance()->trace("NyPurpleApi - onRefreshChat %u\n", id);
    roomLists.refreshChat(id, server);
}

void NyPurpleApi::startRoomList(NyPurpleAccount* record)
{
    roomLists.startRoomList(record);
}

void NyPurpleApi::roomListTick(NyPurpleAccount* record)
{
    roomLists.roomListTick(record);
}

void NyPurpleApi::startNextRoomList(NyPurpleAccount* record)
{
    roomLists.startNextRoomList(record);
}

void NyPurpleApi::Abort_currentServer(NyPurpleAccount* record)
{
    roomLists.Abort_currentServer(record);
}

QString NyPurpleApi::answerConferenceServer(PurpleAccount* account)
{
    return roomLists.answerConferenceServer(account);
}

int NyPurpleApi::roomUserCount(const QString& text)
{
    return NyPurpleRoomLists::roomUserCount(text);
}

QString NyPurpleApi::roomDescription(const QString& text)
{
    return NyPurpleRoomLists::roomDescription(text);
}

void NyPurpleApi::roomlistAddRoom(PurpleRoomlist* list, PurpleRoomlistRoom* room)
{
    if (NyPurpleApi* api = current())
        api->roomLists.roomlistAddRoom(list, room);
}

void NyPurpleApi::roomlistInProgress(PurpleRoomlist* list, gboolean inProgress)
{
    if (NyPurpleApi* api = current())
        api->roomLists.roomlistInProgress(list, inProgress);
}

void NyPurpleApi::roomlistDestroy(PurpleRoomlist* list)
{
    if (NyPurpleApi* api = current())
        api->roomLists.roomlistDestroy(list);
}

// --- End of room lists ------------------------------------------------------------
