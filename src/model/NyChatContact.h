#pragma once

#include <QObject>
#include <QString>

class NyServiceInterpreter;
class NyXmlReader;
class NyXmlWriter;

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
    void setDeletable(bool value) { deletable = value; }

    // The saved room's record in its account's file.
    void Save(NyXmlWriter& writer) const;
    void Load(NyXmlReader& reader);

private:
    NyServiceInterpreter* account;
    QString name;
    bool deletable;
};
