#pragma once

#include "core/NyCallQueue.h"
#include "core/NyTypes.h"
#include "core/NyServiceApi.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

class NyServiceInterpreter;

// Base of the protocol managers. Accounts never talk to the library: they
// call a request operation here, which emits a request signal carrying the
// account id; the library's api object answers with result signals, which
// every manager receives and hands to the account holding that id.
class NyServiceManager : public QObject
{
    Q_OBJECT
public:
    explicit NyServiceManager(NyServiceApi* api);
    ~NyServiceManager() override;

    virtual void AddService(NyServiceInterpreter& account);
    virtual void RemoveService(NyServiceInterpreter& account);
    virtual void RemoveAllServices();
    virtual void ConnectAccount(uint id);
    virtual void DisconnectAccount(uint id);
    virtual void UpdateAccount(uint id, QString nick, Status status, QString statusText, QString picture);
    virtual void RegisterAccount(uint id);
    virtual void UnregisterAccount(uint id);
    virtual void UpdatePrivacy(uint id, QVector<QString> allowed, QVector<QString> blocked);
    virtual void RefreshChat(uint id, QString server);
    virtual void RegisterContact(uint id, QString login);
    virtual void UnregisterContact(uint id, QString login);
    virtual void ConfirmContact(uint id, QString login, bool accepted);
    virtual void BlockContact(uint id, QString login);
    virtual void ConversationOpen(uint id, QString login);
    virtual void ConversationWrite(uint id, QString conversation, QString ownLogin, QString message);
    virtual void ChatOpen(uint id, QString room, QString password);
    virtual void ConversationClose(uint id, QString name);
    virtual void ChatInvite(uint id, QString room, QVector<QString> logins);
    virtual void ConfirmChat(uint id, QString room, bool accepted);
    // Pins the server's certificate of that fingerprint, which the user trusts.
    void TrustCertificate(uint id, QString server, QString fingerprint);
    virtual void registerBaseApi(NyServiceApi* api);
    // Whether this system can connect accounts of the protocol at all, and
    // the protocol's name as the user knows it.
    virtual bool isAvailable() const;
    virtual QString protocolName() const = 0;
    // Whether the library refuses the web requests of its own that it would
    // make for the protocol's accounts; while it does not, none connects.
    virtual bool refusesWebRequests() const;

    NyServiceInterpreter* FindService(uint id) const;
    bool ContainsService(NyServiceInterpreter& account) const;
    void disconnectApi();

    const QVector<NyServiceInterpreter*>& getServices() const { return services; }
    NyServiceApi* getApi() const { return api.data(); }

Q_SIGNALS:
    void deleteAccount(uint id);
    void connectAccount(uint id);
    void disconnectAccount(uint id);
    void updateAccount(uint id, QString nick, Status status, QString statusText, QString picture);
    void registerAccount(uint id);
    void unregisterAccount(uint id);
    void updatePrivacy(uint id, QVector<QString> allowed, QVector<QString> blocked);
    void refreshChat(uint id, QString server);
    void registerContact(uint id, QString login);
    void unregisterContact(uint id, QString login);
    void confirmContact(uint id, QString login, bool accepted);
    void blockContact(uint id, QString login);
    // Declared for completeness: unblocking goes through blockContact, which toggles.
    void unblockContact(uint id, QString login);
    void conversationOpen(uint id, QString login);
    void conversationWrite(uint id, QString conversation, QString ownLogin, QString message);
    void chatOpen(uint id, QString room, QString password);
    void chatInvite(uint id, QString room, const QVector<QString> logins);
    void confirmChat(uint id, QString room, bool accepted);
    void conversationClose(uint id, QString name);
    void trustCertificate(uint id, QString server, QString fingerprint);

private:
    // Hands one result of the api to the handler in this manager's thread,
    // through the queue of results.
    template <typename... Args, typename Handler>
    void deliver(void (NyServiceApi::*result)(Args...), Handler handler);
    // Connects one result of the api to the handler of the account that
    // holds the result's id.
    template <typename... Args>
    void route(void (NyServiceApi::*result)(uint, Args...), void (NyServiceInterpreter::*handler)(Args...));
    // The account a result of that id goes to: none while the id is retired.
    NyServiceInterpreter* resultTarget(uint id) const;
    // The id of an account that left a manager (this one or another: the
    // registry hands ids out over both protocols) until every result the
    // library emitted for it before it took the delete request has been
    // through this manager's queue. The registry gives the lowest free id to
    // the next account, which must not hear the results of the one before.
    void retire(uint id);
    void release(uint id);
    // Asks the library to delete the account of that id, retiring the id in
    // every manager.
    void deleteFromLibrary(uint id);
    static QVector<NyServiceManager*>& managers();

protected:
    QVector<NyServiceInterpreter*> services;
    // The api object lives in the library thread and is deleted there when
    // the loop ends, possibly before this manager: the guard tells.
    QPointer<NyServiceApi> api;

private:
    // The api's results on their way from the library thread, in order.
    NyCallQueue results;
    // Retired ids, each with the number of its releases still to come (an
    // id may leave again before the library has caught up).
    QHash<uint, int> retiredIds;
};
