#include "bridge/NyPurpleBuddies.h"

#include "bridge/NyPurpleAccount.h"
#include "bridge/NyPurpleApi.h"
#include "bridge/NyPurpleAuthRequest.h"
#include "bridge/NyPurpleXmppPlugin.h"
#include "core/NyLog.h"

#include <QFile>

#include <buddyicon.h>
#include <privacy.h>
#include <prpl.h>
#include <xmlnode.h>

#include <cstring>

NyPurpleBuddies::NyPurpleBuddies(NyPurpleApi& owner)
    : api(owner)
{
}

void NyPurpleBuddies::registerContact(uint id, const QString& contact)
{
    NyLog::instance()->trace("NyPurpleApi - onRegisterContact %u\n", id);
    PurpleAccount* account = api.libraryAccountOf(id);
    if (!account)
        return;
    const QByteArray name = NyPurpleApi::normalizedName(contact.trimmed());
    if (name.isEmpty())
        return;
    // The new buddy comes back as a contact through the new-node callback.
    PurpleBuddy* buddy = purple_buddy_new(account, name.constData(), nullptr);
    if (!buddy)
        return;
    purple_blist_add_buddy(buddy, nullptr, nullptr, nullptr);
    purple_account_add_buddy(account, buddy);
}

void NyPurpleBuddies::unregisterContact(uint id, const QString& contact)
{
    NyLog::instance()->trace("NyPurpleApi - onUnregisterContact %u\n", id);
    PurpleAccount* account = api.libraryAccountOf(id);
    if (!account)
        return;
    const QByteArray name = NyPurpleApi::normalizedName(contact.trimmed());
    if (name.isEmpty())
        return;
    PurpleBuddy* buddy = purple_find_buddy(account, name.constData());
    if (!buddy)
        return;
    purple_account_remove_buddy(account, buddy, purple_buddy_get_group(buddy));
    purple_blist_remove_buddy(buddy);
}

void NyPurpleBuddies::confirmContact(uint id, const QString& login, bool accept)
{
    NyLog::instance()->trace("NyPurpleApi - onConfirmContact %u\n", id);
    NyPurpleAccount* record = api.findAccountById(id);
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
        registerContact(id, login);
}

void NyPurpleBuddies::blockContact(uint id, const QString& contact)
{
    NyLog::instance()->trace("NyPurpleApi - onBlockContact %u\n", id);
    PurpleAccount* account = api.libraryAccountOf(id);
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
    if (PurpleBuddy* buddy = purple_find_buddy(account, name)) {
        // Asked only once the block is lifted: never of a contact still blocked.
        if (!permitted && purple_privacy_check(account, name))
            askPresence(buddy);
        emitBuddy(buddy);
    } else {
        Q_EMIT api.contactAdd(CONTACT_ACCOUNT, id, QString::fromUtf8(name), QString(), Offline, QString(), QString(),
                              permitted);
    }
    g_free(name);
}

// While a contact is blocked the server drops the contact's presence, and
// it answers the account's own presence with an error from the contact,
// which the library takes for the contact going offline. Lifting the block
// makes the server tell the contact about the account again, not the
// account about the contact: the account asks, with a probe sent after the
// unblock on the same stream, and the server answers with the contact's
// presence as it is now, or with its absence. Only a contact that lets the
// account see its presence is asked: for anyone else the server answers
// that the account is not subscribed, which would cancel the account's own
// request still waiting for the contact's answer.
void NyPurpleBuddies::askPresence(PurpleBuddy* buddy)
{
    PurpleConnection* gc = purple_account_get_connection(purple_buddy_get_account(buddy));
    if (!NyPurpleXmppPlugin::stream(gc))
        return;
    PurplePlugin* plugin = purple_connection_get_prpl(gc);
    PurplePluginProtocolInfo* info = PURPLE_PLUGIN_PROTOCOL_INFO(plugin);
    // The plug-in marks a contact that has not granted its presence, or
    // whose answer to the account's request is still awaited.
    const char* emblem = info && info->list_emblem ? info->list_emblem(buddy) : nullptr;
    if (emblem && std::strcmp(emblem, "not-authorized") == 0)
        return;
    NyLog::instance()->trace("NyPurpleApi - asking an unblocked contact's presence\n");
    xmlnode* probe = xmlnode_new("presence");
    xmlnode_set_attrib(probe, "type", "probe");
    xmlnode_set_attrib(probe, "to", purple_buddy_get_name(buddy));
    // The plug-in sends whatever goes through this signal, after its
    // listeners have seen it; one of them may have taken it.
    purple_signal_emit(plugin, "jabber-sending-xmlnode", gc, &probe);
    if (probe)
        xmlnode_free(probe);
}

void* NyPurpleBuddies::accountAuthorize(PurpleAccount* account, const char* remoteUser, const char*, const char* alias,
                                    const char* message, gboolean, PurpleAccountRequestAuthorizationCb authorizeCb,
                                    PurpleAccountRequestAuthorizationCb denyCb, void* userData)
{
    NyPurpleApi* api = NyPurpleApi::current();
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

void NyPurpleBuddies::requestAddBuddy(PurpleAccount* account, const char* remoteUser, const char*, const char* alias,
                                  const char*)
{
    if (!account || !remoteUser || !purple_account_get_connection(account))
        return;
    purple_blist_request_add_buddy(account, remoteUser, nullptr, alias);
}

void NyPurpleBuddies::buddyNewList(PurpleBuddyList*)
{
}

// A new buddy is reported once it is on the list: adding it there reports
// it through buddyUpdate right after. Reported here as well, every contact of
// a roster crossed to the GUI thread twice at log-in.
void NyPurpleBuddies::buddyNewNode(PurpleBlistNode* node)
{
    if (node && purple_blist_node_get_type(node) == PURPLE_BLIST_BUDDY_NODE)
        return;
    buddyUpdate(nullptr, node);
}

void NyPurpleBuddies::buddyUpdate(PurpleBuddyList*, PurpleBlistNode* node)
{
    if (!node)
        return;
    switch (purple_blist_node_get_type(node)) {
    case PURPLE_BLIST_BUDDY_NODE:
        if (NyPurpleApi* api = NyPurpleApi::current())
            api->buddyCalls.emitBuddy(reinterpret_cast<PurpleBuddy*>(node));
        break;
    case PURPLE_BLIST_CHAT_NODE:
        ChatAdd(reinterpret_cast<PurpleChat*>(node));
        break;
    default:
        break;
    }
}

// A buddy taken off the list is reported in full again if it comes back.
void NyPurpleBuddies::buddyRemove(PurpleBuddyList*, PurpleBlistNode* node)
{
    if (node && purple_blist_node_get_type(node) == PURPLE_BLIST_BUDDY_NODE)
        forgetBuddy(reinterpret_cast<PurpleBuddy*>(node));
}

void NyPurpleBuddies::ChatAdd(PurpleChat*)
{
}

void NyPurpleBuddies::emitBuddy(PurpleBuddy* buddy)
{
    PurpleAccount* account = purple_buddy_get_account(buddy);
    NyPurpleAccount* record = api.findAccount(account);
    if (!record)
        return;
    const char* name = purple_buddy_get_name(buddy);
    if (!name)
        return;
    NyPurpleBuddyReport report;
    if (const char* serverAlias = purple_buddy_get_server_alias(buddy))
        report.alias = QString::fromUtf8(serverAlias);
    else if (const char* localAlias = purple_buddy_get_local_buddy_alias(buddy))
        report.alias = QString::fromUtf8(localAlias);
    report.blocked = !purple_privacy_check(account, name);
    if (PurpleBuddyIcon* icon = purple_buddy_get_icon(buddy)) {
        if (char* path = purple_buddy_icon_get_full_path(icon)) {
            report.picturePath = QFile::decodeName(path);
            g_free(path);
        }
    }
    PurplePresence* presence = purple_buddy_get_presence(buddy);
    report.status = getBuddyStatus(presence);
    report.statusText = getBuddyStatusString(presence);
    // Each report crosses to the GUI thread and wakes it: one that says
    // again what the last one said is dropped.
    const QString login = QString::fromUtf8(name);
    const auto last = record->buddyReports.constFind(login);
    if (last != record->buddyReports.constEnd() && *last == report)
        return;
    record->buddyReports.insert(login, report);
    Q_EMIT api.contactAdd(CONTACT_ACCOUNT, record->id, login, report.alias, report.status, report.statusText,
                          report.picturePath, report.blocked);
}

void NyPurpleBuddies::forgetBuddy(PurpleBuddy* buddy)
{
    NyPurpleApi* api = NyPurpleApi::current();
    NyPurpleAccount* record = api ? api->findAccount(purple_buddy_get_account(buddy)) : nullptr;
    const char* name = purple_buddy_get_name(buddy);
    if (record && name)
        record->buddyReports.remove(QString::fromUtf8(name));
}

PurpleStatusPrimitive NyPurpleBuddies::statusToPrimitive(Status status)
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

Status NyPurpleBuddies::primitiveToStatus(PurpleStatusPrimitive primitive)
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

Status NyPurpleBuddies::getBuddyStatus(PurplePresence* presence)
{
    PurpleStatus* status = presence ? purple_presence_get_active_status(presence) : nullptr;
    if (!status)
        return Offline;
    return primitiveToStatus(purple_status_type_get_primitive(purple_status_get_type(status)));
}

QString NyPurpleBuddies::getBuddyStatusString(PurplePresence* presence)
{
    PurpleStatus* status = presence ? purple_presence_get_active_status(presence) : nullptr;
    if (!status)
        return QString();
    if (const char* message = purple_status_get_attr_string(status, "message"))
        return QString::fromUtf8(message);
    // The usual states say nothing more than the status itself; the others
    // ("Offline", "Extended away") are named in the library's language now,
    // not the one the account was made in.
    const PurpleStatusPrimitive primitive = purple_status_type_get_primitive(purple_status_get_type(status));
    if (primitive == PURPLE_STATUS_AVAILABLE || primitive == PURPLE_STATUS_AWAY
        || primitive == PURPLE_STATUS_UNAVAILABLE)
        return QString();
    return QString::fromUtf8(purple_primitive_get_name_from_type(primitive));
}
