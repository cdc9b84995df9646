#include "services/NyServiceController.h"

#include "core/NyLog.h"
#include "core/NyTypes.h"
#include "services/NyServiceInterpreter.h"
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
