#pragma once

#include <QHash>
#include <QString>
#include <QVector>

class NyContactUser;

// The contacts of one account and their indexes. The active contacts are the
// ones the server reported in this run; the stored ones come from the
// account file or from an earlier connection and wait to be reported again.
// A whole roster is reported at log-in and each report looks its contact up,
// so both lists keep an index by lower-cased login.
class NyAccountRoster
{
public:
    const QVector<NyContactUser*>& getActiveContacts() const { return activeContacts; }
    const QVector<NyContactUser*>& getStoredContacts() const { return storedContacts; }

    NyContactUser* findContact(const QString& login) const;
    bool isActive(NyContactUser* contact) const;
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
    QVector<NyContactUser*> activeContacts;
    // The active contacts by lower-cased login.
    QHash<QString, NyContactUser*> activeIndex;
    QVector<NyContactUser*> storedContacts;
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
