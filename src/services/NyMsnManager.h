#pragma once

#include "core/NySingleton.h"
#include "services/NyServiceManager.h"

// The protocol manager of the MSN accounts; it lives until the process ends.
class NyMsnManager : public NyServiceManager, public NySingleton<NyMsnManager>
{
    Q_OBJECT
public:
    NyMsnManager();
    ~NyMsnManager() override;

    void AddService(NyServiceInterpreter& account) override;
    void registerApi(NyServiceApi* libraryApi);
    QString protocolName() const override;
    bool isAvailable() const override;

Q_SIGNALS:
    void addMsn(uint id, QString login, QString password);
};
