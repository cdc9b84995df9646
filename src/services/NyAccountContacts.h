#pragma once

#include "core/NyTypes.h"

#include <QHash>
#include <QString>
#include <QVector>

class NyAccountNotices;
class NyAccountRoster;
class NyContactUser;
class NyServiceInterpreter;

// The contacts of one account as the library reports them: each report
// finds, brings back or makes its contact and applies its values; the
// stored contacts are reported again at log-in; the allow and block lists
// come from them; the block states asked of the library wait for its
// answer here. The contacts themselves live in the account's roster.
class NyAccountContacts
{
public:
    NyAccountContacts(NyServiceInterpreter& account, NyAccountRoster& roster, NyAccountNotices& notices);

    // One report of the library. Room members are updated in their room.
    void report(contactType type, const QString& login, QString alias, Status status, const QString& statusText,
                const QString& picture, bool blocked);
    // Each stored contact not in the list is reported again, in list order.
    void restoreStored();
    // The active contacts go back to the stored list.
    void deactivate();
    QVector<QString> allowList() const;
    QVector<QString> blockList() const;

    NyContactUser* newContact();
    NyContactUser* newStoredContact();
    NyContactUser* addContact(const QString& login);
    void putInList(const QString& login);

    // The block state the user asked for, or the contact's own.
    bool askedBlocked(NyContactUser& contact) const;
    void rememberBlockRequest(const QString& login, bool blocked);
    void settleBlockRequest(const QString& login, bool blocked);
    void clearBlockRequests() { blockRequests.clear(); }

private:
    NyServiceInterpreter& account;
    NyAccountRoster& roster;
    NyAccountNotices& notices;
    // Block states asked of the library and not reported back yet, by
    // lower-cased login; forgotten when the account leaves the connected state.
    QHash<QString, bool> blockRequests;
};
