#include "services/NyMsnInterpreter.h"

NyMsnInterpreter::NyMsnInterpreter(NyMasterUser* identity)
    : NyServiceInterpreter(nullptr, identity)
{
}

QString NyMsnInterpreter::ServiceType()
{
    return QStringLiteral("Windows Live Messenger");
}
