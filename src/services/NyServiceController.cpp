/*
 * Keeps the registry of accounts, builds accounts by type name, and relays account events as Qt
 * signals. Create runs first: it fills serviceTypes, which ServiceType reads by index, and
 * registers the metatypes the signals carry. RegisterService gives an account the lowest id that
 * no registered account holds and announces it; the emit methods only forward. The banner, icon
 * and list-row lookups build a throwaway account of the type. At destruction the service signals
 * are cut, every registered account is disconnected and deleted, and then the XMPP manager is
 * killed.
 */
#include "services/NyServiceController.h"

#include "app/NyClientController.h"
#include "app/NyExternalController.h"
#include "core/NyLog.h"
#include "core/NyTypes.h"
#include "services/NyMsnInterpreter.h"
#include "services/NyServiceInterpreter.h"
#include "services/OrvaneInterpreter.h"
#include "services/OrvaneManager.h"
#include "widgets/controls/NyStandardItemWidget.h"

#include <memory>

namespace {

// Shown when the type name builds no account.
const QString defaultBanner = QStringLiteral("nyData/nyLogo/bannerNyvora.png");
const QString defaultIcon = QStringLiteral("nyData/nyIcon/iconXmpp.png");

}

NyServiceController::~NyServiceController()
{
    NyLog::instance()->trace("NyServiceController - ~NyServiceController\n");
    // Whatever the accounts raise while they go reaches no page; their
    // conversations and rooms still go with them.
    for (auto signal : { &NyServiceController::serviceConnected, &NyServiceController::serviceDisconnected,
                         &NyServiceController::serviceRegistered, &NyServiceController::serviceUnregistered,
                         &NyServiceController::serviceCreated, &NyServiceController::serviceDeleted,
                         &NyServiceController::serviceUpdated })
        disconnect(this, signal, nullptr, nullptr);
    DisconnectAll();
    DeleteAll();
    // The XMPP manager goes with the registry; the MSN one lives on.
    OrvaneManager::kill();
}

void NyServiceController::Create()
{
    NyLog::instance()->trace("NyServiceController - Create\n");
    initServiceTypes();
    // Registered so that queued signal connections can carry these types.
    qRegisterMetaType<serviceStatus>("serviceStatus");
    qRegisterMetaType<serviceNotify>("serviceNotify");
}

void NyServiceController::initServiceTypes()
{
    // The order sets the indices ServiceType reads: 0 is OrvaneInterpreter's type and 1 is MSN's.
    serviceTypes.append(OrvaneInterpreter::typeName());
    serviceTypes.append(NyMsnInterpreter::typeName());
}

QString NyServiceController::ServiceType(int index) const
{
    // Negative or too large indices give an empty string.
    if (index < 0 || index >= serviceTypes.size())
        return QString();
    return serviceTypes.at(index);
}

NyServiceInterpreter* NyServiceController::CreateService(const QString& typeName, NyMasterUser* identity)
{
    NyLog::instance()->trace("NyServiceController - CreateService\n");
    if (typeName == OrvaneInterpreter::typeName())
        return new OrvaneInterpreter(identity);
    if (typeName == NyMsnInterpreter::typeName())
        return new NyMsnInterpreter(identity);
    return nullptr;
}

// The lookups read a short-lived account of the type, built for the default
// profile's identity, so that the flavour alone says what it shows.
QString NyServiceController::ServiceBanner(const QString& typeName)
{
    // The unique_ptr deletes the account on return; a null account falls back to the default
    // banner.
    std::unique_ptr<NyServiceInterpreter> account(
        CreateService(typeName, NyClientController::instance()->getDefaultIdentity()));
    return account ? account->getBanner() : defaultBanner;
}

QString NyServiceController::ServiceIcon(const QString& typeName)
{
    std::unique_ptr<NyServiceInterpreter> account(
        CreateService(typeName, NyClientController::instance()->getDefaultIdentity()));
    return account ? account->getIcon() : defaultIcon;
}

NyStandardItemWidget* NyServiceController::ServiceItem(const QString& typeName)
{
    std::unique_ptr<NyServiceInterpreter> account(
        CreateService(typeName, NyClientController::instance()->getDefaultIdentity()));
    if (!account)
        return new NyStandardItemWidget(tr("Protocol"), defaultIcon);
    return new NyStandardItemWidget(account->ServiceType(), account->getIcon());
}

void NyServiceController::RegisterService(NyServiceInterpreter& account)
{
    if (services.contains(&account))
        return;
    // The id is chosen before the append, so the account's own earlier id does not block it.
    account.setAccountId(GenerateId());
    services.append(&account);
    Q_EMIT serviceRegistered(account);
    NyLog::instance()->trace("NyServiceController - Generated id %d %d\n", int(account.getAccountId()), int(services.size()));
}

void NyServiceController::UnregisterService(NyServiceInterpreter& account)
{
    // Emits once per entry removed, so an account that is not registered raises nothing.
    while (services.removeOne(&account))
        Q_EMIT serviceUnregistered(account);
}

uint NyServiceController::GenerateId() const
{
    // Example: ids [0, 2, 1] move the candidate to 1, then 2, then 3, each match restarting the
    // scan, so 3 is returned.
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

void NyServiceController::ServiceConnected(NyServiceInterpreter& account)
{
    Q_EMIT serviceConnected(account);
    // The external controller hears of the connection after the signal's listeners.
    NyExternalController::instance()->onServiceConnected();
}

void NyServiceController::emitServiceDisconnected(NyServiceInterpreter& account)
{
    Q_EMIT serviceDisconnected(account);
}

void NyServiceController::emitServiceCreated(NyServiceInterpreter& account)
{
    Q_EMIT serviceCreated(account);
}

void NyServiceController::emitServiceDeleted(NyServiceInterpreter& account)
{
    Q_EMIT serviceDeleted(account);
}

void NyServiceController::DisconnectAll()
{
    // The copy keeps the walk valid if Disconnect changes the list; the contains check skips
    // accounts already gone from it.
    const QVector<NyServiceInterpreter*> registered = services;
    for (NyServiceInterpreter* account : registered)
        if (services.contains(account))
            account->Disconnect();
}

void NyServiceController::DeleteAll()
{
    while (!services.isEmpty()) {
        NyServiceInterpreter* account = services.first();
        delete account;
        // An account that left no trace of its going must not hold the loop.
        services.removeOne(account);
    }
}
