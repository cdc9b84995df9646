#pragma once

#include "core/NySafeHtml.h"
#include "core/NyTypes.h"
#include "model/NyMessageHistory.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

class NyContactUser;
class NyConversationList;
class NyMasterUser;
class NyServiceInterpreter;

// One open one-to-one conversation between an account of an identity and
// one other person: a contact of the account's list, a person not in the
// list, or a member of a joined room written to privately. It keeps the
// person's shown data in step with the contact, the last messages as they
// arrived, the sender's look taken from received markup, and the text
// being typed; the views only follow its signals.
class NyConversation : public QObject
{
    Q_OBJECT
public:
    NyConversation(NyServiceInterpreter* account, const QString& login);
    ~NyConversation() override;

    // A message as the account service reports it: cleaned here, once, and
    // announced clean; returns the text announced. A message that waited on
    // the server carries the time it was sent; while its convMessageAdded
    // runs, getMessageSent gives that time.
    NySafeHtml addMessage(const QString& who, const QString& html, convMessageType type,
                          const QDateTime& sent = QDateTime());
    void setInputText(const QString& text);
    QColor getMasterUserColor() const;

    static QString cutResource(const QString& login);

    // A message as convMessageAdded gave it to the views: reduced to the
    // safe subset, with the sender's look applied.
    struct ShownMessage
    {
        NySafeHtml text;
        convMessageType type;
        // When it was sent, or came when it was not delayed.
        QDateTime at;
    };

    const QString& getName() const { return name; }
    const QString& getTitle() const { return title; }
    NyContactUser* getContact() const;
    const QVector<QString>& getHistory() const { return history.all(); }
    // The last messages as announced, as many as the history keeps: a view
    // made after them (a page is made when first shown) shows them first.
    const QVector<ShownMessage>& getShownMessages() const { return shownMessages.all(); }
    const QString& getPicture() const { return picture; }
    NyServiceInterpreter* getAccount() const { return account; }
    NyMasterUser* getIdentity() const { return identity; }
    // The page of the conversation, made the first time it is asked for:
    // a conversation nobody has looked at costs no page.
    NyConversationList* getPage();
    bool hasPage() const { return page != nullptr; }
    // Whether its page has been on the screen once: the user has seen it.
    bool isSeen() const { return seen; }
    void setSeen();
    Status getStatus() const { return status; }
    const QString& getInputText() const { return inputText; }
    // The sending time of the message being added, invalid for one that
    // comes as it is sent.
    const QDateTime& getMessageSent() const { return messageSent; }

Q_SIGNALS:
    void convMessageAdded(NyContactUser& contact, NySafeHtml html, convMessageType type);
    void convPictureUpdated(QString path);
    void convNameUpdated(QString name);
    void convTitleUpdated(QString title);
    void convStatusUpdated(Status status);
    void convTyping(bool typing);
    void convMsgUpdated(QString text);
    void convClosed(NyConversation& conversation);

public Q_SLOTS:
    void onUserLoginUpdate(const QString& login);
    void onUserNickUpdate(const QString& nick);
    void onUserPictureUpdate(const QString& path);
    void onUserStatusUpdate(Status status);
    void onCloseConversation();

private:
    void attachContact(const QString& login);

    QString name;
    QString title;
    // Not owned: a contact goes with its account, which may go first.
    QPointer<NyContactUser> contact;
    NyMessageHistory<QString> history;
    NyMessageHistory<ShownMessage> shownMessages;
    QString picture;
    NyServiceInterpreter* account;
    NyMasterUser* identity = nullptr;
    NyConversationList* page = nullptr;
    bool seen = false;
    Status status = Offline;
    QString inputText;
    QDateTime messageSent;
};
