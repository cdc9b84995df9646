/*
 * Keeps what one account knows about another person and passes every change on to the contact
 * registry. Each setter stores a value only when it differs, emits its own signal, and reports a
 * Change kind through report(); the registry re-sorts on Placement and then emits contactChanged.
 * Contacts of any kind but the stored one are registered at construction and unregistered at
 * destruction. unregister and setContactType move a contact between the stored kind and a listed
 * kind, telling the registry to match. readXml goes through the setters, so loading fires the same
 * signals and reports as a live change.
 */
#include "model/NyContactUser.h"

#include "conversations/NyConversationController.h"
#include "core/NyLog.h"
#include "core/NyRemoteText.h"
#include "core/NyXmlReader.h"
#include "core/NyXmlWriter.h"
#include "model/NyContactController.h"
#include "model/NyMessageMarkup.h"
#include "services/NyServiceInterpreter.h"

NyContactUser::NyContactUser(NyServiceInterpreter* owner, contactType kind)
    : account(owner)
    , type(kind)
{
    NyLog::instance()->trace("NyContactUser - NyContactUser\n");
    // The account becomes the Qt parent, so the contact is destroyed with it if not before.
    setParent(owner);
    // Registered before the caller sets login and nick: such a contact starts
    // first among those of its status.
    if (type != CONTACT_STORED)
        NyContactController::instance()->registerContact(this);
}

NyContactUser::~NyContactUser()
{
    NyLog::instance()->trace("NyContactUser - ~NyContactUser\n");
    Q_EMIT contactUserDeleted(*this);
    // At shut-down the registry goes first; it must not come back for us.
    if (NyContactController::exists()) {
        // Deleted is reported while the contact is still listed, so contactChanged reaches
        // listeners before contactUnregistered takes its row away.
        NyContactController::instance()->reportChange(*this, NyContactController::Change::Deleted);
        NyContactController::instance()->unregisterContact(this);
    }
}

void NyContactUser::report(NyContactController::Change change)
{
    if (NyContactController::exists())
        NyContactController::instance()->reportChange(*this, change);
}

void NyContactUser::fieldChanged(Field field)
{
    report(field == Field::Picture ? NyContactController::Change::Picture : NyContactController::Change::Details);
}

void NyContactUser::setStatus(Status newStatus)
{
    // Compared with the stored status first, so an unchanged status neither re-sorts the registry
    // nor emits anything.
    if (newStatus == status)
        return;
    NyUser::setStatus(newStatus);
    // Reported before contactStatusUpdate: by then the registry has re-sorted the contact and sent
    // contactUpdated.
    report(NyContactController::Change::Placement);
    Q_EMIT contactStatusUpdate(getStatus(), *this);
}

void NyContactUser::setPicture(const QString& path)
{
    // The update is announced only when acceptPicture returns true.
    if (acceptPicture(path))
        Q_EMIT contactPictureUpdate(picture, *this);
}

void NyContactUser::setBlocked(bool value)
{
    if (value == blocked)
        return;
    blocked = value;
    Q_EMIT contactUserBlocked(blocked);
    report(NyContactController::Change::Blocked);
}

void NyContactUser::setInList(bool value)
{
    if (value == inList)
        return;
    inList = value;
    // The lists re-place and redraw a contact as on a change of status.
    report(NyContactController::Change::Placement);
    Q_EMIT contactStatusUpdate(getStatus(), *this);
}

void NyContactUser::setInConversation(bool value)
{
    if (value == inConversation)
        return;
    inConversation = value;
    if (inConversation)
        Q_EMIT contact_in_conversation(*this);
    else
        Q_EMIT contact_notIn_conversation(*this);
    report(NyContactController::Change::Conversation);
}

void NyContactUser::setTextColor(const QColor& value)
{
    if (value == textColor)
        return;
    textColor = value;
    Q_EMIT contact_textUpdate(textColor);
}

NyMasterUser* NyContactUser::getMasterUser() const
{
    return account ? account->getIdentity() : nullptr;
}

void NyContactUser::openConversation()
{
    NyLog::instance()->trace("NyContactUser - openConversation\n");
    if (!account)
        return;
    account->OpenConversation(login, true);
    NyConversationController::instance()->ChangeConversation(account, login);
}

void NyContactUser::unregister()
{
    if (type == CONTACT_STORED)
        return;
    NyLog::instance()->trace("NyContactUser - unregister\n");
    // The type changes before the registry is told, so a listener reacting to contactUnregistered
    // already sees a stored contact, and a second call returns at the check above.
    type = CONTACT_STORED;
    NyContactController::instance()->unregisterContact(this);
}

void NyContactUser::unregister(const QVector<NyContactUser*>& contacts)
{
    QVector<NyContactUser*> leaving;
    leaving.reserve(contacts.size());
    for (NyContactUser* contact : contacts) {
        // A contact given twice is taken once, because the first pass sets it to stored; null
        // entries and contacts that are already stored never reach the registry.
        if (!contact || contact->type == CONTACT_STORED)
            continue;
        contact->type = CONTACT_STORED;
        leaving.append(contact);
    }
    NyContactController::instance()->unregisterContacts(leaving);
}

void NyContactUser::setContactType(contactType kind)
{
    // Only a stored contact can become listed, and only with a listed kind. Any other call does
    // nothing, so this path never registers a contact twice.
    if (type != CONTACT_STORED || kind == CONTACT_STORED)
        return;
    NyLog::instance()->trace("NyContactUser - setContactType\n");
    type = kind;
    NyContactController::instance()->registerContact(this);
}

// A contact without a status text of its own is written with an empty one:
// the translated status name would come back as a message it never had.
void NyContactUser::writeXml(NyXmlWriter& writer) const
{
    writer.openElement(QStringLiteral("contact"));
    writer.writeValue(QStringLiteral("account"), login);
    writer.writeValue(QStringLiteral("nick"), nick);
    writer.writeValue(QStringLiteral("statusString"), getStatusString(true));
    writer.writeValue(QStringLiteral("photo"), picture);
    writer.writeValue(QStringLiteral("block"), blocked ? QStringLiteral("1") : QStringLiteral("0"));
    writer.writeValue(QStringLiteral("inList"), inList ? QStringLiteral("1") : QStringLiteral("0"));
    writer.closeElement();
}

void NyContactUser::readXml(NyXmlReader& reader)
{
    const QString stop;
    // A file written before nicks and statuses were cut where they enter
    // brings them back cut, and is small again at its next save.
    if (reader.findElement(QStringLiteral("nick"), stop))
        setNick(NyRemoteText::cut(reader.streamReader.readElementText(), NyRemoteText::nameLength));
    if (reader.findElement(QStringLiteral("statusString"), stop))
        setStatusString(NyRemoteText::cut(reader.streamReader.readElementText(), NyRemoteText::statusLength));
    if (reader.findElement(QStringLiteral("photo"), stop))
        setPicture(reader.streamReader.readElementText());
    if (reader.findElement(QStringLiteral("block"), stop))
        setBlocked(reader.streamReader.readElementText().toInt() != 0);
    if (reader.findElement(QStringLiteral("inList"), stop))
        setInList(reader.streamReader.readElementText().toInt() != 0);
}

QString NyContactUser::formatMessage(const QString& text) const
{
    return NyMessageMarkup::write(font.family(), color, textColor, text);
}
