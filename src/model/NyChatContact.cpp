#include "model/NyChatContact.h"

#include "services/NyServiceInterpreter.h"

NyChatContact::NyChatContact(NyServiceInterpreter* owner, const QString& roomName, bool canDelete)
    : QObject(owner)
    , account(owner)
    , name(roomName)
    , deletable(canDelete)
{
}
