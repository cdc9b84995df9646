/*
 * Holds a room invitation until its confirm record is answered. Either answer passes the room and
 * the verdict to the account's ConfirmChat, skipped if the account is gone, and then deletes the
 * invitation with deleteLater.
 */
#include "services/NyChatInvitation.h"

#include "core/NyLog.h"
#include "services/NyServiceInterpreter.h"

NyChatInvitation::NyChatInvitation(NyServiceInterpreter* owner, const QString& roomName)
    : QObject(owner)
    , account(owner)
    , room(roomName)
{
}

void NyChatInvitation::onConfirmInvitation(NyConfirmEvent&)
{
    NyLog::instance()->trace("NyChatInvitation - onConfirmInvitation\n");
    if (account)
        account->ConfirmChat(room, true);
    deleteLater();
}

void NyChatInvitation::onCancelInvitation(NyConfirmEvent&)
{
    NyLog::instance()->trace("NyChatInvitation - onCancelInvitation\n");
    if (account)
        account->ConfirmChat(room, false);
    deleteLater();
}
