/*
 * Carries each account's requests to the library as signals that hold the account id, and brings
 * the library's results back to the account that holds that id. Requests leave through the
 * connections made in registerBaseApi. Results arrive in the library thread and pass through the
 * results queue, so they are handled in this manager's thread in the order they were emitted. When
 * an account leaves, its id is retired in every live manager until the library has caught up, so
 * the next account to get that id hears none of the old results. managers() is the shared state
 * that links the managers.
 */
#include "services/NyServiceManager.h"

#include "core/NyLog.h"
#include "core/NyServiceApi.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"

#include <QThread>

NyServiceManager::NyServiceManager(NyServiceApi* libraryApi)
{
    // Joining the shared list first means that an account removed from any manager retires its id
    // here as well.
    managers().append(this);
    registerBaseApi(libraryApi);
}

// Order matters: the accounts are removed while the api is still connected, so their delete
// requests still reach the library. The api is dropped only after this manager has left the list,
// and the final disconnect cuts any connections still left on this object.
NyServiceManager::~NyServiceManager()
{
    RemoveAllServices();
    managers().removeOne(this);
    disconnectApi();
    disconnect();
}

QVector<NyServiceManager*>& NyServiceManager::managers()
{
    // A function-local static, made on first use.
    static QVector<NyServiceManager*> all;
    return all;
}

void NyServiceManager::retire(uint id)
{
    // Results of an api in this thread are handled as they are emitted:
    // none can come late.
    if (!api || api->thread() == thread())
        return;
    // A count rather than a flag. If id 4 leaves twice before the library answers, the count
    // becomes 2, and only the second release frees the id.
    ++retiredIds[id];
    // Queued behind the delete request in the library thread, the release
    // enters this manager's queue behind every result emitted before it.
    QMetaObject::invokeMethod(
        api.data(), [sender = results.sender(), this, id] { sender.post([this, id] { release(id); }); },
        Qt::QueuedConnection);
}

void NyServiceManager::release(uint id)
{
    // A release for an id that is not held is ignored. This is the case after disconnectApi has
    // cleared the map.
    auto found = retiredIds.find(id);
    if (found != retiredIds.end() && --found.value() <= 0)
        retiredIds.erase(found);
}

// The delete request is emitted before any retire call, so it is queued in the library thread
// ahead of every release request that retire queues there.
void NyServiceManager::deleteFromLibrary(uint id)
{
    Q_EMIT deleteAccount(id);
    for (NyServiceManager* manager : std::as_const(managers()))
        manager->retire(id);
}

NyServiceInterpreter* NyServiceManager::resultTarget(uint id) const
{
    return retiredIds.contains(id) ? nullptr : FindService(id);
}

// The account is handed to the registry before it joins the list that FindService searches.
void NyServiceManager::AddService(NyServiceInterpreter& account)
{
    NyLog::instance()->trace("NyServiceManager - AddService\n");
    NyServiceController::instance()->RegisterService(account);
    services.append(&account);
}

void NyServiceManager::RemoveService(NyServiceInterpreter& account)
{
    NyLog::instance()->trace("NyServiceManager - RemoveService\n");
    // The loop starts again after each removal (i = -1), so an account listed twice is removed
    // twice. Each removal sends its own delete request and adds one more retirement of the id.
    for (int i = 0; i < services.size(); ++i) {
        if (services.at(i) != &account)
            continue;
        // After the registry's shut-down there is no id left to hand back,
        // and the registry must not be made anew for it.
        if (NyServiceController::exists())
            NyServiceController::instance()->UnregisterService(account);
        services.removeAt(i);
        deleteFromLibrary(account.getAccountId());
        i = -1;
    }
}

void NyServiceManager::RemoveAllServices()
{
    // The id is read and sent for deletion before the registry unregisters the account. The list
    // is cleared only after the loop, so the loop never sees the vector change under it.
    for (NyServiceInterpreter* account : std::as_const(services)) {
        deleteFromLibrary(account->getAccountId());
        if (NyServiceController::exists())
            NyServiceController::instance()->UnregisterService(*account);
    }
    services.clear();
}

// This and the request operations below only emit. With no api given, registerBaseApi made no
// connection for them, so they reach no library.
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

// The default answer. A protocol manager may override it.
bool NyServiceManager::isAvailable() const
{
    return true;
}

// The default answer. A protocol manager may override it.
bool NyServiceManager::refusesWebRequests() const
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
    // The id is taken off, and the account handler gets the remaining arguments. A result for an
    // unknown or retired id is dropped without a word.
    deliver(result, [this, handler](uint id, Args... values) {
        if (NyServiceInterpreter* account = resultTarget(id))
            (account->*handler)(values...);
    });
}

void NyServiceManager::registerBaseApi(NyServiceApi* libraryApi)
{
    // The api is stored even when it is null, so getApi and disconnectApi see the same state as
    // the connections do.
    api = libraryApi;
    if (!libraryApi)
        return;

    // Requests: one slot of the same name with "on" in front, in signal
    // order. The api lives in the library thread, so each is queued there
    // and the library handles them in the order they were sent.
    connect(this, &NyServiceManager::deleteAccount, libraryApi, &NyServiceApi::onDeleteAccount);
    connect(this, &NyServiceManager::connectAccount, libraryApi, &NyServiceApi::onConnectAccount);
    connect(this, &NyServiceManager::disconnectAccount, libraryApi, &NyServiceApi::onDisconnectAccount);
    connect(this, &NyServiceManager::updateAccount, libraryApi, &NyServiceApi::onUpdateAccount);
    connect(this, &NyServiceManager::registerAccount, libraryApi, &NyServiceApi::onRegisterAccount);
    connect(this, &NyServiceManager::unregisterAccount, libraryApi, &NyServiceApi::onUnregisterAccount);
    connect(this, &NyServiceManager::updatePrivacy, libraryApi, &NyServiceApi::onUpdatePrivacy);
    connect(this, &NyServiceManager::refreshChat, libraryApi, &NyServiceApi::onRefreshChat);
    connect(this, &NyServiceManager::registerContact, libraryApi, &NyServiceApi::onRegisterContact);
    connect(this, &NyServiceManager::unregisterContact, libraryApi, &NyServiceApi::onUnregisterContact);
    connect(this, &NyServiceManager::confirmContact, libraryApi, &NyServiceApi::onConfirmContact);
    connect(this, &NyServiceManager::blockContact, libraryApi, &NyServiceApi::onBlockContact);
    connect(this, &NyServiceManager::conversationOpen, libraryApi, &NyServiceApi::onConversationOpen);
    connect(this, &NyServiceManager::conversationWrite, libraryApi, &NyServiceApi::onConversationWrite);
    connect(this, &NyServiceManager::chatOpen, libraryApi, &NyServiceApi::onChatOpen);
    connect(this, &NyServiceManager::chatInvite, libraryApi, &NyServiceApi::onChatInvite);
    connect(this, &NyServiceManager::conversationClose, libraryApi, &NyServiceApi::onConversationClose);
    connect(this, &NyServiceManager::confirmChat, libraryApi, &NyServiceApi::onConfirmChat);
    connect(this, &NyServiceManager::trustCertificate, libraryApi, &NyServiceApi::onTrustCertificate);

    // Results: every manager hears every one and keeps those of its own ids.
    route(&NyServiceApi::accountConnected, &NyServiceInterpreter::OnAccountConnected);
    route(&NyServiceApi::accountDisconnected, &NyServiceInterpreter::OnAccountDisconnected);
    route(&NyServiceApi::accountAdd, &NyServiceInterpreter::OnAccountAdd);
    route(&NyServiceApi::accountNotify, &NyServiceInterpreter::OnAccountNotify);
    route(&NyServiceApi::accountAddChat, &NyServiceInterpreter::OnAccountAddChat);
    route(&NyServiceApi::accountChatService, &NyServiceInterpreter::OnAccountChatService);
    route(&NyServiceApi::accountChatNoAnswer, &NyServiceInterpreter::OnAccountChatNoAnswer);
    route(&NyServiceApi::accountChatListed, &NyServiceInterpreter::OnAccountChatListed);
    // The contact's kind comes before the id, and its status crosses as a number.
    deliver(&NyServiceApi::contactAdd,
            [this](contactType type, uint id, QString login, QString alias, int status, QString statusText,
                   QString picture, bool blocked) {
                // resultTarget is checked again here because this result bypasses route. Its id is
                // the second argument, not the first.
                if (NyServiceInterpreter* account = resultTarget(id))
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
    route(&NyServiceApi::chatJoinFailed, &NyServiceInterpreter::OnChatJoinFailed);
    route(&NyServiceApi::accountConnectionError, &NyServiceInterpreter::OnAccountConnectionError);
    route(&NyServiceApi::accountCertificateUntrusted, &NyServiceInterpreter::OnAccountCertificateUntrusted);
}

NyServiceInterpreter* NyServiceManager::FindService(uint id) const
{
    // A linear search that returns the first account with a matching id. Id 0 is not treated as
    // special.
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
        // Both directions are cut: the requests from this manager and the results from the api.
        disconnect(this, nullptr, api.data(), nullptr);
        disconnect(api.data(), nullptr, this, nullptr);
    }
    api = nullptr;
    // Nothing comes from that api any more, its releases neither.
    retiredIds.clear();
}

// Reaches the library only through the connection to onTrustCertificate made in registerBaseApi.
void NyServiceManager::TrustCertificate(uint id, QString server, QString fingerprint)
{
    Q_EMIT trustCertificate(id, server, fingerprint);
}
