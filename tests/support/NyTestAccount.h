#pragma once

#include "services/NyServiceInterpreter.h"

// An account of no protocol, with no manager: what the model tests need of
// an account is that contacts and rooms can belong to it.
class NyTestAccount : public NyServiceInterpreter
{
public:
    explicit NyTestAccount(NyMasterUser* identity = nullptr)
        : NyServiceInterpreter(nullptr, identity)
    {
    }

    QString ServiceType() override { return QStringLiteral("test"); }
};
