#pragma once

#include "services/NyServiceController.h"

#include <QObject>
#include <QVector>

namespace NyServiceTest {

// The accounts one signal of the registry carried, in order. The signals
// carry a reference, which QSignalSpy cannot keep.
class AccountSignals : public QObject
{
public:
    template <typename Signal>
    explicit AccountSignals(Signal signal)
    {
        connect(NyServiceController::instance(), signal, this,
                [this](NyServiceInterpreter& account) { accounts.append(&account); });
    }

    int count() const { return int(accounts.size()); }

    QVector<NyServiceInterpreter*> accounts;
};

}
