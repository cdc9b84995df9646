/*
 * Tracks one saved chat room of an account. On construction it asks the chat controller whether
 * the room is already open, then follows the controller's chatAdded and chatDeleted signals to
 * keep the joined flag current, emitting chatJoined only on a real change. Save and Load carry its
 * record; Load restores only the deletable flag, since the name comes from the constructor.
 */
#include "model/NyChatContact.h"

#include "core/NyLog.h"
#include "core/NyXmlReader.h"
#include "core/NyXmlWriter.h"
#include "model/NyChat.h"
#include "services/NyServiceInterpreter.h"
#include "shell/rooms/NyChatController.h"

NyChatContact::NyChatContact(NyServiceInterpreter* owner, const QString& roomName, bool canDelete)
    : QObject(owner)
    , account(owner)
    , name(roomName)
    , deletable(canDelete)
{
    NyLog::instance()->trace("NyChatContact - NyChatContact\n");
    NyChatController* controller = NyChatController::instance();
    // Set directly, without chatJoined: nothing can be connected to this object yet.
    joined = controller->findChat(account, name) != nullptr;
    connect(controller, &NyChatController::chatAdded, this, &NyChatContact::onChatAdded);
    connect(controller, &NyChatController::chatDeleted, this, &NyChatContact::onChatDeleted);
}

NyChatContact::~NyChatContact()
{
    NyLog::instance()->trace("NyChatContact - ~NyChatContact\n");
    Q_EMIT chatContactDeleted(*this);
    if (NyChatController::exists())
        NyChatController::instance()->disconnect(this);
    disconnect();
}

void NyChatContact::setJoined(bool value)
{
    if (joined == value)
        return;
    joined = value;
    Q_EMIT chatJoined(joined);
}

QString NyChatContact::roomName() const
{
    return NyChatController::getShortName(name);
}

bool NyChatContact::isThisRoom(NyChat& chat) const
{
    // Names match whatever their case, so a chat named "Lobby" is this contact's "lobby"; the
    // account must be the very same object.
    return chat.getAccount() == account && chat.getName().toLower() == name.toLower();
}

void NyChatContact::onChatAdded(NyChat& chat)
{
    if (isThisRoom(chat))
        setJoined(true);
}

void NyChatContact::onChatDeleted(NyChat& chat)
{
    if (isThisRoom(chat))
        setJoined(false);
}

void NyChatContact::Save(NyXmlWriter& writer) const
{
    writer.openElement(QStringLiteral("Chat"));
    writer.writeValue(QStringLiteral("Name"), name);
    writer.writeValue(QStringLiteral("Deletable"), deletable ? QStringLiteral("1") : QStringLiteral("0"));
    writer.closeElement();
}

void NyChatContact::Load(NyXmlReader& reader)
{
    if (reader.findElement(QStringLiteral("Deletable"), QString()))
        deletable = reader.streamReader.readElementText().toInt() != 0;
}
