#pragma once

#include "core/NySingleton.h"

#include <QObject>
#include <QVector>

class NyMasterUser;
class NyServiceInterpreter;

// The account registry: gives every account that needs its library account
// an id unique over both protocols.
class NyServiceController : public QObject, public NySingleton<NyServiceController>
{
    Q_OBJECT
public:
    ~NyServiceController() override;

    void Create();
    // A new account of the named service type for the identity; null for a
    // type this program does not know (the name is compared exactly).
    NyServiceInterpreter* CreateService(const QString& type, NyMasterUser* identity);

    void RegisterService(NyServiceInterpreter& account);
    void UnregisterService(NyServiceInterpreter& account);
    uint GenerateId() const;
    bool ContainsService(NyServiceInterpreter& account) const;

Q_SIGNALS:
    void serviceRegistered(NyServiceInterpreter& account);
    void serviceUnregistered(NyServiceInterpreter& account);

private:
    QVector<NyServiceInterpreter*> services;
};
