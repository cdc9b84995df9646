#pragma once

#include "NyContactListSupport.h"

#include "model/NyMasterUser.h"
#include "services/NyServiceInterpreter.h"

#include <QStringList>

// Shared pieces of the contacts page tests.
namespace NyContactPageTest {

// An account whose connection the test drives by hand: Connect and
// Disconnect write down whether the account was enabled when they ran and
// move the state as a real account would start to.
class DrivenAccount : public NyContactListTest::RecordingAccount
{
public:
    explicit DrivenAccount(NyMasterUser* identity = nullptr, const QString& accountLogin = QString())
        : RecordingAccount(identity)
    {
        if (!accountLogin.isEmpty())
            setLogin(accountLogin);
        icon = QStringLiteral("nyData/nyIcon/iconXmpp.png");
        if (identity)
            identity->accounts.append(this);
    }
    ~DrivenAccount() override
    {
        if (identity)
            identity->accounts.removeAll(this);
    }

    void Connect() override
    {
        calls.append(QStringLiteral("connect enabled=%1").arg(isEnabled() ? 1 : 0));
        if (isDisconnected())
            setStatus(SERVICE_CONNECTING);
    }
    void Disconnect() override
    {
        calls.append(QStringLiteral("disconnect enabled=%1").arg(isEnabled() ? 1 : 0));
        if (isConnecting() || isConnected())
            setStatus(SERVICE_DISCONNECTING);
    }
};

}
