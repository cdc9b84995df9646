#include "services/NyMsnManager.h"

#include "bridge/NyApiController.h"
#include "core/NyLog.h"
#include "core/NyServiceApi.h"
#include "services/NyServiceInterpreter.h"

// Like the XMPP manager, the one place that reaches down into the bridge.
NyMsnManager::NyMsnManager()
    : NyServiceManager(NyApiController::instance()->getApi())
{
    NyLog::instance()->trace("--- Creating NyMsnManager ---\n");
    registerApi(api.data());
}

NyMsnManager::~NyMsnManager()
{
    NyLog::instance()->trace("--- Deleting NyMsnManager ---\n");
}

void NyMsnManager::AddService(NyServiceInterpreter& account)
{
    NyServiceManager::AddService(account);
    Q_EMIT addMsn(account.getAccountId(), account.getLogin(), account.getPassword());
}

void NyMsnManager::registerApi(NyServiceApi* libraryApi)
{
    if (libraryApi)
        connect(this, &NyMsnManager::addMsn, libraryApi, &NyServiceApi::onAddMsn);
}

QString NyMsnManager::protocolName() const
{
    return QStringLiteral("MSN");
}

// libpurple here has no MSN protocol plug-in: MSN accounts are kept, edited
// and listed, but the library is never asked to connect one.
bool NyMsnManager::isAvailable() const
{
    return false;
}
