#pragma once

#include "core/NySafeHtml.h"
#include "core/NyTypes.h"
#include "model/NyMessageHistory.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include <functional>

class NyContactUser;
class NyMasterUser;
class NyServiceInterpreter;
class NyUser;

// A joined chat room of one account: its members as the library reports
// them, the messages written in it and the text being typed for it. The chat
// controller owns it; members are its QObject children.
class NyChat : public QObject
{
    Q_OBJECT
public:
    // How far apart the time of a message as the program saw it come and
    // the time the server gave it may be for the two to be one message.
    static constexpr int replaySkewSecs = 300;

    NyChat(NyServiceInterpreter* account, const QString& name);
    ~NyChat() override;

    // The member of that nick, made when the room did not know it yet.
    NyContactUser* AddUser(const QString& nick, const QString& alias);
    void removeUser(const QString& nick);
    // The member whose login (room name, "/", nick) is exactly this text.
    NyContactUser* getUser(const QString& login) const;
    // A message as the account service reports it: cleaned here, once, and
    // announced clean. sent is the time the server gives a message it kept
    // (a room's recent history, which it sends to whoever joins), invalid
    // for one that comes as it is written. Once the room is joined again,
    // a kept message that it showed before is dropped (false): the same
    // sender and text, at the same time as far as two clocks and the way
    // between them can tell (replaySkewSecs). A room joined again after a
    // lost connection so shows each message once, and those written while
    // the account was away.
    bool addMessage(const QString& who, const QString& html, convMessageType type,
                    const QDateTime& sent = QDateTime());
    // The server is about to send its history of the room again: the room
    // is joined again. Kept messages are matched from the oldest shown on.
    void historyReplayStarts();
    void setMsg(const QString& text);
    // The room's subject, plain text as the library gave it; an empty one
    // means none.
    void setTopic(const QString& text);

    NyMasterUser* getMasterUser() const;
    QColor getColor() const;
    QString getShortName() const;

    NyServiceInterpreter* getAccount() const;
    const QString& getName() const { return name; }
    const QVector<NyContactUser*>& getUsers() const { return users; }
    const QVector<QString>& getHistory() const { return history.all(); }
    const QString& getMsg() const { return typedText; }
    const QString& getTopic() const { return topic; }

    // Whether a message mentions the user: the login's local part in the
    // text of html, markup left out, without regard to case.
    static bool mentions(const NySafeHtml& html, const QString& localPart);

    // What alerting the conversation window does; tests record the call.
    // An empty function restores the window's own alert.
    static void setAlertSeam(std::function<void(NyChat&)> seam);

Q_SIGNALS:
    void chatMessageAdded(NyUser* sender, QString who, NySafeHtml html, convMessageType type);
    void chatUserAdded(NyContactUser& member);
    void chatUserRemoved(NyContactUser& member);
    void chatTopicUpdated(QString topic);
    void chatMsgUpdated(QString text);
    void chatClosed(NyChat& chat);

private:
    void alertConversationWindow();

    // The account may go before a room window that still shows the room.
    QPointer<NyServiceInterpreter> account;
    QString name;
    // The members in the order they came, and the same members by login:
    // a crowded room looks up every reported member and every sender.
    QVector<NyContactUser*> users;
    QHash<QString, NyContactUser*> usersByLogin;
    NyMessageHistory<QString> history;
    // Who wrote each message of the history, what the library reported and
    // when: the time the server gave it, or the time it came.
    struct Seen
    {
        QString who;
        QString html;
        QDateTime at;
    };
    QVector<Seen> seen;
    // Kept messages of a replay match shown messages in their order: the
    // next one matches from replayFrom on, up to replayEnd, the messages
    // shown before the room was joined again (none before the first rejoin).
    int replayFrom = 0;
    int replayEnd = 0;
    QString typedText;
    QString topic;
};
