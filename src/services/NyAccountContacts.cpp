#include "services/NyAccountContacts.h"

#include "core/NyLog.h"
#include "core/NyRemoteText.h"
#include "model/NyContactUser.h"
#include "services/NyAccountNotices.h"
#include "services/NyAccountRoster.h"
#include "services/NyContactPictures.h"
#include "services/NyServiceInterpreter.h"

NyAccountContacts::NyAccountContacts(NyServiceInterpreter& owner, NyAccountRoster& contacts,
                                     NyAccountNotices& accountNotices)
    : account(owner)
    , roster(contacts)
    , notices(accountNotices)
{
}

// The account's own contacts: found among the active ones, else brought back
// from the stored ones, else made; the report's values are applied.
void NyAccountContacts::report(contactType type, const QString& login, QString alias, Status status,
                               const QString& statusText, const QString& picture, bool blocked)
{
    if (login.isEmpty())
        return;
    // Nick and status are whatever the contact or member chose to publish:
    // cut before anything reads them, and the status's markup read in one
    // pass without a document.
    alias = NyRemoteText::cut(alias, NyRemoteText::nameLength);
    const QString plainText = NyRemoteText::plainText(NyRemoteText::cut(statusText, NyRemoteText::statusLength));
    if (type == CONTACT_CHAT) {
        NyContactUser* member = account.findChatUser(login);
        if (!member)
            return;
        // A member without a picture (its copy may have gone to keep the
        // folder within its limits) shows its status picture.
        member->setPicture(picture.isEmpty() ? NyUser::getDefaultPicture(status) : picture);
        member->setStatus(status);
        member->setStatusString(plainText);
        member->setBlocked(blocked);
        settleBlockRequest(login, blocked);
        return;
    }
    NyContactUser* contact = roster.findContact(login);
    const bool isNew = !contact;
    if (!contact)
        contact = roster.activateContact(login);
    if (!contact)
        contact = newContact();
    contact->setLogin(login);
    if (isNew)
        roster.indexContact(contact);
    if (alias.isEmpty()) {
        contact->setNick(account.nickFromLogin(login));
    } else {
        contact->setNick(alias);
        contact->setEmote(login);
    }
    // A contact's photo is whatever the contact publishes: it is shown as a
    // small copy, made away from the GUI thread.
    if (!picture.isEmpty())
        NyContactPictures::instance()->show(*contact, picture);
    const Status previous = contact->getStatus();
    contact->setStatus(status);
    if (previous != status)
        Q_EMIT account.serviceContact_statusUpdated(*contact);
    contact->setStatusString(plainText);
    contact->setBlocked(blocked);
    settleBlockRequest(login, blocked);
    // One toast per contact coming online, and none while the account's
    // first reports after connecting come in.
    if (status != Offline && previous == Offline && account.isQuietOver())
        notices.contactOnline(*contact);
    if (isNew)
        Q_EMIT account.serviceContactAdded(*contact);
    else
        Q_EMIT account.serviceContactUpdated(*contact);
}

void NyAccountContacts::restoreStored()
{
    // Each stored contact not in the list is reported again, in list order,
    // and leaves the stored list. The walk is over the list as it was: a
    // report takes out at most the contacts of its own login.
    const QVector<NyContactUser*> storedContacts = roster.getStoredContacts();
    for (NyContactUser* contact : storedContacts) {
        while (roster.isStored(contact) && !contact->isInList()) {
            const qsizetype before = roster.storedCount();
            account.OnContactAdd(contact->getContactType(), contact->getLogin(), contact->getNick(), Offline,
                                 QString(), QString(), contact->isBlocked());
            if (roster.storedCount() == before)
                roster.takeStoredContact(contact);
            // Otherwise another stored contact of the same login was brought
            // back instead of this one: this one is reported again, and
            // meets that one active.
        }
    }
}

// The active contacts leave the registry together, in one removal, and go
// back to the stored list in their order.
void NyAccountContacts::deactivate()
{
    const QVector<NyContactUser*> contacts = roster.getActiveContacts();
    for (NyContactUser* contact : contacts)
        Q_EMIT account.serviceContactRemoved(*contact);
    NyContactUser::unregister(contacts);
    for (NyContactUser* contact : contacts)
        roster.storeContact(contact);
    roster.clearActive();
}

QVector<QString> NyAccountContacts::allowList() const
{
    QVector<QString> list;
    for (NyContactUser* contact : roster.getStoredContacts())
        if (!contact->isBlocked())
            list.append(contact->getLogin());
    return list;
}

QVector<QString> NyAccountContacts::blockList() const
{
    QVector<QString> list;
    for (NyContactUser* contact : roster.getStoredContacts())
        if (contact->isBlocked())
            list.append(contact->getLogin());
    return list;
}

NyContactUser* NyAccountContacts::newContact()
{
    auto* contact = new NyContactUser(&account, CONTACT_ACCOUNT);
    roster.addActive(contact);
    return contact;
}

NyContactUser* NyAccountContacts::newStoredContact()
{
    auto* contact = new NyContactUser(&account, CONTACT_STORED);
    roster.storeContact(contact);
    return contact;
}

NyContactUser* NyAccountContacts::addContact(const QString& login)
{
    NyLog::instance()->trace("NyServiceInterpreter - addContact\n");
    NyContactUser* contact = newContact();
    contact->setLogin(login);
    contact->setNick(account.nickFromLogin(login));
    roster.indexContact(contact);
    contact->setInList(false);
    Q_EMIT account.serviceContactAdded(*contact);
    return contact;
}

// A contact the account knows but that is not on its list joins the list;
// views see it leave and come back so that they re-sort it.
void NyAccountContacts::putInList(const QString& login)
{
    NyContactUser* contact = roster.findContact(login);
    if (!contact || contact->isInList())
        return;
    Q_EMIT account.serviceContactRemoved(*contact);
    contact->setInList(true);
    Q_EMIT account.serviceContactAdded(*contact);
}

bool NyAccountContacts::askedBlocked(NyContactUser& contact) const
{
    return blockRequests.value(contact.getLogin().toLower(), contact.isBlocked());
}

void NyAccountContacts::rememberBlockRequest(const QString& login, bool blocked)
{
    blockRequests.insert(login.toLower(), blocked);
}

void NyAccountContacts::settleBlockRequest(const QString& login, bool blocked)
{
    const auto request = blockRequests.constFind(login.toLower());
    if (request != blockRequests.constEnd() && request.value() == blocked)
        blockRequests.erase(request);
}
