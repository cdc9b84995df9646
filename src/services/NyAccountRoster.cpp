/*
 * Keeps an account's contacts on an active list and a stored list, each indexed by lower-cased
 * login. findContact trusts activeIndex and walks the active list only while some active contact
 * is unindexed. Stored contacts wait in storedPending and are indexed at the next stored look-up
 * or removal. A contact leaving the stored list leaves a null slot, which squeezeStored closes
 * when the list is read. activateContact moves one contact from the stored list to the active one.
 */
#include "services/NyAccountRoster.h"

#include "model/NyContactUser.h"

NyContactUser* NyAccountRoster::findContact(const QString& contactLogin) const
{
    // The entry counts only while its login still matches, since the key is taken when the contact
    // is indexed.
    NyContactUser* indexed = activeIndex.value(contactLogin.toLower());
    if (indexed && indexed->getLogin().compare(contactLogin, Qt::CaseInsensitive) == 0)
        return indexed;
    // Every active contact indexed: the index has the answer.
    if (activeIndex.size() == activeContacts.size())
        return nullptr;
    // Reached only when some active contact was added but not indexed.
    for (NyContactUser* contact : activeContacts)
        if (contact->getLogin().compare(contactLogin, Qt::CaseInsensitive) == 0)
            return contact;
    return nullptr;
}

void NyAccountRoster::indexContact(NyContactUser* contact)
{
    // A later contact of the same login replaces the earlier entry.
    activeIndex.insert(contact->getLogin().toLower(), contact);
}

NyContactUser* NyAccountRoster::activateContact(const QString& contactLogin)
{
    NyContactUser* contact = findStoredContact(contactLogin);
    if (!contact)
        return nullptr;
    contact->setContactType(CONTACT_ACCOUNT);
    addActive(contact);
    indexContact(contact);
    // Unindexing runs before the slot is cleared, so the walk for a replacement still sees the
    // list; that walk skips this contact.
    removeStoredContact(contact);
    clearStoredSlot(contact);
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
    // Example: storing "Bob" then "bob" leaves "Bob" indexed and storedUnindexed at 1.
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
    // Not the indexed contact of its login, so it was one of those counted as unindexed.
    if (found == storedIndex.constEnd() || found.value() != contact) {
        if (storedUnindexed > 0)
            --storedUnindexed;
        return;
    }
    storedIndex.erase(found);
    if (storedUnindexed == 0)
        return;
    // Example: "Bob" is indexed and "bob" is later on the list; when "Bob" leaves, "bob" takes the
    // key and the count goes from 1 to 0.
    for (NyContactUser* stored : std::as_const(storedContacts)) {
        if (stored && stored != contact && stored->getLogin().toLower() == key) {
            storedIndex.insert(key, stored);
            --storedUnindexed;
            return;
        }
    }
}

void NyAccountRoster::addActive(NyContactUser* contact)
{
    if (activeSet.contains(contact))
        return;
    activeContacts.append(contact);
    activeSet.insert(contact);
}

void NyAccountRoster::removeActive(NyContactUser* contact)
{
    if (!activeSet.remove(contact))
        return;
    activeContacts.removeOne(contact);
    // Only this contact's own entry goes; another contact indexed under the same login keeps its
    // entry.
    if (activeIndex.value(contact->getLogin().toLower()) == contact)
        activeIndex.remove(contact->getLogin().toLower());
}

void NyAccountRoster::clearActive()
{
    activeContacts.clear();
    activeSet.clear();
    activeIndex.clear();
}

const QVector<NyContactUser*>& NyAccountRoster::getStoredContacts() const
{
    squeezeStored();
    return storedContacts;
}

void NyAccountRoster::storeContact(NyContactUser* contact)
{
    if (storedSlot.contains(contact))
        return;
    storedSlot.insert(contact, storedContacts.size());
    storedContacts.append(contact);
    // Indexed lazily, since its login may still be unset now.
    storedPending.append(contact);
}

void NyAccountRoster::takeStoredContact(NyContactUser* contact)
{
    if (!storedSlot.contains(contact))
        return;
    removeStoredContact(contact);
    clearStoredSlot(contact);
}

void NyAccountRoster::clearStoredSlot(NyContactUser* contact)
{
    const auto slot = storedSlot.constFind(contact);
    if (slot == storedSlot.constEnd())
        return;
    // The vector keeps its size, so a size above storedSlot's marks gaps for squeezeStored.
    storedContacts[slot.value()] = nullptr;
    storedSlot.erase(slot);
}

void NyAccountRoster::squeezeStored() const
{
    if (storedContacts.size() == storedSlot.size())
        return;
    qsizetype kept = 0;
    // Example: [A, null, B] with slots A:0 and B:2 becomes [A, B], and B's slot is rewritten to 1.
    for (qsizetype i = 0; i < storedContacts.size(); ++i) {
        NyContactUser* contact = storedContacts.at(i);
        if (!contact)
            continue;
        storedSlot[contact] = kept;
        storedContacts[kept++] = contact;
    }
    storedContacts.resize(kept);
}
