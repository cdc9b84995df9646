#pragma once

#include "core/NyTypes.h"

#include <QObject>
#include <QString>
#include <QVector>

class NyContactUser;
class NyServiceInterpreter;

// A joined chat room of one account with its members, the people in it as
// the library reports them.
class NyChat : public QObject
{
    Q_OBJECT
public:
    NyChat(NyServiceInterpreter* account, const QString& name);
    ~NyChat() override;

    // The member of that nick, made when the room did not know it yet.
    NyContactUser* AddUser(const QString& nick, const QString& alias);
    void removeUser(const QString& nick);
    // The member whose login (room name, "/", nick) is exactly this text.
    NyContactUser* getUser(const QString& login) const;
    void addMessage(const QString& who, const QString& html, convMessageType type);

    NyServiceInterpreter* getAccount() const { return account; }
    const QString& getName() const { return name; }
    const QVector<NyContactUser*>& getUsers() const { return users; }

Q_SIGNALS:
    void chatClosed(NyChat& chat);
    void chatMessageAdded(QString who, QString html, convMessageType type);

private:
    NyServiceInterpreter* account;
    QString name;
    QVector<NyContactUser*> users;
};
