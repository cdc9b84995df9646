#pragma once

#include "core/NySingleton.h"
#include "core/NyTypes.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVector>

class NyContactUser;
class NyConversation;
class NyMasterUser;
class NyConversationView;
class NyEventWidget;
class NyServiceInterpreter;
class NyvoraWindow;
class QWidget;

// The open one-to-one conversations, in order of opening, and the
// conversation window of the logged-in profile. Without a window no
// conversation is opened: nobody could see it.
class NyConversationController : public QObject, public NySingleton<NyConversationController>
{
    Q_OBJECT
public:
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
    NyConversation* OpenConversation(NyServiceInterpreter* account, const QString& login);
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

Q_SIGNALS:
    void conversationAdded(NyConversation& conversation);

public Q_SLOTS:
    // A click on the toast of a first message shows its conversation.
    void onShowConversation(NyEventWidget& toast);
    void onConversationClosed(NyConversation& conversation);

private:
    QVector<NyConversation*> conversations;
    NyvoraWindow* conversationWindow = nullptr;
};
