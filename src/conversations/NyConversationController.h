#pragma once

#include "core/NySingleton.h"
#include "core/NyTypes.h"

#include <QObject>
#include <QString>
#include <QVector>

class NyContactUser;
class NyConversation;
class NyMasterUser;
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
    void setConversationWindow(NyvoraWindow* window) { conversationWindow = window; }

    NyConversation* findConversation(const QString& login, NyServiceInterpreter* account) const;
    NyConversation* findIdentityConversation(const QString& login, NyMasterUser* identity) const;
    NyConversation* OpenConversation(NyServiceInterpreter* account, const QString& login);
    void closeConversation(NyServiceInterpreter* account, const QString& login);
    void DeleteConversation(NyConversation* conversation);
    void receiveMessage(NyServiceInterpreter* account, const QString& name, const QString& sender,
                        const QString& html, convMessageType type);
    void RestoreWindow();
    void ChangeConversation(NyServiceInterpreter* account, const QString& login);
    // Brings the conversation window forward for a module page (the contact flow).
    void showContactFlow(QWidget* page);
    void closeContactConversations(NyContactUser& contact);
    QVector<NyConversation*> conversationsOfService(NyServiceInterpreter* account) const;
    const QVector<NyConversation*>& getConversations() const { return conversations; }

Q_SIGNALS:
    void conversationAdded(NyConversation& conversation);

public Q_SLOTS:
    void onConversationClosed(NyConversation& conversation);

private:
    QVector<NyConversation*> conversations;
    NyvoraWindow* conversationWindow = nullptr;
};
