#pragma once

#include "model/NyChatContact.h"
#include "services/NyServiceInterpreter.h"
#include "services/NyServiceManager.h"

#include <QObject>
#include <QStringList>

// What the chat-room views need of an account: a protocol manager that only
// records the requests it is asked to send (no library behind it), and an
// account of no protocol that goes through it.
namespace NyChatTest {

class RecordingManager : public NyServiceManager
{
public:
    RecordingManager()
        : NyServiceManager(nullptr)
    {
        connect(this, &NyServiceManager::conversationClose, this,
                [this](uint id, QString name) { closes.append(QStringLiteral("%1 %2").arg(id).arg(name)); });
        connect(this, &NyServiceManager::conversationWrite, this,
                [this](uint id, QString name, QString own, QString text) {
                    writes.append(QStringList { QString::number(id), name, own, text });
                });
        connect(this, &NyServiceManager::chatInvite, this, [this](uint id, QString name, QVector<QString> logins) {
            invites.append(QStringLiteral("%1 %2 [%3]").arg(id).arg(name, QStringList(logins).join(QLatin1Char(','))));
        });
    }
    QString protocolName() const override { return QStringLiteral("test"); }

    // "<account id> <name>" per close request, in order.
    QStringList closes;
    // Account id, conversation name, own login and markup per write request.
    QList<QStringList> writes;
    // "<account id> <room> [<login>,<login>]" per invitation request.
    QStringList invites;
};

class RoomAccount : public NyServiceInterpreter
{
public:
    RoomAccount(NyServiceManager* manager, NyMasterUser* identity, uint id)
        : NyServiceInterpreter(manager, identity)
    {
        setAccountId(id);
        setLogin(QStringLiteral("me%1@example.org").arg(id));
    }
    QString ServiceType() override { return QStringLiteral("test"); }
};

// The names of an account's saved rooms, in order.
inline QStringList savedNames(const NyServiceInterpreter& account)
{
    QStringList names;
    for (NyChatContact* saved : account.getChats())
        names.append(saved->getName());
    return names;
}

}
