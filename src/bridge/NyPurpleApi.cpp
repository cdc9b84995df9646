#include "bridge/NyPurpleApi.h"

#include "bridge/NyPurpleAccount.h"
#include "bridge/NyPurpleAuthRequest.h"
#include "bridge/NyPurpleCallbacks.h"
#include "bridge/NyPurpleConversation.h"
#include "bridge/NyPurpleEventLoop.h"
#include "bridge/NyPurpleThread.h"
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

#include <libintl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

const char* const NyPurpleApi::uiId = "Nyvo";
const char* const NyPurpleApi::userFolder = "nyData/nyPurple/user";
const char* const NyPurpleApi::pluginFolder = "nyData/nyPurple/nyPlugin/";
const char* const NyPurpleApi::photoFolder = "nyData/nyTemp/";

namespace {

const char* const stateFiles[] = {
    "nyData/nyPurple/user/accounts.xml", "nyData/nyPurple/user/blist.xml", "nyData/nyPurple/user/prefs.xml",
    "nyData/nyPurple/user/status.xml",   "nyData/nyPurple/user/xmpp-caps.xml",
};

// Logins cross to libpurple lower-cased, as UTF-8, in one normal form.
QByteArray normalizedName(const QString& login)
{
    const QByteArray utf8 = login.toLower().toUtf8();
    gchar* normal = g_utf8_normalize(utf8.constData(), -1, G_NORMALIZE_DEFAULT);
    const QByteArray result(normal ? normal : utf8.constData());
    g_free(normal);
    return result;
}

// Conversation names cross as UTF-8 in one normal form, case kept.
QByteArray conversationName(const QString& name, GNormalizeMode mode)
{
    const QByteArray utf8 = name.toUtf8();
    gchar* normal = g_utf8_normalize(utf8.constData(), -1, mode);
    const QByteArray result(normal ? normal : utf8.constData());
    g_free(normal);
    return result;
}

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
    purple_signal_connect(purple_conversations_get_handle(), "chat-invited", &signalHandle,
                          PURPLE_CALLBACK(NyPurpleApi::ChatInvited), nullptr);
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
    purple_signals_disconnect_by_handle(&signalHandle);
    // The copies need the library's certificate code, which quitting unloads.
    certificates.clear();
    if (tickSource) {
        NyPurpleEventLoop::sourceRemove(tickSource);
        tickSource = 0;
    }
    purple_core_quit();
    // Quitting killed the resolvers: none may stay defunct.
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

QString NyPurpleApi::fromLibrary(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}

bool NyPurpleApi::isLibraryText(const char* text, const char* english)
{
    return text && (strcmp(text, english) == 0 || strcmp(text, dgettext("pidgin", english)) == 0);
}

// --- Status mapping ---------------------------------------------------------------

PurpleStatusPrimitive NyPurpleApi::statusToPrimitive(Status status)
{
    switch (status) {
    case Away:
        return PURPLE_STATUS_AWAY;
    case Busy:
        return PURPLE_STATUS_UNAVAILABLE;
    case Invisible:
        return PURPLE_STATUS_INVISIBLE;
    case Offline:
        return PURPLE_STATUS_OFFLINE;
    default:
        return PURPLE_STATUS_AVAILABLE;
    }
}

Status NyPurpleApi::primitiveToStatus(PurpleStatusPrimitive primitive)
{
    switch (primitive) {
    case PURPLE_STATUS_UNSET:
    case PURPLE_STATUS_OFFLINE:
        return Offline;
    case PURPLE_STATUS_UNAVAILABLE:
        return Busy;
    case PURPLE_STATUS_INVISIBLE:
        return Invisible;
    case PURPLE_STATUS_AWAY:
    case PURPLE_STATUS_EXTENDED_AWAY:
        return Away;
    default:
        return Online;
    }
}

Status NyPurpleApi::getBuddyStatus(PurplePresence* presence)
{
    PurpleStatus* status = presence ? purple_presence_get_active_status(presence) : nullptr;
    if (!status)
        return Offline;
    return primitiveToStatus(purple_status_type_get_primitive(purple_status_get_type(status)));
}

QString NyPurpleApi::getBuddyStatusString(PurplePresence* presence)
{
    PurpleStatus* status = presence ? purple_presence_get_active_status(presence) : nullptr;
    if (!status)
        return QString();
    if (const char* message = purple_status_get_attr_string(status, "message"))
        return QString::fromUtf8(message);
    const QString name = QString::fromUtf8(purple_status_get_name(status));
    static const char* const standardNames[] = { "Do Not Disturb", "Available", "Chatty", "Away", "Be Right Back", "Busy" };
    for (const char* standard : standardNames)
        if (name == QLatin1String(standard))
            return QString();
    return name;
}

// --- Account requests -------------------------------------------------------------

void NyPurpleApi::onAddXmpp(uint id, QString login, QString password)
{
    NyLog::instance()->trace("NyPurpleApi - onAddXmpp %u\n", id);
    newAccount(id, login, password, "prpl-jabber");
}

void NyPurpleApi::onAddMsn(uint id, QString login, QString password)
{
    NyLog::instance()->trace("NyPurpleApi - onAddMsn %u\n", id);
    newAccount(id, login, password, "prpl-msn");
}

void NyPurpleApi::newAccount(uint id, const QString& login, const QString& password, const char* protocolId)
{
    if (!purple_find_prpl(protocolId)) {
        // Nothing is made in libpurple; the id stays known so that a
        // connection request can be answered with a disconnection at once.
        NyLog::instance()->trace("NyPurpleApi - no %s protocol plug-in here: account %u cannot connect\n", protocolId, id);
        accounts.append(new NyPurpleAccount(id, nullptr, password));
        return;
    }
    PurpleAccount* account = generateAccount(login, protocolId);
    if (!account)
        return;
    if (findAccount(account)) {
        // libpurple keeps one account per login: another id holds it, and
        // sharing it would send one account's results to the other.
        NyLog::instance()->trace("NyPurpleApi - account %u names a library account in use: it cannot connect\n", id);
        accounts.append(new NyPurpleAccount(id, nullptr, password));
        return;
    }
    auto* record = new NyPurpleAccount(id, account, password);
    const QByteArray name = normalizedName(login);
    purple_account_set_alias(account, name.constData());
    // Never let libpurple keep the password: it would write it to its
    // accounts file in the clear. It gets it again before each connection.
    purple_account_set_remember_password(account, FALSE);
    applyPassword(record);
    accounts.append(record);
    purple_account_set_enabled(account, uiId, FALSE);
}

PurpleAccount* NyPurpleApi::generateAccount(const QString& login, const char* protocolId)
{
    const QByteArray name = normalizedName(login);
    PurpleAccount* account = purple_account_new(name.constData(), protocolId);
    if (!account)
        return nullptr;
    // libpurple hands back the account it already knows for this login; a
    // new one joins its list, so that it is found again and freed at quit.
    if (!g_list_find(purple_accounts_get_all(), account))
        purple_accounts_add(account);
    return account;
}

void NyPurpleApi::applyPassword(NyPurpleAccount* record)
{
    // Exactly as typed: a normal form would change non-ASCII passwords.
    if (record->account)
        purple_account_set_password(record->account, record->password.toUtf8().constData());
}

void NyPurpleApi::onConnectAccount(uint id)
{
    NyLog::instance()->trace("NyPurpleApi - Connecting %u\n", id);
    NyPurpleAccount* record = findAccountById(id);
    if (!record)
        return;
    if (!record->account) {
        NyLog::instance()->trace("NyPurpleApi - account %u has no protocol plug-in: reported disconnected\n", id);
        EmitAccountDisconnected(id);
        return;
    }
    applyPassword(record);
    purple_account_set_enabled(record->account, uiId, TRUE);
}

void NyPurpleApi::onDisconnectAccount(uint id)
{
    NyLog::instance()->trace("NyPurpleApi - Disconnecting %u\n", id);
    NyPurpleAccount* record = findAccountById(id);
    if (!record)
        return;
    if (!record->account) {
        EmitAccountDisconnected(id);
        return;
    }
    purple_account_set_enabled(record->account, uiId, FALSE);
}

void NyPurpleApi::onDeleteAccount(uint id)
{
    NyLog::instance()->trace("NyPurpleApi - Delete %u\n", id);
    if (NyPurpleAccount* record = findAccountById(id))
        dropRecord(record);
}

void NyPurpleApi::dropRecord(NyPurpleAccount* record)
{
    accounts.removeOne(record);
    PurpleAccount* account = record->account;
    requests.endRegistration(account);
    delete record;
    if (account && !unregisterQueue.contains(account))
        purple_account_set_enabled(account, uiId, FALSE);
}

void NyPurpleApi::onRegisterAccount(uint id)
{
    NyLog::instance()->trace("NyPurpleApi - onRegisterAccount %u\n", id);
    NyPurpleAccount* record = findAccountById(id);
    if (!record || !record->account)
        return;
    PurpleAccount* account = record->account;
    // A registration opens a connection of its own: never beside another.
    if (purple_account_get_connection(account)) {
        NyLog::instance()->trace("NyPurpleApi - account %u has a connection: not registered\n", id);
        return;
    }
    applyPassword(record);
    requests.endRegistration(account);
    purple_account_set_register_callback(account, registrationDone, nullptr);
    purple_account_register(account);
    // The connection made for the registration; none when it failed at once.
    if (PurpleConnection* connection = purple_account_get_connection(account))
        requests.expectRegistration(account, connection);
}

void NyPurpleApi::registrationDone(PurpleAccount* account, gboolean succeeded, void*)
{
    NyPurpleApi* api = current();
    if (!api)
        return;
    const uint id = api->accountIdOf(account);
    NyLog::instance()->trace("NyPurpleApi - registration of %u %s\n", id, succeeded ? "done" : "failed");
    if (id != NoAccountId)
        api->emitAccountNotify(id, succeeded ? SERVICE_REGISTERED : SERVICE_NOT_REGISTERED, QString());
}

void NyPurpleApi::onUnregisterAccount(uint id)
{
    NyLog::instance()->trace("NyPurpleApi - onUnregisterAccount %u\n", id);
    NyPurpleAccount* record = findAccountById(id);
    if (!record || !record->account)
        return;
    PurpleAccount* account = record->account;
    if (purple_account_is_connected(account)) {
        unregisterQueue.append(account);
        dropRecord(record);
        unregisterQueue.removeOne(account);
        purple_account_unregister(account, nullptr, nullptr);
        return;
    }
    if (!unregisterQueue.contains(account))
        unregisterQueue.append(account);
    // The connection that unregisters needs the password the record holds.
    applyPassword(record);
    dropRecord(record);
    purple_account_set_enabled(account, uiId, TRUE);
}

void NyPurpleApi::onUpdateAccount(uint id, QString nick, Status status, QString statusText, QString picturePath)
{
    NyLog::instance()->trace("NyPurpleApi - onUpdateAccount %u\n", id);
    NyPurpleAccount* record = findAccountById(id);
    if (!record || !record->account)
        return;
    PurpleAccount* account = record->account;
    // Not connected: dropped; the account sends its presence again once connected.
    if (!purple_account_is_connected(account))
        return;
    PurpleStatusType* type = purple_account_get_status_type_with_primitive(account, statusToPrimitive(status));
    if (!type)
        type = purple_account_get_status_type_with_primitive(account, PURPLE_STATUS_AVAILABLE);
    if (type) {
        const char* statusId = purple_status_type_get_id(type);
        if (statusText.isEmpty()) {
            purple_account_set_status(account, statusId, TRUE, static_cast<const char*>(nullptr));
        } else {
            // The library reads a status message as markup and strips its
            // tags; the user's text is plain and goes out as typed.
            const QByteArray text = statusText.toHtmlEscaped().toUtf8();
            purple_account_set_status(account, statusId, TRUE, "message", text.constData(),
                                      static_cast<const char*>(nullptr));
        }
    }
    // The status change may have ended the connection and the record with it.
    NyPurpleAccount* still = findAccountById(id);
    if (!still)
        return;
    still->pendingPicture = picturePath;
    if (still->account && purple_account_is_connected(still->account))
        publishNick(still, nick);
}

void NyPurpleApi::publishNick(NyPurpleAccount* record, const QString& nick)
{
    PurpleAccount* account = record->account;
    if (nick == record->appliedNick || qstrcmp(purple_account_get_protocol_id(account), "prpl-jabber") != 0)
        return;
    PurpleConnection* connection = purple_account_get_connection(account);
    if (!connection)
        return;
    NyLog::instance()->trace("NyPurpleApi - publishing the nick of %u\n", record->id);
    // The vCard the account holds (the server's own, read at log-in) keeps
    // everything else it says; only its nickname changes.
    const char* info = purple_account_get_user_info(account);
    xmlnode* vcard = info && *info ? xmlnode_from_str(info, -1) : nullptr;
    if (vcard && (!vcard->name || g_ascii_strcasecmp(vcard->name, "vCard") != 0)) {
        xmlnode_free(vcard);
        vcard = nullptr;
    }
    if (!vcard) {
        vcard = xmlnode_new("vCard");
        xmlnode_set_namespace(vcard, "vcard-temp");
    }
    while (xmlnode* old = xmlnode_get_child(vcard, "NICKNAME"))
        xmlnode_free(old);
    const QByteArray text = nick.toUtf8();
    if (!text.isEmpty())
        xmlnode_insert_data(xmlnode_new_child(vcard, "NICKNAME"), text.constData(), text.size());
    char* published = xmlnode_to_str(vcard, nullptr);
    xmlnode_free(vcard);
    purple_account_set_user_info(account, published);
    serv_set_info(connection, published);
    g_free(published);
    record->appliedNick = nick;
}

void NyPurpleApi::onUpdatePrivacy(uint id, QVector<QString> allowed, QVector<QString> blocked)
{
    NyLog::instance()->trace("NyPurpleApi - onUpdatePrivacy %u\n", id);
    PurpleAccount* account = libraryAccountOf(id);
    if (!account)
        return;
    for (const QString& name : std::as_const(allowed))
        purple_privacy_allow(account, name.toUtf8().constData(), FALSE, FALSE);
    for (const QString& name : std::as_const(blocked))
        purple_privacy_deny(account, name.toUtf8().constData(), FALSE, FALSE);
}

// --- Buddy list, contacts and authorisation ------------------------------------------

void NyPurpleApi::onRegisterContact(uint id, QString contact)
{
    NyLog::instance()->trace("NyPurpleApi - onRegisterContact %u\n", id);
    PurpleAccount* account = libraryAccountOf(id);
    if (!account)
        return;
    const QByteArray name = normalizedName(contact.trimmed());
    if (name.isEmpty())
        return;
    // The new buddy comes back as a contact through the new-node callback.
    PurpleBuddy* buddy = purple_buddy_new(account, name.constData(), nullptr);
    if (!buddy)
        return;
    purple_blist_add_buddy(buddy, nullptr, nullptr, nullptr);
    purple_account_add_buddy(account, buddy);
}

void NyPurpleApi::onUnregisterContact(uint id, QString contact)
{
    NyLog::instance()->trace("NyPurpleApi - onUnregisterContact %u\n", id);
    PurpleAccount* account = libraryAccountOf(id);
    if (!account)
        return;
    const QByteArray name = normalizedName(contact.trimmed());
    if (name.isEmpty())
        return;
    PurpleBuddy* buddy = purple_find_buddy(account, name.constData());
    if (!buddy)
        return;
    purple_account_remove_buddy(account, buddy, purple_buddy_get_group(buddy));
    purple_blist_remove_buddy(buddy);
}

void NyPurpleApi::onConfirmContact(uint id, QString login, bool accept)
{
    NyLog::instance()->trace("NyPurpleApi - onConfirmContact %u\n", id);
    NyPurpleAccount* record = findAccountById(id);
    if (!record)
        return;
    NyPurpleAuthRequest* request = record->findAuthRequest(login);
    if (!request) {
        NyLog::instance()->trace("NyPurpleApi - no request of that user to answer\n");
        return;
    }
    // Out of the list before the library runs: its answer may come back here.
    const PurpleAccountRequestAuthorizationCb answer = accept ? request->authorizeCb : request->denyCb;
    void* userData = request->userData;
    record->removeAuthRequest(login);
    if (answer)
        answer(userData);
    if (accept)
        onRegisterContact(id, login);
}

void NyPurpleApi::onBlockContact(uint id, QString contact)
{
    NyLog::instance()->trace("NyPurpleApi - onBlockContact %u\n", id);
    PurpleAccount* account = libraryAccountOf(id);
    if (!account)
        return;
    // As typed, in one normal form: the privacy lists compare names themselves.
    const QByteArray utf8 = contact.trimmed().toUtf8();
    if (utf8.isEmpty())
        return;
    gchar* name = g_utf8_normalize(utf8.constData(), -1, G_NORMALIZE_DEFAULT);
    if (!name)
        return;
    if (!purple_account_get_connection(account)) {
        g_free(name);
        return;
    }
    // Every call toggles: a permitted name is blocked, a blocked one allowed.
    const bool permitted = purple_privacy_check(account, name);
    if (permitted)
        purple_privacy_deny(account, name, FALSE, FALSE);
    else
        purple_privacy_allow(account, name, FALSE, FALSE);
    if (PurpleBuddy* buddy = purple_find_buddy(account, name))
        emitBuddy(buddy);
    else
        Q_EMIT contactAdd(CONTACT_ACCOUNT, id, QString::fromUtf8(name), QString(), Offline, QString(), QString(),
                          permitted);
    g_free(name);
}

// --- Conversations and rooms ----------------------------------------------------------

void NyPurpleApi::onConversationOpen(uint id, QString name)
{
    NyLog::instance()->trace("NyPurpleApi - onConversationOpen %u\n", id);
    PurpleAccount* account = libraryAccountOf(id);
    if (!account || !purple_account_is_connected(account))
        return;
    const QByteArray partner = conversationName(name, G_NORMALIZE_DEFAULT_COMPOSE);
    PurpleConversation* conversation =
        purple_find_conversation_with_account(PURPLE_CONV_TYPE_IM, partner.constData(), account);
    if (!conversation)
        conversation = purple_conversation_new(PURPLE_CONV_TYPE_IM, account, partner.constData());
    if (conversation)
        purple_conversation_present(conversation);
}

void NyPurpleApi::onConversationWrite(uint id, QString name, QString, QString message)
{
    NyLog::instance()->trace("NyPurpleApi - onConversationWrite %u\n", id);
    PurpleAccount* account = libraryAccountOf(id);
    if (!account)
        return;
    PurpleConversation* conversation = findNamedConversation(account, name);
    const bool connected = purple_account_is_connected(account);
    // A conversation the library has closed meanwhile opens again: what
    // the user wrote still goes to the partner.
    if (!conversation && connected) {
        const QByteArray partner = conversationName(name, G_NORMALIZE_DEFAULT_COMPOSE);
        conversation = purple_conversation_new(PURPLE_CONV_TYPE_IM, account, partner.constData());
    }
    if (!conversation || !connected) {
        // Not lost: the page shows it with the notice that it did not go.
        Q_EMIT conversationWrite(id, name, QString(), tr("The message was not sent: %1").arg(message), CONV_IM,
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

// --- Chat rooms -------------------------------------------------------------------

void NyPurpleApi::onChatOpen(uint id, QString room, QString password)
{
    NyLog::instance()->trace("NyPurpleApi - onChatOpen %u\n", id);
    PurpleAccount* account = libraryAccountOf(id);
    if (!account || room.size() >= roomNameLimit)
        return;
    PurpleConnection* gc = purple_account_get_connection(account);
    if (!gc)
        return;
    const QByteArray name = normalizedName(room);
    if (purple_find_conversation_with_account(PURPLE_CONV_TYPE_CHAT, name.constData(), account))
        return;
    if (NyPurpleAccount* record = findAccountById(id))
        record->markJoining(QString::fromUtf8(name));
    const int at = name.indexOf('@');
    const QByteArray roomPart = at < 0 ? name : name.left(at);
    const QByteArray serverPart = at < 0 ? QByteArray() : name.mid(at + 1);
    const QByteArray secret = password.toUtf8();
    GHashTable* components = g_hash_table_new_full(g_str_hash, g_str_equal, nullptr, g_free);
    g_hash_table_replace(components, const_cast<char*>("room"), g_strdup(roomPart.constData()));
    g_hash_table_replace(components, const_cast<char*>("server"), g_strdup(serverPart.constData()));
    g_hash_table_replace(components, const_cast<char*>("password"), g_strdup(secret.constData()));
    serv_join_chat(gc, components);
    // The protocol copies what it keeps of the components.
    g_hash_table_destroy(components);
}

void NyPurpleApi::onChatInvite(uint id, QString room, const QVector<QString> users)
{
    NyLog::instance()->trace("NyPurpleApi - onChatInvite %u\n", id);
    PurpleAccount* account = libraryAccountOf(id);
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
        serv_chat_invite(gc, purple_conv_chat_get_id(chat), nullptr, login.constData());
    }
}

int NyPurpleApi::ChatInvited(PurpleAccount* account, const char* inviter, const char* chat, const char*, GHashTable*)
{
    if (NyPurpleApi* api = current())
        api->requests.noteInvitation(account, inviter, chat);
    // Neither accepted nor declined here: libpurple asks, and the user answers.
    return 0;
}

void NyPurpleApi::onConfirmChat(uint id, QString room, bool accept)
{
    NyLog::instance()->trace("NyPurpleApi - onConfirmChat %u\n", id);
    if (PurpleAccount* account = libraryAccountOf(id))
        requests.confirmInvitation(account, room, accept);
}

bool NyPurpleApi::isJoining(PurpleAccount* account, PurpleConversation* conversation) const
{
    // libpurple asks while the join is under way, before the room has its
    // conversation, and names no room: the account must be joining one. A
    // room already entered is never created again.
    if (!account || conversation)
        return false;
    NyPurpleAccount* record = findAccount(account);
    return record && !record->joiningRooms.isEmpty();
}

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

void NyPurpleApi::onConversationClose(uint id, QString name)
{
    NyLog::instance()->trace("NyPurpleApi - onConversationClose %u\n", id);
    PurpleAccount* account = libraryAccountOf(id);
    if (!account)
        return;
    PurpleConversation* conversation = findNamedConversation(account, name);
    if (conversation) {
        purple_conversation_destroy(conversation);
        return;
    }
    // Whichever side holds a conversation of that name closes it.
    Q_EMIT conversationClose(id, name, CONV_IM);
    Q_EMIT conversationClose(id, name, CONV_CHAT);
}

// --- Tick -------------------------------------------------------------------------

gboolean NyPurpleApi::onTick(gpointer)
{
    if (NyPurpleApi* api = current()) {
        api->reapChildren(0);
        api->picture();
        api->tickConversations();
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

void NyPurpleApi::tickConversations()
{
    const QVector<NyPurpleConversation*> records = conversations;
    for (NyPurpleConversation* record : records) {
        if (!conversations.contains(record))
            continue;
        for (NyPurpleChatUser* user : std::as_const(record->members))
            tickChatUser(user);
        PurpleConversation* conversation = record->conversation;
        if (purple_conversation_get_type(conversation) != PURPLE_CONV_TYPE_IM)
            continue;
        const PurpleTypingState state = purple_conv_im_get_typing_state(PURPLE_CONV_IM(conversation));
        const uint id = accountIdOf(purple_conversation_get_account(conversation));
        if (state == PURPLE_TYPING && !record->typing) {
            record->typing = true;
            Q_EMIT conversationTyping(id, stripResource(conversation), true);
        } else if ((state == PURPLE_NOT_TYPING || state == PURPLE_TYPED) && record->typing) {
            record->typing = false;
            Q_EMIT conversationTyping(id, stripResource(conversation), false);
        }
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
        uploadPicture(record);
    }
}

void NyPurpleApi::uploadPicture(NyPurpleAccount* record)
{
    NyLog::instance()->trace("NyPurpleApi - uploading the picture of %u\n", record->id);
    const QByteArray path = QFile::encodeName(record->pendingPicture);
    gchar* contents = nullptr;
    gsize length = 0;
    if (g_file_get_contents(path.constData(), &contents, &length, nullptr)) {
        if (length > 0) {
            // libpurple frees the buffer it is given: it gets this copy of
            // the file, never data that something else still owns.
            purple_buddy_icons_set_account_icon(record->account, reinterpret_cast<guchar*>(contents), length);
            purple_account_set_buddy_icon_path(record->account, path.constData());
        } else {
            g_free(contents);
        }
    }
    // An unreadable picture is not tried again until another path comes.
    record->appliedPicture = record->pendingPicture;
    record->pendingPicture.clear();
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

// --- Account table ----------------------------------------------------------------

void NyPurpleApi::accountAdded(PurpleAccount*, const char*, const char*, const char*, const char*)
{
}

void NyPurpleApi::requestAddBuddy(PurpleAccount* account, const char* remoteUser, const char*, const char* alias,
                                  const char*)
{
    if (!account || !remoteUser || !purple_account_get_connection(account))
        return;
    purple_blist_request_add_buddy(account, remoteUser, nullptr, alias);
}

void* NyPurpleApi::accountAuthorize(PurpleAccount* account, const char* remoteUser, const char*, const char* alias,
                                    const char* message, gboolean, PurpleAccountRequestAuthorizationCb authorizeCb,
                                    PurpleAccountRequestAuthorizationCb denyCb, void* userData)
{
    NyPurpleApi* api = current();
    NyPurpleAccount* record = api ? api->findAccount(account) : nullptr;
    if (!record)
        return nullptr;
    const QString user = QString::fromUtf8(remoteUser ? remoteUser : "");
    if (user.isEmpty())
        return nullptr;
    NyLog::instance()->trace("NyPurpleApi - accountAuthorize %u\n", record->id);
    // A request repeated while the first waits adds nothing: the server
    // replays waiting requests at every log-in, and a sender may repeat.
    if (!record->addAuthRequest(user, userData, QString::fromUtf8(alias ? alias : ""), authorizeCb, denyCb))
        return nullptr;
    // Only the user answers, through onConfirmContact: no handle is given back.
    Q_EMIT api->accountAdd(record->id, user, QString::fromUtf8(message ? message : ""));
    return nullptr;
}

// --- Buddy-list table -------------------------------------------------------------

void NyPurpleApi::buddyNewList(PurpleBuddyList*)
{
}

void NyPurpleApi::buddyNewNode(PurpleBlistNode* node)
{
    buddyUpdate(nullptr, node);
}

void NyPurpleApi::buddyUpdate(PurpleBuddyList*, PurpleBlistNode* node)
{
    if (!node)
        return;
    switch (purple_blist_node_get_type(node)) {
    case PURPLE_BLIST_BUDDY_NODE:
        if (NyPurpleApi* api = current())
            api->emitBuddy(reinterpret_cast<PurpleBuddy*>(node));
        break;
    case PURPLE_BLIST_CHAT_NODE:
        ChatAdd(reinterpret_cast<PurpleChat*>(node));
        break;
    default:
        break;
    }
}

void NyPurpleApi::ChatAdd(PurpleChat*)
{
}

void NyPurpleApi::emitBuddy(PurpleBuddy* buddy)
{
    PurpleAccount* account = purple_buddy_get_account(buddy);
    const uint id = accountIdOf(account);
    if (id == NoAccountId)
        return;
    const char* name = purple_buddy_get_name(buddy);
    if (!name)
        return;
    QString alias;
    if (const char* serverAlias = purple_buddy_get_server_alias(buddy))
        alias = QString::fromUtf8(serverAlias);
    else if (const char* localAlias = purple_buddy_get_local_buddy_alias(buddy))
        alias = QString::fromUtf8(localAlias);
    const bool blocked = !purple_privacy_check(account, name);
    QString picturePath;
    if (PurpleBuddyIcon* icon = purple_buddy_get_icon(buddy)) {
        if (char* path = purple_buddy_icon_get_full_path(icon)) {
            picturePath = QFile::decodeName(path);
            g_free(path);
        }
    }
    PurplePresence* presence = purple_buddy_get_presence(buddy);
    Q_EMIT contactAdd(CONTACT_ACCOUNT, id, QString::fromUtf8(name), alias, getBuddyStatus(presence),
                      getBuddyStatusString(presence), picturePath, blocked);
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

void NyPurpleApi::conversationConvNew(PurpleConversation* conversation)
{
    NyPurpleApi* api = current();
    if (!api || api->findConversation(conversation))
        return;
    auto* record = new NyPurpleConversation;
    record->conversation = conversation;
    record->name = fromLibrary(purple_conversation_get_name(conversation));
    api->conversations.append(record);
    PurpleAccount* account = purple_conversation_get_account(conversation);
    // A room entered is no longer being joined.
    if (purple_conversation_get_type(conversation) == PURPLE_CONV_TYPE_CHAT)
        if (NyPurpleAccount* owner = api->findAccount(account))
            owner->joiningRooms.removeOne(record->name.toLower());
    const uint id = api->accountIdOf(account);
    if (id == NoAccountId)
        return;
    Q_EMIT api->conversationOpen(id, record->name, convTypeOf(conversation));
}

void NyPurpleApi::conversationConvDestroy(PurpleConversation* conversation)
{
    NyPurpleApi* api = current();
    NyPurpleConversation* record = api ? api->findConversation(conversation) : nullptr;
    if (!record)
        return;
    PurpleAccount* account = purple_conversation_get_account(conversation);
    const uint id = api->accountIdOf(account);
    if (NyPurpleAccount* owner = api->findAccount(account))
        owner->joiningRooms.removeOne(record->name.toLower());
    if (id != NoAccountId)
        Q_EMIT api->conversationClose(id, record->name, convTypeOf(conversation));
    api->deleteConversation(record);
}

void NyPurpleApi::writeConversation(PurpleConversation* conversation, const char* who, const char* alias,
                                    const char* message, PurpleMessageFlags flags, time_t)
{
    NyPurpleApi* api = current();
    if (!api || !conversation)
        return;
    QString sender;
    if (alias && *alias)
        sender = QString::fromUtf8(alias);
    else if (who && *who)
        sender = QString::fromUtf8(who);
    gchar* linked = purple_markup_linkify(message ? message : "");
    const QString text = fromLibrary(linked);
    g_free(linked);
    Q_EMIT api->conversationWrite(api->accountIdOf(purple_conversation_get_account(conversation)),
                                  fromLibrary(purple_conversation_get_name(conversation)), sender, text,
                                  convTypeOf(conversation), messageTypeFromFlags(flags));
}

void NyPurpleApi::conversationChatAddUsers(PurpleConversation* conversation, GList* buddies, gboolean)
{
    NyPurpleApi* api = current();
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
        const QString name = fromLibrary(buddy->name);
        Q_EMIT api->chatUpdateUser(id, record->name, name, fromLibrary(buddy->alias), ignored);
        api->addChatUser(record, name, ignored);
    }
}

void NyPurpleApi::conversationRenameUser(PurpleConversation* conversation, const char* oldName, const char* newName,
                                         const char* newAlias)
{
    NyPurpleApi* api = current();
    NyPurpleConversation* record = api ? api->findConversation(conversation) : nullptr;
    PurpleConvChat* chat = purple_conversation_get_chat_data(conversation);
    if (!record || !chat || !oldName || !newName)
        return;
    const bool ignored = purple_conv_chat_is_user_ignored(chat, newName);
    api->renameChatUser(record, fromLibrary(oldName), fromLibrary(newName));
    const uint id = api->accountIdOf(purple_conversation_get_account(conversation));
    Q_EMIT api->chatRemoveUser(id, record->name, fromLibrary(oldName));
    Q_EMIT api->chatUpdateUser(id, record->name, fromLibrary(newName), fromLibrary(newAlias), ignored);
}

void NyPurpleApi::conversationChatRemoveUsers(PurpleConversation* conversation, GList* users)
{
    NyPurpleApi* api = current();
    NyPurpleConversation* record = api ? api->findConversation(conversation) : nullptr;
    if (!record)
        return;
    const uint id = api->accountIdOf(purple_conversation_get_account(conversation));
    for (GList* node = users; node; node = node->next) {
        const QString name = fromLibrary(static_cast<const char*>(node->data));
        Q_EMIT api->chatRemoveUser(id, record->name, name);
        api->removeChatUser(record, name);
    }
}

// --- Connection table -------------------------------------------------------------

void NyPurpleApi::ConnectionProgress(PurpleConnection*, const char*, size_t, size_t)
{
}

void NyPurpleApi::connectionConnected(PurpleConnection* gc)
{
    PurpleAccount* account = purple_connection_get_account(gc);
    NyPurpleApi* api = current();
    if (!account || !api)
        return;
    if (api->unregisterQueue.removeOne(account)) {
        purple_account_unregister(account, nullptr, nullptr);
        return;
    }
    const uint id = api->accountIdOf(account);
    NyLog::instance()->trace("NyPurpleApi - connectionConnected %u\n", id);
    if (id != NoAccountId)
        Q_EMIT api->accountConnected(id, QString());
}

void NyPurpleApi::connectionDisconnected(PurpleConnection* gc)
{
    PurpleAccount* account = purple_connection_get_account(gc);
    NyPurpleApi* api = current();
    if (!account || !api)
        return;
    const uint id = api->accountIdOf(account);
    NyLog::instance()->trace("NyPurpleApi - connectionDisconnected %u\n", id);
    // The library frees the data of the open requests with the connection:
    // they can no longer be answered. A registration ends with its connection.
    if (NyPurpleAccount* record = api->findAccount(account)) {
        record->clearAuthRequests();
        record->joiningRooms.clear();
    }
    api->requests.endRegistrationOn(gc);
    if (id != NoAccountId)
        api->EmitAccountDisconnected(id);
}

void NyPurpleApi::EmitAccountDisconnected(uint id)
{
    Q_EMIT accountDisconnected(id);
}

void NyPurpleApi::connectionNotice(PurpleConnection*, const char*)
{
}

void NyPurpleApi::connectionReportDisconnectReason(PurpleConnection* gc, PurpleConnectionError reason,
                                                   const char* text)
{
    PurpleAccount* account = purple_connection_get_account(gc);
    NyPurpleApi* api = current();
    if (!account || !api)
        return;
    const uint id = api->accountIdOf(account);
    if (id == NoAccountId)
        return;
    if (reason < PURPLE_CONNECTION_ERROR_CERT_NOT_PROVIDED || reason > PURPLE_CONNECTION_ERROR_CERT_OTHER_ERROR) {
        NyLog::instance()->trace("NyPurpleApi - connection of %u ended: error %d\n", id, int(reason));
        // A fatal error (a refused password or login, a name in use) would
        // come again on every new try; a network error need not.
        Q_EMIT api->accountConnectionError(id, fromLibrary(text), bool(purple_connection_error_is_fatal(reason)));
        return;
    }
    // The certificate is checked against the host connected to: the
    // connect server when one is set, else the login's domain.
    QString server = QString::fromUtf8(purple_account_get_string(account, "connect_server", ""));
    if (server.isEmpty()) {
        const QString username = QString::fromUtf8(purple_account_get_username(account));
        server = username.section(QLatin1Char('@'), 1).section(QLatin1Char('/'), 0, 0);
    }
    NyLog::instance()->trace("NyPurpleApi - certificate of %s refused for %u\n", qPrintable(server), id);
    if (const NyPurpleCertificates::Seen* seen = api->certificates.offer(server))
        Q_EMIT api->accountCertificateUntrusted(id, server, seen->fingerprint, seen->validFrom, seen->validTo);
    else
        Q_EMIT api->accountCertificateRefused(id, server);
}

void NyPurpleApi::onTrustCertificate(uint id, QString server, QString fingerprint)
{
    NyLog::instance()->trace("NyPurpleApi - onTrustCertificate %u\n", id);
    if (!findAccountById(id))
        return;
    certificates.trust(server, fingerprint);
}

// --- Notify table -----------------------------------------------------------------

// Every notice is dropped. Those of an in-band registration name no account:
// its outcome comes with its account through registrationDone, so that no
// other account ever hears of it.
void* NyPurpleApi::notifyMessage(PurpleNotifyMsgType, const char* title, const char*, const char*)
{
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
                                const char*, GCallback okCb, const char*, GCallback, PurpleAccount* account,
                                const char*, PurpleConversation*, void* userData)
{
    if (NyPurpleApi* api = current())
        return api->requests.requestInput(title, okCb, account, userData);
    NyLog::instance()->trace("NyPurpleApi - requestInput %s left unanswered\n", title ? title : "");
    return nullptr;
}

void* NyPurpleApi::requestChoice(const char* title, const char*, const char*, int, const char*, GCallback, const char*,
                                 GCallback, PurpleAccount*, const char*, PurpleConversation*, void*, va_list)
{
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
                                const char*, GCallback okCb, const char*, GCallback, PurpleAccount* account,
                                const char*, PurpleConversation*, void* userData)
{
    if (NyPurpleApi* api = current())
        return api->requests.requestField(title, fields, okCb, account, userData);
    NyLog::instance()->trace("NyPurpleApi - requestField %s left unanswered\n", title ? title : "");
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
