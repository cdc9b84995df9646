#pragma once

#include <QObject>
#include <QString>

class NyServiceInterpreter;

// A chat room kept in an account's room list: its account, its name and its
// saved flag, which is what the contact registry reads of it.
class NyChatContact : public QObject
{
    Q_OBJECT
public:
    NyChatContact(NyServiceInterpreter* account, const QString& name, bool deletable);

    NyServiceInterpreter* getAccount() const { return account; }
    const QString& getName() const { return name; }
    bool isDeletable() const { return deletable; }

private:
    NyServiceInterpreter* account;
    QString name;
    bool deletable;
};
