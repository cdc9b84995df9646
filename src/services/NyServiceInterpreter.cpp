#include "services/NyServiceInterpreter.h"

#include "core/NyLog.h"
#include "services/NyServiceManager.h"

NyServiceInterpreter::NyServiceInterpreter(NyServiceManager* serviceManager, NyMasterUser* owner)
    : identity(owner)
    , manager(serviceManager)
{
}

NyServiceManager* NyServiceInterpreter::getManager() const
{
    return manager.data();
}

void NyServiceInterpreter::OpenChat(QString room, QString password)
{
    NyLog::instance()->trace("NyServiceInterpreter - OpenChat\n");
    if (manager)
        manager->ChatOpen(accountId, room, password);
}

void NyServiceInterpreter::OpenConversation(QString login, bool)
{
    NyLog::instance()->trace("NyServiceInterpreter - OpenConversation\n");
    if (manager)
        manager->ConversationOpen(accountId, login);
}

void NyServiceInterpreter::RegisterContact(QString login)
{
    NyLog::instance()->trace("NyServiceInterpreter - RegisterContact\n");
    if (manager)
        manager->RegisterContact(accountId, login);
}

QString NyServiceInterpreter::ServiceType()
{
    return QString();
}

NyServiceInterpreter::~NyServiceInterpreter()
{
    // A closed account leaves its manager, which hands its id back and
    // drops its library account: no manager may keep a dangling account.
    if (manager && manager->ContainsService(*this))
        manager->RemoveService(*this);
    disconnect();
}

void NyServiceInterpreter::OnAccountConnected(QString)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnAccountConnected\n");
}

void NyServiceInterpreter::OnAccountDisconnected()
{
    NyLog::instance()->trace("NyServiceInterpreter - OnAccountDisconnected\n");
}

void NyServiceInterpreter::OnAccountAdd(QString, QString)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnAccountAdd\n");
}

void NyServiceInterpreter::OnAccountNotify(serviceNotify, QString)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnAccountNotify\n");
}

void NyServiceInterpreter::OnAccountAddChat(QString, QString, QString, uint)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnAccountAddChat\n");
}

void NyServiceInterpreter::OnContactAdd(contactType, QString, QString, Status, QString, QString, bool)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnContactAdd\n");
}

void NyServiceInterpreter::OnConversationOpen(QString, convType)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnConversationOpen\n");
}

void NyServiceInterpreter::OnConversationClose(QString, convType)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnConversationClose\n");
}

void NyServiceInterpreter::OnConversationWrite(QString, QString, QString, convType, convMessageType)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnConversationWrite\n");
}

void NyServiceInterpreter::OnConversationTyping(QString, bool)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnConversationTyping\n");
}

void NyServiceInterpreter::OnChatUpdateUser(QString, QString, QString, bool)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnChatUpdateUser\n");
}

void NyServiceInterpreter::OnChatRemoveUser(QString, QString)
{
    NyLog::instance()->trace("NyServiceInterpreter - OnChatRemoveUser\n");
}
