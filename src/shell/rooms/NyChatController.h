#pragma once

#include "core/NySingleton.h"

#include <QObject>
#include <QString>
#include <QVector>

class NyChat;
class NyChatContact;
class NyChatList_widget;
class NyChatRoom_data;
class NyServiceInterpreter;

// The rooms open in every account, kept below the views: the room pages,
// the conversation window's list of rooms and the contact pages' saved rooms
// all follow it.
class NyChatController : public QObject, public NySingleton<NyChatController>
{
    Q_OBJECT
public:
    NyChatController();
    ~NyChatController() override;

    void Creating();

    // The joined rooms of every account, in order of joining. Names are
    // compared without regard to case, always within one account.
    NyChat* findChat(NyServiceInterpreter* account, const QString& name) const;
    NyChat* addChat(NyServiceInterpreter* account, const QString& name);
    bool deleteChat(NyServiceInterpreter* account, const QString& name);
    QVector<NyChat*> getAccountChats(NyServiceInterpreter* account) const;
    const QVector<NyChat*>& getChats() const { return chats; }
    // Asks the conversation window to show the room, when it is open.
    void SelectChat(NyServiceInterpreter* account, const QString& name);
    // Leaves every open room, first room first, each through its account.
    void closeAllChats();
    // Drops the account's saved room of that name; an open room stays open.
    void removeChatContact(const QString& name, NyServiceInterpreter* account);

    // The characters before the first at-sign; the whole name without one.
    static QString getShortName(const QString& name);

    // Where a room name goes in a list of saved rooms kept in name order:
    // before the first greater name (lower case, code unit by code unit),
    // after the rooms with an equal name.
    static int getChatPos(const QVector<NyChatContact*>& list, const QString& name);
    // The same place in a list of saved-room entries, by the rooms they show.
    static int getItemPos(const QVector<NyChatList_widget*>& entries, const QString& name);
    // Where a room of a server's list goes in a list kept in descending order
    // of users: before the first room with no more users than it has or
    // with no count; a room with no count (unknownUserCount) goes last.
    static int getCountPos(const QVector<NyChatRoom_data*>& rooms, uint count);

Q_SIGNALS:
    void chatAdded(NyChat& chat);
    void chatDeleted(NyChat& chat);
    // The conversation window's list of rooms follows it to select the
    // room's entry and show its chat window.
    void chatSelected(NyChat& chat);

public Q_SLOTS:
    void onChatClosed(NyChat& chat);

    // What the accounts raise through their registry.
    void onAccountRoomJoined(NyServiceInterpreter& account, QString name);
    void onAccountRoomLeft(NyServiceInterpreter& account, QString name);
    void onAccountClosing(NyServiceInterpreter& account);

private:
    // Follows the account registry's signals; once per registry.
    void followAccounts();
    void releaseChat(NyChat* chat);

    QVector<NyChat*> chats;
};
