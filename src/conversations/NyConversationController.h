#pragma once

#include "core/NySingleton.h"

#include <QObject>

class NyvoraWindow;

// One-to-one conversations and the conversation window.
class NyConversationController : public QObject, public NySingleton<NyConversationController>
{
    Q_OBJECT
public:
    void create();
    NyvoraWindow* getConversationWindow() const { return conversationWindow; }
    void setConversationWindow(NyvoraWindow* window) { conversationWindow = window; }

private:
    NyvoraWindow* conversationWindow = nullptr;
};
