#pragma once

#include "core/NySingleton.h"

#include <QObject>
#include <QString>
#include <QVector>

class NyMasterUser;
class NyServiceInterpreter;
class NyStandardItemWidget;

// The account registry and factory: builds an account of the flavour a
// service type names, gives every account that needs its library account
// an id unique over both protocols, carries the signals through which the
// pages follow the accounts, and at shut-down disconnects and deletes the
// accounts that hold an id.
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

private:
    QVector<NyServiceInterpreter*> services;
    QVector<QString> serviceTypes;
};
