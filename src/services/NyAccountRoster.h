#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QVector>

class NyContactUser;

// The contacts of one account and their indexes. The active contacts are the
// ones the server reported in this run; the stored ones come from the
// account file or from an earlier connection and wait to be reported again.
// A whole roster is reported at log-in and each report looks its contact up,
// so both lists keep an index by lower-cased login. A whole roster also
// moves between the lists at once (log-in, disconnection), so whether a
// contact is on a list is known without a walk, and a contact leaves the
// stored list without closing the gap it leaves at once.
class NyAccountRoster
{
public:
    const QVector<NyContactUser*>& getActiveContacts() const { return activeContacts; }
    // The stored contacts in list order.
    const QVector<NyContactUser*>& getStoredContacts() const;
    qsizetype storedCount() const { return storedSlot.size(); }

    NyContactUser* findContact(const QString& login) const;
    bool isActive(const NyContactUser* contact) const { return activeSet.contains(contact); }
    bool isStored(const NyContactUser* contact) const { return storedSlot.contains(contact); }
    // A new active contact, indexed once its login is set (indexContact).
    void addActive(NyContactUser* contact);
    void indexContact(NyContactUser* contact);
    // Takes the contact out of the active list and its index.
    void removeActive(NyContactUser* contact);
    void clearActive();
    // The stored contact of that login becomes active; null when none.
    NyContactUser* activateContact(const QString& login);

    // Puts the contact on the stored list unless it is there; its login may
    // be set afterwards, since the index takes it at the next look-up.
    void storeContact(NyContactUser* contact);
    NyContactUser* findStoredContact(const QString& login);
    void indexStoredContact(NyContactUser* contact);
    void indexPendingStoredContacts();
    // Called as the contact leaves the stored list.
    void removeStoredContact(NyContactUser* contact);
    // Takes the contact out of the stored list and its index.
    void takeStoredContact(NyContactUser* contact);

private:
    // Empties the contact's slot on the stored list.
    void clearStoredSlot(NyContactUser* contact);
    // Closes the gaps of the stored list, in one pass.
    void squeezeStored() const;

    QVector<NyContactUser*> activeContacts;
    // The same contacts as a set.
    QSet<const NyContactUser*> activeSet;
    // The active contacts by lower-cased login.
    QHash<QString, NyContactUser*> activeIndex;
    // The stored contacts in list order, with a null slot where one left
    // since the list was last read; each contact's slot.
    mutable QVector<NyContactUser*> storedContacts;
    mutable QHash<const NyContactUser*, qsizetype> storedSlot;
    // The stored contacts by lower-cased login, for the reports that bring
    // them back: the first stored contact of each login, kept up to date as
    // contacts enter and leave the stored list.
    QHash<QString, NyContactUser*> storedIndex;
    // How many stored contacts share their login with an earlier one and so
    // are not in the index.
    qsizetype storedUnindexed = 0;
    // Contacts that joined the stored list since the index was last brought
    // up to date, in their list order.
    QVector<NyContactUser*> storedPending;
};
