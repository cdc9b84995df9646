#pragma once

#include "core/NySingleton.h"
#include "core/NyTypes.h"

#include <QDateTime>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVector>

#include <memory>

class NyContactUser;
class NyConversation;
class NyMasterUser;
class NyConversationView;
class NyEventWidget;
class NyServiceInterpreter;
class NyStrangerQueue;
class NyvoraWindow;
class QWidget;

// The open one-to-one conversations, in order of opening, and the
// conversation window of the logged-in profile. Without a window no
// conversation is opened: nobody could see it.
//
// People not in the account's list open conversations only while fewer than
// strangerLimit of theirs are open and not yet seen: the others wait, with
// their messages only, behind one event record that opens them on a click.
// A conversation the user asks for is never held back.
class NyConversationController : public QObject, public NySingleton<NyConversationController>
{
    Q_OBJECT
public:
    NyConversationController();
    ~NyConversationController() override;

    void create();
    NyvoraWindow* getConversationWindow() const { return conversationWindow; }
    // The window as a conversation window; null also for a plain window.
    NyConversationView* window() const;
    void setConversationWindow(NyvoraWindow* window) { conversationWindow = window; }
    // The text up to the first '/': a login without its resource.
    static QString getBareId(const QString& id);

    NyConversation* findConversation(const QString& login, NyServiceInterpreter* account) const;
    NyConversation* findIdentityConversation(const QString& login, NyMasterUser* identity) const;
    // A conversation opens, or waits among the strangers' (null then).
    NyConversation* OpenConversation(NyServiceInterpreter* account, const QString& login);
    // The library announced a conversation. In a burst of strangers,
    // strangersPerPass of their conversations open in one pass of the event
    // loop; the others wait with their messages for the next passes.
    void announceConversation(NyServiceInterpreter* account, const QString& login);
    // The user asks for a conversation: the library's announce opens it
    // whoever it is with, and one waiting opens at once.
    void expectConversation(NyServiceInterpreter* account, const QString& login);
    // Opens the oldest waiting strangers' conversations, strangerLimit of
    // them, and shows the first.
    void openWaitingStrangers();
    // Open conversations of people not in their account's list that have
    // not been on the screen yet.
    int unseenStrangers() const;
    const NyStrangerQueue& strangers() const { return *waitingStrangers; }
    void closeConversation(NyServiceInterpreter* account, const QString& login);
    void DeleteConversation(NyConversation* conversation);
    // A message that waited on the server carries the time it was sent.
    void receiveMessage(NyServiceInterpreter* account, const QString& name, const QString& sender,
                        const QString& html, convMessageType type, const QDateTime& sent = QDateTime());
    void RestoreWindow();
    void ChangeConversation(NyServiceInterpreter* account, const QString& login);
    // Shows a module page (the contact flow) in the conversation window and
    // brings the window forward.
    void showContactFlow(QWidget* page);
    void closeContactConversations(NyContactUser& contact);
    // Asks the account of each open conversation to close it, until none is left.
    void closeAllConversations();
    QVector<NyConversation*> conversationsOfService(NyServiceInterpreter* account) const;
    const QVector<NyConversation*>& getConversations() const { return conversations; }

    static constexpr int strangerLimit = 20;
    static constexpr int strangersPerPass = 4;

Q_SIGNALS:
    void conversationAdded(NyConversation& conversation);

public Q_SLOTS:
    // Opens the next strangers' conversations of a burst.
    void onStrangerPass();
    // A click on the toast of a first message shows its conversation.
    void onShowConversation(NyEventWidget& toast);
    void onConversationClosed(NyConversation& conversation);

    // What the accounts raise through their registry.
    void onAccountConversation(NyServiceInterpreter& account, QString name);
    void onAccountConversationExpected(NyServiceInterpreter& account, QString login);
    void onAccountConversationSelected(NyServiceInterpreter& account, QString login);
    void onAccountConversationClosed(NyServiceInterpreter& account, QString name);
    void onAccountMessage(NyServiceInterpreter& account, QString name, QString sender, QString html,
                          convMessageType type, QDateTime sent);
    void onAccountTyping(NyMasterUser* identity, QString name, bool typing);
    void onAccountClosing(NyServiceInterpreter& account);

private:
    // Follows the account registry's signals; once per registry.
    void followAccounts();
    NyConversation* makeConversation(NyServiceInterpreter* account, const QString& login);
    // The conversation's account no longer counts it among its open ones.
    static void forgetConversation(NyConversation* conversation);
    static bool isStranger(NyServiceInterpreter* account, const QString& login);
    int expectedIndex(NyServiceInterpreter* account, const QString& login) const;
    bool takeExpected(NyServiceInterpreter* account, const QString& login);

    QVector<NyConversation*> conversations;
    NyvoraWindow* conversationWindow = nullptr;
    std::unique_ptr<NyStrangerQueue> waitingStrangers;
    // Conversations the user asked for and the library has not announced yet.
    QVector<QPair<QPointer<NyServiceInterpreter>, QString>> expected;
    // Strangers' conversations opened since the last pass of the event loop.
    int strangersThisPass = 0;
    QTimer strangerPass;
};
