#pragma once

#include "core/NySingleton.h"

#include <QObject>
#include <QString>

class NyContactUser;
class NyServiceInterpreter;
class NyvoraWindow;

// One-to-one conversations and the conversation window.
class NyConversationController : public QObject, public NySingleton<NyConversationController>
{
    Q_OBJECT
public:
    void create();
    // Asks the contact's account to close every open conversation with it.
    void closeContactConversations(NyContactUser* contact);
    // Shows the open conversation of that account and login, when there is one.
    void ChangeConversation(NyServiceInterpreter* account, const QString& login);
    NyvoraWindow* getConversationWindow() const { return conversationWindow; }
    void setConversationWindow(NyvoraWindow* window) { conversationWindow = window; }

private:
    NyvoraWindow* conversationWindow = nullptr;
};
