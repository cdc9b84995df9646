#pragma once

#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"
#include "services/NyServiceManager.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

// Accounts of the room-browser tests that run without the library: their
// manager records the room-list requests, and the account records the rooms
// it is asked to join. They pass for XMPP accounts, so a profile lists them.
namespace NyRoomBrowserTest {

class RecordingManager : public NyServiceManager
{
public:
    RecordingManager()
        : NyServiceManager(nullptr)
    {
    }

    QString protocolName() const override { return QStringLiteral("test"); }
    void RefreshChat(uint id, QString server) override { refreshes.append({ id, server }); }
    void ChatOpen(uint id, QString room, QString password) override
    {
        Q_UNUSED(id);
        Q_UNUSED(password);
        joins.append(room);
    }

    // The servers asked for, in order, for one account id.
    QStringList refreshesOf(uint id) const
    {
        QStringList servers;
        for (const auto& request : refreshes)
            if (request.first == id)
                servers.append(request.second);
        return servers;
    }

    QVector<QPair<uint, QString>> refreshes;
    QStringList joins;
};

class Account : public NyServiceInterpreter
{
public:
    Account(RecordingManager* manager, NyMasterUser* identity, const QString& accountLogin)
        : NyServiceInterpreter(manager, identity)
    {
        setLogin(accountLogin);
    }

    QString ServiceType() override { return QStringLiteral("Nyvora (XMPP)"); }

    void OpenChat(QString room, QString password) override
    {
        joined.append(room);
        NyServiceInterpreter::OpenChat(room, password);
    }

    // What the library's answer does to the account's state, without the library.
    void goOnline()
    {
        setStatus(SERVICE_CONNECTED);
        NyServiceController::instance()->ServiceConnected(*this);
    }

    void goOffline()
    {
        setStatus(SERVICE_DISCONNECTED);
        NyServiceController::instance()->emitServiceDisconnected(*this);
    }

    QStringList joined;
};

}
