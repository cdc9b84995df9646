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
    void registerApi(QObject* libraryApi);

Q_SIGNALS:
    void addMsn(uint id, QString login, QString password);
};
