#pragma once

#include <QObject>
#include <QString>

class NyChat;
class NyServiceInterpreter;
class NyXmlReader;
class NyXmlWriter;

// A chat room kept in an account's room list and in its account file. It
// knows whether its room is joined, following the chat controller's rooms.
class NyChatContact : public QObject
{
    Q_OBJECT
public:
    NyChatContact(NyServiceInterpreter* account, const QString& name, bool deletable);
    ~NyChatContact() override;

    NyServiceInterpreter* getAccount() const { return account; }
    const QString& getName() const { return name; }
    bool isDeletable() const { return deletable; }
    bool isJoined() const { return joined; }
    void setJoined(bool value);
    // The name before its first at-sign; the whole name without one.
    QString roomName() const;

    // The saved room's record in its account's file.
    void Save(NyXmlWriter& writer) const;
    void Load(NyXmlReader& reader);

Q_SIGNALS:
    void chatContactDeleted(NyChatContact& chat);
    void chatJoined(bool joined);

public Q_SLOTS:
    void onChatAdded(NyChat& chat);
    void onChatDeleted(NyChat& chat);

private:
    bool isThisRoom(NyChat& chat) const;

    NyServiceInterpreter* account;
    QString name;
    bool deletable;
    bool joined = false;
};
