#include "services/NyServiceManager.h"

#include "core/NyConnect.h"
#include "core/NyLog.h"
#include "core/NyServiceApi.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"

#include <QThread>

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

template <typename... Args, typename Handler>
void NyServiceManager::deliver(void (NyServiceApi::*result)(Args...), Handler handler)
{
    // The api emits in the library thread; the handler runs in this
    // manager's thread, after every result emitted before it. A result
    // emitted in this thread (an api living here) is handled at once.
    connect(
        api.data(), result, this,
        [handler, sender = results.sender(), own = thread()](Args... values) {
            if (QThread::currentThread() == own)
                handler(values...);
            else
                sender.post([handler, values...] { handler(values...); });
        },
        Qt::DirectConnection);
}

template <typename... Args>
void NyServiceManager::route(void (NyServiceApi::*result)(uint, Args...),
                             void (NyServiceInterpreter::*handler)(Args...))
{
    deliver(result, [this, handler](uint id, Args... values) {
        if (NyServiceInterpreter* account = FindService(id))
            (account->*handler)(values...);
    });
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
    route(&NyServiceApi::accountConnected, &NyServiceInterpreter::OnAccountConnected);
    route(&NyServiceApi::accountDisconnected, &NyServiceInterpreter::OnAccountDisconnected);
    route(&NyServiceApi::accountAdd, &NyServiceInterpreter::OnAccountAdd);
    route(&NyServiceApi::accountNotify, &NyServiceInterpreter::OnAccountNotify);
    route(&NyServiceApi::accountAddChat, &NyServiceInterpreter::OnAccountAddChat);
    route(&NyServiceApi::accountChatService, &NyServiceInterpreter::OnAccountChatService);
    // The contact's kind comes before the id, and its status crosses as a number.
    deliver(&NyServiceApi::contactAdd,
            [this](contactType type, uint id, QString login, QString alias, int status, QString statusText,
                   QString picture, bool blocked) {
                if (NyServiceInterpreter* account = FindService(id))
                    account->OnContactAdd(type, login, alias, Status(status), statusText, picture, blocked);
            });
    route(&NyServiceApi::conversationOpen, &NyServiceInterpreter::OnConversationOpen);
    route(&NyServiceApi::conversationClose, &NyServiceInterpreter::OnConversationClose);
    route(&NyServiceApi::conversationWrite, &NyServiceInterpreter::OnConversationWrite);
    route(&NyServiceApi::conversationWriteSent, &NyServiceInterpreter::OnConversationWriteSent);
    route(&NyServiceApi::conversationTyping, &NyServiceInterpreter::OnConversationTyping);
    route(&NyServiceApi::chatUpdateUser, &NyServiceInterpreter::OnChatUpdateUser);
    route(&NyServiceApi::chatRemoveUser, &NyServiceInterpreter::OnChatRemoveUser);
    route(&NyServiceApi::accountCertificateRefused, &NyServiceInterpreter::OnAccountCertificateRefused);
    route(&NyServiceApi::chatInvited, &NyServiceInterpreter::OnChatInvite);
    route(&NyServiceApi::chatTopic, &NyServiceInterpreter::OnChatTopic);
    route(&NyServiceApi::accountConnectionError, &NyServiceInterpreter::OnAccountConnectionError);
    route(&NyServiceApi::accountCertificateUntrusted, &NyServiceInterpreter::OnAccountCertificateUntrusted);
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

void NyServiceManager::TrustCertificate(uint id, QString server, QString fingerprint)
{
    Q_EMIT trustCertificate(id, server, fingerprint);
}
