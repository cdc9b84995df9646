#include "services/NyServiceManager.h"

#include "core/NyConnect.h"
#include "core/NyLog.h"
#include "services/NyServiceApi.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"

NyServiceManager::NyServiceManager(NyServiceApi* libraryApi)
{
    registerBaseApi(libraryApi);
}

NyServiceManager::~NyServiceManager()
{
    RemoveAllServices();
    disconnectApi();
    disconnect();
}

void NyServiceManager::AddService(NyServiceInterpreter& account)
{
    NyLog::instance()->trace("NyServiceManager - AddService\n");
    NyServiceController::instance()->RegisterService(account);
    services.append(&account);
}

void NyServiceManager::RemoveService(NyServiceInterpreter& account)
{
    NyLog::instance()->trace("NyServiceManager - RemoveService\n");
    for (int i = 0; i < services.size(); ++i) {
        if (services.at(i) != &account)
            continue;
        // After the registry's shut-down there is no id left to hand back,
        // and the registry must not be made anew for it.
        if (NyServiceController::exists())
            NyServiceController::instance()->UnregisterService(account);
        services.removeAt(i);
        Q_EMIT deleteAccount(account.getAccountId());
        i = -1;
    }
}

void NyServiceManager::RemoveAllServices()
{
    for (NyServiceInterpreter* account : std::as_const(services)) {
        Q_EMIT deleteAccount(account->getAccountId());
        if (NyServiceController::exists())
            NyServiceController::instance()->UnregisterService(*account);
    }
    services.clear();
}

void NyServiceManager::ConnectAccount(uint id)
{
    Q_EMIT connectAccount(id);
}

void NyServiceManager::DisconnectAccount(uint id)
{
    Q_EMIT disconnectAccount(id);
}

void NyServiceManager::UpdateAccount(uint id, QString nick, Status status, QString statusText, QString picture)
{
    Q_EMIT updateAccount(id, nick, status, statusText, picture);
}

void NyServiceManager::RegisterAccount(uint id)
{
    Q_EMIT registerAccount(id);
}

void NyServiceManager::UnregisterAccount(uint id)
{
    Q_EMIT unregisterAccount(id);
}

void NyServiceManager::UpdatePrivacy(uint id, QVector<QString> allowed, QVector<QString> blocked)
{
    Q_EMIT updatePrivacy(id, allowed, blocked);
}

void NyServiceManager::RefreshChat(uint id, QString server)
{
    Q_EMIT refreshChat(id, server);
}

void NyServiceManager::RegisterContact(uint id, QString login)
{
    Q_EMIT registerContact(id, login);
}

void NyServiceManager::UnregisterContact(uint id, QString login)
{
    Q_EMIT unregisterContact(id, login);
}

void NyServiceManager::ConfirmContact(uint id, QString login, bool accepted)
{
    Q_EMIT confirmContact(id, login, accepted);
}

void NyServiceManager::BlockContact(uint id, QString login)
{
    Q_EMIT blockContact(id, login);
}

void NyServiceManager::ConversationOpen(uint id, QString login)
{
    Q_EMIT conversationOpen(id, login);
}

void NyServiceManager::ConversationWrite(uint id, QString conversation, QString ownLogin, QString message)
{
    Q_EMIT conversationWrite(id, conversation, ownLogin, message);
}

void NyServiceManager::ChatOpen(uint id, QString room, QString password)
{
    Q_EMIT chatOpen(id, room, password);
}

void NyServiceManager::ConfirmChat(uint id, QString room, bool accepted)
{
    Q_EMIT confirmChat(id, room, accepted);
}

void NyServiceManager::ConversationClose(uint id, QString name)
{
    Q_EMIT conversationClose(id, name);
}

void NyServiceManager::ChatInvite(uint id, QString room, QVector<QString> logins)
{
    Q_EMIT chatInvite(id, room, logins);
}

bool NyServiceManager::isAvailable() const
{
    return true;
}

void NyServiceManager::registerBaseApi(NyServiceApi* libraryApi)
{
    api = libraryApi;
    if (!libraryApi)
        return;

    // Requests: one slot of the same name with "on" in front, in signal order.
    NyConnect::text(this, SIGNAL(deleteAccount(uint)), libraryApi, SLOT(onDeleteAccount(uint)));
    NyConnect::text(this, SIGNAL(connectAccount(uint)), libraryApi, SLOT(onConnectAccount(uint)));
    NyConnect::text(this, SIGNAL(disconnectAccount(uint)), libraryApi, SLOT(onDisconnectAccount(uint)));
    NyConnect::text(this, SIGNAL(updateAccount(uint,QString,Status,QString,QString)), libraryApi,
                    SLOT(onUpdateAccount(uint,QString,Status,QString,QString)));
    NyConnect::text(this, SIGNAL(registerAccount(uint)), libraryApi, SLOT(onRegisterAccount(uint)));
    NyConnect::text(this, SIGNAL(unregisterAccount(uint)), libraryApi, SLOT(onUnregisterAccount(uint)));
    NyConnect::text(this, SIGNAL(updatePrivacy(uint,QVector<QString>,QVector<QString>)), libraryApi,
                    SLOT(onUpdatePrivacy(uint,QVector<QString>,QVector<QString>)));
    NyConnect::text(this, SIGNAL(refreshChat(uint,QString)), libraryApi, SLOT(onRefreshChat(uint,QString)));
    NyConnect::text(this, SIGNAL(registerContact(uint,QString)), libraryApi, SLOT(onRegisterContact(uint,QString)));
    NyConnect::text(this, SIGNAL(unregisterContact(uint,QString)), libraryApi, SLOT(onUnregisterContact(uint,QString)));
    NyConnect::text(this, SIGNAL(confirmContact(uint,QString,bool)), libraryApi, SLOT(onConfirmContact(uint,QString,bool)));
    NyConnect::text(this, SIGNAL(blockContact(uint,QString)), libraryApi, SLOT(onBlockContact(uint,QString)));
    NyConnect::text(this, SIGNAL(conversationOpen(uint,QString)), libraryApi, SLOT(onConversationOpen(uint,QString)));
    NyConnect::text(this, SIGNAL(conversationWrite(uint,QString,QString,QString)), libraryApi,
                    SLOT(onConversationWrite(uint,QString,QString,QString)));
    NyConnect::text(this, SIGNAL(chatOpen(uint,QString,QString)), libraryApi, SLOT(onChatOpen(uint,QString,QString)));
    NyConnect::text(this, SIGNAL(chatInvite(uint,QString,const QVector<QString>)), libraryApi,
                    SLOT(onChatInvite(uint,QString,const QVector<QString>)));
    NyConnect::text(this, SIGNAL(conversationClose(uint,QString)), libraryApi, SLOT(onConversationClose(uint,QString)));
    NyConnect::text(this, SIGNAL(confirmChat(uint,QString,bool)), libraryApi, SLOT(onConfirmChat(uint,QString,bool)));
    NyConnect::text(this, SIGNAL(trustCertificate(uint,QString,QString)), libraryApi,
                    SLOT(onTrustCertificate(uint,QString,QString)));

    // Results: every manager hears every one and keeps those of its own ids.
    NyConnect::text(libraryApi, SIGNAL(accountConnected(uint,QString)), this, SLOT(onAccountConnected(uint,QString)));
    NyConnect::text(libraryApi, SIGNAL(accountDisconnected(uint)), this, SLOT(onAccountDisconnected(uint)));
    NyConnect::text(libraryApi, SIGNAL(accountAdd(uint,QString,QString)), this, SLOT(onAccountAdd(uint,QString,QString)));
    NyConnect::text(libraryApi, SIGNAL(accountNotify(uint,serviceNotify,QString)), this,
                    SLOT(onAccountNotify(uint,serviceNotify,QString)));
    NyConnect::text(libraryApi, SIGNAL(accountAddChat(uint,QString,QString,QString,uint)), this,
                    SLOT(onAccountAddChat(uint,QString,QString,QString,uint)));
    NyConnect::text(libraryApi, SIGNAL(contactAdd(contactType,uint,QString,QString,int,QString,QString,bool)), this,
                    SLOT(onContactAdd(contactType,uint,QString,QString,int,QString,QString,bool)));
    NyConnect::text(libraryApi, SIGNAL(conversationOpen(uint,QString,convType)), this,
                    SLOT(onConversationOpen(uint,QString,convType)));
    NyConnect::text(libraryApi, SIGNAL(conversationClose(uint,QString,convType)), this,
                    SLOT(onConversationClose(uint,QString,convType)));
    NyConnect::text(libraryApi, SIGNAL(conversationWrite(uint,QString,QString,QString,convType,convMessageType)), this,
                    SLOT(onConversationWrite(uint,QString,QString,QString,convType,convMessageType)));
    NyConnect::text(libraryApi, SIGNAL(conversationTyping(uint,QString,bool)), this,
                    SLOT(onConversationTyping(uint,QString,bool)));
    NyConnect::text(libraryApi, SIGNAL(chatUpdateUser(uint,QString,QString,QString,bool)), this,
                    SLOT(onChatUpdateUser(uint,QString,QString,QString,bool)));
    NyConnect::text(libraryApi, SIGNAL(chatRemoveUser(uint,QString,QString)), this,
                    SLOT(onChatRemoveUser(uint,QString,QString)));
    NyConnect::text(libraryApi, SIGNAL(accountCertificateRefused(uint,QString)), this,
                    SLOT(onAccountCertificateRefused(uint,QString)));
    NyConnect::text(libraryApi, SIGNAL(chatInvited(uint,QString,QString)), this,
                    SLOT(onChatInvited(uint,QString,QString)));
    NyConnect::text(libraryApi, SIGNAL(accountConnectionError(uint,QString,bool)), this,
                    SLOT(onAccountConnectionError(uint,QString,bool)));
    NyConnect::text(libraryApi, SIGNAL(accountCertificateUntrusted(uint,QString,QString,QDateTime,QDateTime)), this,
                    SLOT(onAccountCertificateUntrusted(uint,QString,QString,QDateTime,QDateTime)));
}

void NyServiceManager::onChatInvited(uint id, QString room, QString inviter)
{
    if (NyServiceInterpreter* account = FindService(id))
        account->OnChatInvite(room, inviter);
}

NyServiceInterpreter* NyServiceManager::FindService(uint id) const
{
    for (NyServiceInterpreter* account : services)
        if (account->getAccountId() == id)
            return account;
    return nullptr;
}

bool NyServiceManager::ContainsService(NyServiceInterpreter& account) const
{
    return services.contains(&account);
}

void NyServiceManager::disconnectApi()
{
    // A deleted api object has already lost its connections; touch nothing then.
    if (api) {
        disconnect(this, nullptr, api.data(), nullptr);
        disconnect(api.data(), nullptr, this, nullptr);
    }
    api = nullptr;
}

// --- Results ------------------------------------------------------------------

void NyServiceManager::onAccountConnected(uint id, QString text)
{
    if (NyServiceInterpreter* account = FindService(id))
        account->OnAccountConnected(text);
}

void NyServiceManager::onAccountDisconnected(uint id)
{
    if (NyServiceInterpreter* account = FindService(id))
        account->OnAccountDisconnected();
}

void NyServiceManager::onAccountAdd(uint id, QString login, QString message)
{
    if (NyServiceInterpreter* account = FindService(id))
        account->OnAccountAdd(login, message);
}

void NyServiceManager::onAccountNotify(uint id, serviceNotify notify, QString text)
{
    if (NyServiceInterpreter* account = FindService(id))
        account->OnAccountNotify(notify, text);
}

void NyServiceManager::onAccountAddChat(uint id, QString server, QString room, QString description, uint users)
{
    if (NyServiceInterpreter* account = FindService(id))
        account->OnAccountAddChat(server, room, description, users);
}

void NyServiceManager::onContactAdd(contactType type, uint id, QString login, QString alias, int status,
                                    QString statusText, QString picture, bool blocked)
{
    if (NyServiceInterpreter* account = FindService(id))
        account->OnContactAdd(type, login, alias, Status(status), statusText, picture, blocked);
}

void NyServiceManager::onConversationOpen(uint id, QString name, convType type)
{
    if (NyServiceInterpreter* account = FindService(id))
        account->OnConversationOpen(name, type);
}

void NyServiceManager::onConversationClose(uint id, QString name, convType type)
{
    if (NyServiceInterpreter* account = FindService(id))
        account->OnConversationClose(name, type);
}

void NyServiceManager::onConversationWrite(uint id, QString name, QString sender, QString message, convType type,
                                           convMessageType messageType)
{
    if (NyServiceInterpreter* account = FindService(id))
        account->OnConversationWrite(name, sender, message, type, messageType);
}

void NyServiceManager::onConversationTyping(uint id, QString name, bool typing)
{
    if (NyServiceInterpreter* account = FindService(id))
        account->OnConversationTyping(name, typing);
}

void NyServiceManager::onChatUpdateUser(uint id, QString room, QString user, QString alias, bool ignored)
{
    if (NyServiceInterpreter* account = FindService(id))
        account->OnChatUpdateUser(room, user, alias, ignored);
}

void NyServiceManager::onChatRemoveUser(uint id, QString room, QString user)
{
    if (NyServiceInterpreter* account = FindService(id))
        account->OnChatRemoveUser(room, user);
}

void NyServiceManager::onAccountCertificateRefused(uint id, QString server)
{
    if (NyServiceInterpreter* account = FindService(id))
        account->OnAccountCertificateRefused(server);
}

void NyServiceManager::onAccountCertificateUntrusted(uint id, QString server, QString fingerprint,
                                                     QDateTime validFrom, QDateTime validTo)
{
    if (NyServiceInterpreter* account = FindService(id))
        account->OnAccountCertificateUntrusted(server, fingerprint, validFrom, validTo);
}

void NyServiceManager::onAccountConnectionError(uint id, QString reason, bool fatal)
{
    if (NyServiceInterpreter* account = FindService(id))
        account->OnAccountConnectionError(reason, fatal);
}

void NyServiceManager::TrustCertificate(uint id, QString server, QString fingerprint)
{
    Q_EMIT trustCertificate(id, server, fingerprint);
}
