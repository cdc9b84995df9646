#pragma once

#include "core/NyTypes.h"
#include "model/NyMessageHistory.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVector>

class NyEvent;
class NyServiceInterpreter;

// The conversations of people not in the account's list that wait, each
// keeping only its messages, with no page, entry or contact of its own.
// Most are held while too many others of theirs are open and unseen: one
// event record counts their messages ("N messages from people not in your
// list"), and a click on it or on its toast asks for them to be opened. The
// record is their only way in: when it goes (closed by the user, or dropped
// for newer ones), the held conversations are let go through their
// accounts. The others only wait to open in a next pass of the event loop,
// a burst having opened enough in this one.
class NyStrangerQueue : public QObject
{
    Q_OBJECT
public:
    struct Message
    {
        QString sender;
        QString html;
        convMessageType type;
        // When it was sent, or came when the server gave no time: a message
        // opened later is still shown at its own time.
        QDateTime at;
    };
    struct Waiting
    {
        QPointer<NyServiceInterpreter> account;
        QString name;
        NyMessageHistory<Message> messages;
        // Its account and lower-case bare name, as the index knows it.
        QString key;
        // It opens by itself in a next pass; not held for the user.
        bool opening = false;
    };

    NyStrangerQueue();
    ~NyStrangerQueue() override;

    bool isWaiting(NyServiceInterpreter* account, const QString& name) const;
    // The conversation waits from now on, held for the user or opening by
    // itself; one already waiting stays as it is.
    void hold(NyServiceInterpreter* account, const QString& name, bool opening = false);
    // Keeps a message of a waiting conversation (its last messages, as many
    // as a conversation keeps) with the time it was sent, or now; false
    // when the conversation does not wait.
    bool addMessage(NyServiceInterpreter* account, const QString& name, const QString& sender, const QString& html,
                    convMessageType type, const QDateTime& sent = QDateTime());
    // The conversation no longer waits (its account or the library closed it).
    void drop(NyServiceInterpreter* account, const QString& name);
    // Takes the oldest held conversations out, at most count of them.
    QVector<Waiting> takeOldest(int count);
    // Takes the oldest conversation out that opens by itself.
    bool takeNextOpening(Waiting& taken);
    // Takes that one out; false when it does not wait.
    bool take(NyServiceInterpreter* account, const QString& name, Waiting& taken);

    // Held for the user, and their messages.
    int waitingConversations() const { return int(order.size()) - opening; }
    int waitingMessages() const { return messageCount; }
    int openingConversations() const { return opening; }
    // The record that counts them, while there is one.
    NyEvent* record() const;

    // The record's text changes at most this often: a flood of messages
    // changes it once per period.
    static constexpr int recordPeriodMs = 250;

Q_SIGNALS:
    // The user clicked the record or its toast.
    void openRequested();

private Q_SLOTS:
    void onRecordTimer();
    void onRecordDestroyed();
    void onAccountDestroyed(QObject* account);

private:
    static QString accountKey(const QObject* account);
    static QString keyOf(const NyServiceInterpreter* account, const QString& name);
    Waiting* find(NyServiceInterpreter* account, const QString& name) const;
    void remove(Waiting* waiting);
    void recordChanged();

    // Oldest first, and the same by account and lower-case bare name.
    QVector<Waiting*> order;
    QHash<QString, Waiting*> index;
    // Messages of the held conversations; conversations opening by themselves.
    int messageCount = 0;
    int opening = 0;
    QPointer<NyEvent> counter;
    QTimer recordTimer;
};
