#include "services/NyServiceController.h"

#include "core/NyLog.h"
#include "core/NyTypes.h"
#include "services/NyMsnInterpreter.h"
#include "services/NyServiceInterpreter.h"
#include "services/OrvaneInterpreter.h"
#include "services/OrvaneManager.h"

NyServiceController::~NyServiceController()
{
    disconnect();
    // The XMPP manager goes with the registry; the MSN one lives on.
    OrvaneManager::kill();
}

void NyServiceController::Create()
{
    NyLog::instance()->trace("NyServiceController - Create\n");
    qRegisterMetaType<serviceStatus>("serviceStatus");
    qRegisterMetaType<serviceNotify>("serviceNotify");
}

NyServiceInterpreter* NyServiceController::CreateService(const QString& type, NyMasterUser* identity)
{
    if (type == QLatin1String("Nyvora (XMPP)"))
        return new OrvaneInterpreter(identity);
    if (type == QLatin1String("Windows Live Messenger"))
        return new NyMsnInterpreter(identity);
    NyLog::instance()->trace("NyServiceController - CreateService: unknown service type\n");
    return nullptr;
}

void NyServiceController::RegisterService(NyServiceInterpreter& account)
{
    if (services.contains(&account))
        return;
    account.setAccountId(GenerateId());
    services.append(&account);
    Q_EMIT serviceRegistered(account);
    NyLog::instance()->trace("NyServiceController - Generated id %d %d\n", int(account.getAccountId()), int(services.size()));
}

void NyServiceController::UnregisterService(NyServiceInterpreter& account)
{
    while (services.removeOne(&account))
        Q_EMIT serviceUnregistered(account);
}

uint NyServiceController::GenerateId() const
{
    uint candidate = 0;
    for (int i = 0; i < services.size(); ++i) {
        if (services.at(i)->getAccountId() == candidate) {
            ++candidate;
            i = -1;
        }
    }
    return candidate;
}

bool NyServiceController::ContainsService(NyServiceInterpreter& account) const
{
    return services.contains(&account);
}
