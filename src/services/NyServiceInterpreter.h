#pragma once

#include "core/NyTypes.h"

#include <QObject>
#include <QPointer>
#include <QString>

class NyMasterUser;
class NyServiceManager;

// One messaging account. For now it owns the contacts and saved rooms that
// name it as their account, and holds what the protocol managers need: the
// login and password handed to the library, the account id, and the
// handlers that the managers call with the library's results. The
// connection machinery comes with the account services.
class NyServiceInterpreter : public QObject
{
    Q_OBJECT
public:
    explicit NyServiceInterpreter(NyServiceManager* manager = nullptr, NyMasterUser* identity = nullptr);
    ~NyServiceInterpreter() override;

    // The flavours name their service type; the bare account has none.
    virtual QString ServiceType();

    // Handlers of the library's results, called by the protocol manager in
    // the GUI thread with the result's arguments minus the account id.
    virtual void OnAccountConnected(QString text);
    virtual void OnAccountDisconnected();
    virtual void OnAccountAdd(QString login, QString message);
    virtual void OnAccountNotify(serviceNotify notify, QString text);
    virtual void OnAccountAddChat(QString server, QString room, QString description, uint users);
    virtual void OnContactAdd(contactType type, QString login, QString alias, Status status, QString statusText,
                              QString picture, bool blocked);
    virtual void OnConversationOpen(QString name, convType type);
    virtual void OnConversationClose(QString name, convType type);
    virtual void OnConversationWrite(QString name, QString sender, QString message, convType type,
                                     convMessageType messageType);
    virtual void OnConversationTyping(QString name, bool typing);
    virtual void OnChatUpdateUser(QString room, QString nick, QString alias, bool ignored);
    virtual void OnChatRemoveUser(QString room, QString nick);

    QString getLogin() const { return login; }
    void setLogin(const QString& value) { login = value; }
    QString getPassword() const { return password; }
    void setPassword(const QString& value) { password = value; }
    uint getAccountId() const { return accountId; }
    void setAccountId(uint id) { accountId = id; }
    NyServiceManager* getManager() const;
    NyMasterUser* getIdentity() const { return identity; }

    // Connection state; true only while connected.
    serviceStatus getStatus() const { return status; }
    void setStatus(serviceStatus value) { status = value; }
    bool isConnected() const { return status == SERVICE_CONNECTED; }

    // Account operations, carried to the library by the protocol manager.
    void OpenChat(QString room, QString password);
    void OpenConversation(QString login, bool select);
    void RegisterContact(QString login);

private:
    QString login;
    QString password;
    NyMasterUser* identity = nullptr;
    uint accountId = 0;
    serviceStatus status = SERVICE_DISCONNECTED;
    // The XMPP manager goes at shut-down before the accounts that never
    // connected, which are deleted later with their identities.
    QPointer<NyServiceManager> manager;
};
