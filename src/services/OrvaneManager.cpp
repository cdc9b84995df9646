#include "services/OrvaneManager.h"

#include "bridge/NyApiController.h"
#include "bridge/NyPurpleFetchGuard.h"
#include "core/NyLog.h"
#include "core/NyServiceApi.h"
#include "services/NyServiceInterpreter.h"

// The one place where the account services reach down into the bridge: a
// manager cannot exist without the library's api object.
OrvaneManager::OrvaneManager()
    : NyServiceManager(NyApiController::instance()->getApi())
{
    NyLog::instance()->trace("--- Creating OrvaneManager ---\n");
    registerApi(api.data());
}

OrvaneManager::~OrvaneManager()
{
    NyLog::instance()->trace("--- Deleting OrvaneManager ---\n");
}

void OrvaneManager::AddService(NyServiceInterpreter& account)
{
    NyServiceManager::AddService(account);
    Q_EMIT addXmpp(account.getAccountId(), account.getLogin(), account.getPassword());
}

void OrvaneManager::registerApi(NyServiceApi* libraryApi)
{
    if (libraryApi)
        connect(this, &OrvaneManager::addXmpp, libraryApi, &NyServiceApi::onAddXmpp);
}

QString OrvaneManager::protocolName() const
{
    return QStringLiteral("XMPP");
}

// The program's own definitions of the library's web-request entry points
// must be the ones the XMPP plug-in calls.
bool OrvaneManager::refusesWebRequests() const
{
    return NyPurpleFetchGuard::check();
}
