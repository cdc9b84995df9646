#include "services/OrvaneInterpreter.h"

#include "services/OrvaneManager.h"

OrvaneInterpreter::OrvaneInterpreter(NyMasterUser* identity)
    : NyServiceInterpreter(nullptr, identity)
{
}

QString OrvaneInterpreter::ServiceType()
{
    return QStringLiteral("Nyvora (XMPP)");
}

NyServiceManager* OrvaneInterpreter::flavourManager()
{
    return OrvaneManager::instance();
}
