#include "bridge/NyPurpleAccounts.h"

#include "bridge/NyPurpleAccount.h"
#include "bridge/NyPurpleApi.h"
#include "bridge/NyPurpleBuddies.h"
#include "bridge/NyPurpleFetchGuard.h"
#include "bridge/NyPurpleXmppPlugin.h"
#include "core/NyLog.h"

#include <QFile>

#include <buddyicon.h>
#include <privacy.h>
#include <prpl.h>
#include <server.h>
#include <xmlnode.h>

NyPurpleAccounts::NyPurpleAccounts(NyPurpleApi& owner)
    : api(owner)
{
}

void NyPurpleAccounts::add(uint id, const QString& login, const QString& password, const char* protocolId)
{
    if (!NyPurpleFetchGuard::check()) {
        // The library's own web requests would go out: no account of it may
        // connect, so none is made, whatever the account services ask.
        NyLog::instance()->trace("NyPurpleApi - web requests not refused: account %u cannot connect\n", id);
        api.accounts.append(new NyPurpleAccount(id, nullptr, password));
        return;
    }
    if (!purple_find_prpl(protocolId)) {
        // Nothing is made in libpurple; the id stays known so that a
        // connection request can be answered with a disconnection at once.
        NyLog::instance()->trace("NyPurpleApi - no %s protocol plug-in here: account %u cannot connect\n", protocolId, id);
        api.accounts.append(new NyPurpleAccount(id, nullptr, password));
        return;
    }
    PurpleAccount* account = generateAccount(login, protocolId);
    if (!account)
        return;
    if (api.findAccount(account)) {
        // libpurple keeps one account per login: another id holds it, and
        // sharing it would send one account's results to the other.
        NyLog::instance()->trace("NyPurpleApi - account %u names a library account in use: it cannot connect\n", id);
        api.accounts.append(new NyPurpleAccount(id, nullptr, password));
        return;
    }
    auto* record = new NyPurpleAccount(id, account, password);
    const QByteArray name = NyPurpleApi::normalizedName(login);
    purple_account_set_alias(account, name.constData());
    // Never let libpurple keep the password: it would write it to its
    // accounts file in the clear. It gets it again before each connection.
    purple_account_set_remember_password(account, FALSE);
    applyPassword(record);
    api.accounts.append(record);
    purple_account_set_enabled(account, NyPurpleApi::uiId, FALSE);
}

PurpleAccount* NyPurpleAccounts::generateAccount(const QString& login, const char* protocolId)
{
    const QByteArray name = NyPurpleApi::normalizedName(login);
    PurpleAccount* account = purple_account_new(name.constData(), protocolId);
    if (!account)
        return nullptr;
    // libpurple hands back the account it already knows for this login; a
    // new one joins its list, so that it is found again and freed at quit.
    if (!g_list_find(purple_accounts_get_all(), account))
        purple_accounts_add(account);
    return account;
}

void NyPurpleAccounts::applyPassword(NyPurpleAccount* record)
{
    // Exactly as typed: a normal form would change non-ASCII passwords.
    if (record->account)
        purple_account_set_password(record->account, record->password.toUtf8().constData());
}

void NyPurpleAccounts::connect(uint id)
{
    NyLog::instance()->trace("NyPurpleApi - Connecting %u\n", id);
    NyPurpleAccount* record = api.findAccountById(id);
    if (!record)
        return;
    if (!record->account) {
        NyLog::instance()->trace("NyPurpleApi - account %u has no protocol plug-in: reported disconnected\n", id);
        api.EmitAccountDisconnected(id);
        return;
    }
    applyPassword(record);
    // The GUI thread lists the account's contacts anew with each connection.
    record->buddyReports.clear();
    purple_account_set_enabled(record->account, NyPurpleApi::uiId, TRUE);
}

void NyPurpleAccounts::disconnect(uint id)
{
    NyLog::instance()->trace("NyPurpleApi - Disconnecting %u\n", id);
    NyPurpleAccount* record = api.findAccountById(id);
    if (!record)
        return;
    if (!record->account) {
        api.EmitAccountDisconnected(id);
        return;
    }
    purple_account_set_enabled(record->account, NyPurpleApi::uiId, FALSE);
}

void NyPurpleAccounts::remove(uint id)
{
    NyLog::instance()->trace("NyPurpleApi - Delete %u\n", id);
    if (NyPurpleAccount* record = api.findAccountById(id))
        dropRecord(record);
}

void NyPurpleAccounts::dropRecord(NyPurpleAccount* record)
{
    api.accounts.removeOne(record);
    PurpleAccount* account = record->account;
    api.requests.endRegistration(account);
    delete record;
    if (account && !api.unregisterQueue.contains(account))
        purple_account_set_enabled(account, NyPurpleApi::uiId, FALSE);
}

void NyPurpleAccounts::registerOnServer(uint id)
{
    NyLog::instance()->trace("NyPurpleApi - onRegisterAccount %u\n", id);
    NyPurpleAccount* record = api.findAccountById(id);
    if (!record || !record->account)
        return;
    PurpleAccount* account = record->account;
    // A registration opens a connection of its own: never beside another.
    if (purple_account_get_connection(account)) {
        NyLog::instance()->trace("NyPurpleApi - account %u has a connection: not registered\n", id);
        return;
    }
    applyPassword(record);
    api.requests.endRegistration(account);
    purple_account_set_register_callback(account, registrationDone, nullptr);
    purple_account_register(account);
    // The connection made for the registration; none when it failed at once.
    if (PurpleConnection* connection = purple_account_get_connection(account))
        api.requests.expectRegistration(account, connection);
}

void NyPurpleAccounts::registrationDone(PurpleAccount* account, gboolean succeeded, void*)
{
    NyPurpleApi* api = NyPurpleApi::current();
    if (!api)
        return;
    const uint id = api->accountIdOf(account);
    NyLog::instance()->trace("NyPurpleApi - registration of %u %s\n", id, succeeded ? "done" : "failed");
    if (id != NyPurpleApi::NoAccountId)
        api->emitAccountNotify(id, succeeded ? SERVICE_REGISTERED : SERVICE_NOT_REGISTERED, QString());
}

void NyPurpleAccounts::unregisterOnServer(uint id)
{
    NyLog::instance()->trace("NyPurpleApi - onUnregisterAccount %u\n", id);
    NyPurpleAccount* record = api.findAccountById(id);
    if (!record || !record->account)
        return;
    PurpleAccount* account = record->account;
    if (purple_account_is_connected(account)) {
        api.unregisterQueue.append(account);
        dropRecord(record);
        api.unregisterQueue.removeOne(account);
        purple_account_unregister(account, nullptr, nullptr);
        return;
    }
    if (!api.unregisterQueue.contains(account))
        api.unregisterQueue.append(account);
    // The connection that unregisters needs the password the record holds.
    applyPassword(record);
    dropRecord(record);
    purple_account_set_enabled(account, NyPurpleApi::uiId, TRUE);
}

void NyPurpleAccounts::update(uint id, const QString& nick, Status status, const QString& statusText,
                              const QString& picturePath)
{
    NyLog::instance()->trace("NyPurpleApi - onUpdateAccount %u\n", id);
    NyPurpleAccount* record = api.findAccountById(id);
    if (!record || !record->account)
        return;
    PurpleAccount* account = record->account;
    // Not connected: dropped; the account sends its presence again once connected.
    if (!purple_account_is_connected(account))
        return;
    PurpleStatusType* type = purple_account_get_status_type_with_primitive(account, NyPurpleBuddies::statusToPrimitive(status));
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
    NyPurpleAccount* still = api.findAccountById(id);
    if (!still)
        return;
    still->pendingPicture = picturePath;
    if (still->account && purple_account_is_connected(still->account))
        publishNick(still, nick);
}

void NyPurpleAccounts::publishNick(NyPurpleAccount* record, const QString& nick)
{
    PurpleAccount* account = record->account;
    if (nick == record->appliedNick || qstrcmp(purple_account_get_protocol_id(account), NyPurpleXmppPlugin::protocolId) != 0)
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

void NyPurpleAccounts::updatePrivacy(uint id, const QVector<QString>& allowed, const QVector<QString>& blocked)
{
    NyLog::instance()->trace("NyPurpleApi - onUpdatePrivacy %u\n", id);
    PurpleAccount* account = api.libraryAccountOf(id);
    if (!account)
        return;
    for (const QString& name : std::as_const(allowed))
        purple_privacy_allow(account, name.toUtf8().constData(), FALSE, FALSE);
    for (const QString& name : std::as_const(blocked))
        purple_privacy_deny(account, name.toUtf8().constData(), FALSE, FALSE);
}

void NyPurpleAccounts::uploadPicture(NyPurpleAccount* record)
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

void NyPurpleAccounts::connectionConnected(PurpleConnection* gc)
{
    PurpleAccount* account = purple_connection_get_account(gc);
    NyPurpleApi* api = NyPurpleApi::current();
    if (!account || !api)
        return;
    if (api->unregisterQueue.removeOne(account)) {
        purple_account_unregister(account, nullptr, nullptr);
        return;
    }
    const uint id = api->accountIdOf(account);
    NyLog::instance()->trace("NyPurpleApi - connectionConnected %u\n", id);
    if (id != NyPurpleApi::NoAccountId)
        Q_EMIT api->accountConnected(id, QString());
}

void NyPurpleAccounts::connectionDisconnected(PurpleConnection* gc)
{
    PurpleAccount* account = purple_connection_get_account(gc);
    NyPurpleApi* api = NyPurpleApi::current();
    if (!account || !api)
        return;
    const uint id = api->accountIdOf(account);
    NyLog::instance()->trace("NyPurpleApi - connectionDisconnected %u\n", id);
    // The library frees the data of the open requests with the connection:
    // they can no longer be answered. A registration ends with its connection.
    if (NyPurpleAccount* record = api->findAccount(account)) {
        record->clearAuthRequests();
        record->clearJoining();
        record->buddyReports.clear();
    }
    api->discovery.forget(account);
    api->requests.endRegistrationOn(gc);
    if (id != NyPurpleApi::NoAccountId)
        api->EmitAccountDisconnected(id);
}

void NyPurpleAccounts::connectionReportDisconnectReason(PurpleConnection* gc, PurpleConnectionError reason,
                                                   const char* text)
{
    PurpleAccount* account = purple_connection_get_account(gc);
    NyPurpleApi* api = NyPurpleApi::current();
    if (!account || !api)
        return;
    const uint id = api->accountIdOf(account);
    if (id == NyPurpleApi::NoAccountId)
        return;
    if (reason < PURPLE_CONNECTION_ERROR_CERT_NOT_PROVIDED || reason > PURPLE_CONNECTION_ERROR_CERT_OTHER_ERROR) {
        NyLog::instance()->trace("NyPurpleApi - connection of %u ended: error %d\n", id, int(reason));
        // A fatal error (a refused password or login, a name in use) would
        // come again on every new try; a network error need not.
        Q_EMIT api->accountConnectionError(id, NyPurpleApi::fromLibrary(text), bool(purple_connection_error_is_fatal(reason)));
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

void NyPurpleAccounts::trustCertificate(uint id, const QString& server, const QString& fingerprint)
{
    NyLog::instance()->trace("NyPurpleApi - onTrustCertificate %u\n", id);
    if (!api.findAccountById(id))
        return;
    api.certificates.trust(server, fingerprint);
}
