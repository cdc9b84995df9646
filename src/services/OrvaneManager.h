/*
 * Declares the singleton manager of XMPP accounts; adding an account also emits addXmpp with its
 * id, login and password, which registerApi wires to the library api.
 */
#pragma once

#include "core/NySingleton.h"
#include "services/NyServiceManager.h"

// The protocol manager of the XMPP accounts.
class OrvaneManager : public NyServiceManager, public NySingleton<OrvaneManager>
{
    Q_OBJECT
public:
    OrvaneManager();
    ~OrvaneManager() override;

    void AddService(NyServiceInterpreter& account) override;
    void registerApi(NyServiceApi* libraryApi);
    QString protocolName() const override;
    bool refusesWebRequests() const override;

Q_SIGNALS:
    void addXmpp(uint id, QString login, QString password);
};
