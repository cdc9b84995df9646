#pragma once

#include "bridge/NyApiController.h"
#include "services/NyServiceController.h"

#include <QDir>
#include <QObject>
#include <QVector>

namespace NyServiceTest {

// Accounts exist only with their protocol's manager, which needs the
// library thread: tests that make accounts start it first.
inline void startAccounts()
{
    NyApiController::instance()->startThread();
    NyServiceController::instance()->Create();
}

inline void stopAccounts()
{
    NyApiController::kill();
    NyServiceController::kill();
}

// An empty profile folder, as on a first start.
inline void emptyUsersFolder()
{
    QDir(QStringLiteral("nyData/nyUsers")).removeRecursively();
    QDir().mkpath(QStringLiteral("nyData/nyUsers"));
}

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
