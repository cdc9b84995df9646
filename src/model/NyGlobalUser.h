#pragma once

#include <QObject>
#include <QVector>

class NyMasterUser;
class NyMasterUserList;

// A profile: the person who logs in, with its identities and its home page.
class NyGlobalUser : public QObject
{
    Q_OBJECT
public:
    explicit NyGlobalUser(QObject* parent = nullptr);
    ~NyGlobalUser() override;

    // The identities are QObject children of the profile.
    QVector<NyMasterUser*> masterUsers;
    // The profile's home page, which carries the single log-out path.
    NyMasterUserList* masterUserList = nullptr;
};
