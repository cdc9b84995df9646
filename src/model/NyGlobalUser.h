#pragma once

#include <QObject>
#include <QVector>

class NyMasterUser;
class NyServiceInterpreter;

// A profile: the person who logs in, with the identities it holds.
class NyGlobalUser : public QObject
{
    Q_OBJECT
public:
    explicit NyGlobalUser(QObject* parent = nullptr);

    // Accounts of the program's own XMPP flavour, in identity order and then
    // account order; the second list keeps only the connected ones.
    QVector<NyServiceInterpreter*> getXmppAccounts() const;
    QVector<NyServiceInterpreter*> getConnectedXmppAccounts() const;

    // The identities, the main one first; not owned.
    QVector<NyMasterUser*> masterUsers;
};
