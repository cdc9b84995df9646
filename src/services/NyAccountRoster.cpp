#include "services/NyAccountRoster.h"

#include "model/NyContactUser.h"

NyContactUser* NyAccountRoster::findContact(const QString& contactLogin) const
{
    NyContactUser* indexed = activeIndex.value(contactLogin.toLower());
    if (indexed && indexed->getLogin().compare(contactLogin, Qt::CaseInsensitive) == 0)
        return indexed;
    // Every active contact indexed: the index has the answer.
    if (activeIndex.size() == activeContacts.size())
        return nullptr;
    for (NyContactUser* contact : activeContacts)
        if (contact->getLogin().compare(contactLogin, Qt::CaseInsensitive) == 0)
            return contact;
    return nullptr;
}

void NyAccountRoster::indexContact(NyContactUser* contact)
{
    activeIndex.insert(contact->getLogin().toLower(), contact);
}

NyContactUser* NyAccountRoster::activateContact(const QString& contactLogin)
{
    NyContactUser* contact = findStoredContact(contactLogin);
    if (!contact)
        return nullptr;
    contact->setContactType(CONTACT_ACCOUNT);
    activeContacts.append(contact);
    indexContact(contact);
    removeStoredContact(contact);
    storedContacts.removeOne(contact);
    return contact;
}

NyContactUser* NyAccountRoster::findStoredContact(const QString& contactLogin)
{
    indexPendingStoredContacts();
    NyContactUser* contact = storedIndex.value(contactLogin.toLower());
    if (contact && contact->getContactType() == CONTACT_STORED
        && contact->getLogin().compare(contactLogin, Qt::CaseInsensitive) == 0)
        return contact;
    return nullptr;
}

void NyAccountRoster::indexStoredContact(NyContactUser* contact)
{
    const QString key = contact->getLogin().toLower();
    if (storedIndex.contains(key))
        ++storedUnindexed;
    else
        storedIndex.insert(key, contact);
}

void NyAccountRoster::indexPendingStoredContacts()
{
    for (NyContactUser* contact : std::as_const(storedPending))
        indexStoredContact(contact);
    storedPending.clear();
}

// Called as the contact leaves the stored list: when it was the indexed one
// of its login, the next stored contact of that login, if any, takes its
// place.
void NyAccountRoster::removeStoredContact(NyContactUser* contact)
{
    indexPendingStoredContacts();
    const QString key = contact->getLogin().toLower();
    const auto found = storedIndex.constFind(key);
    if (found == storedIndex.constEnd() || found.value() != contact) {
        if (storedUnindexed > 0)
            --storedUnindexed;
        return;
    }
    storedIndex.erase(found);
    if (storedUnindexed == 0)
        return;
    for (NyContactUser* stored : std::as_const(storedContacts)) {
        if (stored != contact && stored->getLogin().toLower() == key) {
            storedIndex.insert(key, stored);
            --storedUnindexed;
            return;
        }
    }
}

bool NyAccountRoster::isActive(NyContactUser* contact) const
{
    return activeContacts.contains(contact);
}

void NyAccountRoster::addActive(NyContactUser* contact)
{
    activeContacts.append(contact);
}

void NyAccountRoster::removeActive(NyContactUser* contact)
{
    activeContacts.removeOne(contact);
    if (activeIndex.value(contact->getLogin().toLower()) == contact)
        activeIndex.remove(contact->getLogin().toLower());
}

void NyAccountRoster::clearActive()
{
    activeContacts.clear();
    activeIndex.clear();
}

void NyAccountRoster::storeContact(NyContactUser* contact)
{
    if (storedContacts.contains(contact))
        return;
    storedContacts.append(contact);
    storedPending.append(contact);
}

void NyAccountRoster::takeStoredContact(NyContactUser* contact)
{
    removeStoredContact(contact);
    storedContacts.removeOne(contact);
}
