#pragma once

#include "core/NySingleton.h"
#include "core/NyTypes.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVector>

class NyContactUser;
class NyMasterUser;
class NyServiceInterpreter;
class NyStandardItemWidget;

// The account registry and factory: builds an account of the flavour a
// service type names, gives every account that needs its library account
// an id unique over both protocols, carries the signals through which the
// pages follow the accounts, and at shut-down disconnects and deletes the
// accounts that hold an id.
//
// The accounts reach the controllers of their conversations and rooms through
// it too: an account raises what the library reported, and the controllers,
// which follow the registry from the moment they are made, open, fill and
// close the conversations and rooms.
class NyServiceController : public QObject, public NySingleton<NyServiceController>
{
    Q_OBJECT
public:
    ~NyServiceController() override;

    void Create();
    void initServiceTypes();
    QString ServiceType(int index) const;
    // A new account of the named type for the identity, or null for any
    // other name (compared exactly). The caller takes the account.
    NyServiceInterpreter* CreateService(const QString& typeName, NyMasterUser* identity);
    QString ServiceBanner(const QString& typeName);
    QString ServiceIcon(const QString& typeName);
    // A new row without parent showing the type; the caller owns it.
    NyStandardItemWidget* ServiceItem(const QString& typeName);

    void RegisterService(NyServiceInterpreter& account);
    void UnregisterService(NyServiceInterpreter& account);
    uint GenerateId() const;
    bool ContainsService(NyServiceInterpreter& account) const;

    void ServiceConnected(NyServiceInterpreter& account);
    void emitServiceDisconnected(NyServiceInterpreter& account);
    void emitServiceCreated(NyServiceInterpreter& account);
    void emitServiceDeleted(NyServiceInterpreter& account);

    void DisconnectAll();
    void DeleteAll();

    const QVector<NyServiceInterpreter*>& getServices() const { return services; }
    const QVector<QString>& getServiceTypes() const { return serviceTypes; }

Q_SIGNALS:
    void serviceConnected(NyServiceInterpreter& account);
    void serviceDisconnected(NyServiceInterpreter& account);
    void serviceRegistered(NyServiceInterpreter& account);
    void serviceUnregistered(NyServiceInterpreter& account);
    void serviceCreated(NyServiceInterpreter& account);
    void serviceDeleted(NyServiceInterpreter& account);
    void serviceUpdated(NyServiceInterpreter& account);

    // The library announced a one-to-one conversation of the account.
    void conversationAnnounced(NyServiceInterpreter& account, QString name);
    // The user asked for a conversation: it opens when the library announces
    // it, whoever it is with, and the conversation window comes forward.
    void conversationExpected(NyServiceInterpreter& account, QString login);
    // The account's open conversation with that login is to be shown.
    void conversationSelected(NyServiceInterpreter& account, QString login);
    // The conversation window is to come forward.
    void conversationWindowRequested();
    void conversationClosed(NyServiceInterpreter& account, QString name);
    // A message of a one-to-one conversation; a message that waited on the
    // server carries the time it was sent, others a null time.
    void conversationMessage(NyServiceInterpreter& account, QString name, QString sender, QString html,
                             convMessageType type, QDateTime sent);
    // The partner types or stops, in a conversation of the identity.
    void conversationTyping(NyMasterUser* identity, QString name, bool typing);
    // The contact leaves its account: its conversations close.
    void contactConversationsClosed(NyContactUser& contact);
    // The library joined or left a room of the account.
    void roomJoined(NyServiceInterpreter& account, QString name);
    void roomLeft(NyServiceInterpreter& account, QString name);
    // The account goes: its conversations and rooms go before it.
    void serviceClosing(NyServiceInterpreter& account);

private:
    QVector<NyServiceInterpreter*> services;
    QVector<QString> serviceTypes;
};
