#pragma once

#include "services/NyServiceInterpreter.h"

// An XMPP account.
class OrvaneInterpreter : public NyServiceInterpreter
{
    Q_OBJECT
public:
    explicit OrvaneInterpreter(NyMasterUser* identity);

    QString ServiceType() override;

protected:
    NyServiceManager* flavourManager() override;
};
