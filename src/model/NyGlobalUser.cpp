#include "model/NyGlobalUser.h"

#include "model/NyMasterUser.h"
#include "services/NyServiceInterpreter.h"

NyGlobalUser::NyGlobalUser(QObject* parent)
    : QObject(parent)
{
}

QVector<NyServiceInterpreter*> NyGlobalUser::getXmppAccounts() const
{
    QVector<NyServiceInterpreter*> result;
    for (NyMasterUser* identity : masterUsers)
        for (NyServiceInterpreter* account : std::as_const(identity->accounts))
            if (account->ServiceType() == QLatin1String("Nyvora (XMPP)"))
                result.append(account);
    return result;
}

QVector<NyServiceInterpreter*> NyGlobalUser::getConnectedXmppAccounts() const
{
    QVector<NyServiceInterpreter*> result;
    for (NyServiceInterpreter* account : getXmppAccounts())
        if (account->isConnected())
            result.append(account);
    return result;
}
