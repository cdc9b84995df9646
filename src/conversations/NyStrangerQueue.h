#pragma once

#include "core/NyTypes.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVector>

class NyEvent;
class NyServiceInterpreter;

// The conversations of people not in the account's list that wait while
// too many others of them are open and unseen: each keeps only its
// messages, with no page, entry or contact of its own. One event record
// counts their messages ("N messages from people not in your list"); a
// click on it or on its toast asks for them to be opened. The record is
// their only way in: when it goes (closed by the user, or dropped for newer
// ones), the waiting conversations are let go through their accounts.
class NyStrangerQueue : public QObject
{
    Q_OBJECT
public:
    struct Message
    {
        QString sender;
        QString html;
        convMessageType type;
    };
    struct Waiting
    {
        QPointer<NyServiceInterpreter> account;
        QString name;
        QVector<Message> messages;
        // Its account and lower-case bare name, as the index knows it.
        QString key;
    };

    NyStrangerQueue();
    ~NyStrangerQueue() override;

    bool isWaiting(NyServiceInterpreter* account, const QString& name) const;
    // The conversation waits from now on; one already waiting stays as it is.
    void hold(NyServiceInterpreter* account, const QString& name);
    // Keeps a message of a waiting conversation (its last messages, as many
    // as a conversation keeps); false when the conversation does not wait.
    bool addMessage(NyServiceInterpreter* account, const QString& name, const QString& sender, const QString& html,
                    convMessageType type);
    // The conversation no longer waits (its account or the library closed it).
    void drop(NyServiceInterpreter* account, const QString& name);
    // Takes the oldest waiting conversations out, at most count of them.
    QVector<Waiting> takeOldest(int count);
    // Takes that one out; false when it does not wait.
    bool take(NyServiceInterpreter* account, const QString& name, Waiting& taken);

    int waitingConversations() const { return int(order.size()); }
    int waitingMessages() const { return messageCount; }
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
    int messageCount = 0;
    QPointer<NyEvent> counter;
    QTimer recordTimer;
};
