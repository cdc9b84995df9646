#pragma once

#include <QPointer>

class NyConversation;
class NyTextEdit;
class QWidget;

// The page of one conversation in the conversation window. It keeps its
// conversation and, once asked for, the widget that shows it: the messages
// above the input box.
class NyConversationList
{
public:
    explicit NyConversationList(NyConversation* conversation);
    ~NyConversationList();

    NyConversation* getConversation() const { return conversation; }
    // Made on the first call; it goes with the page.
    QWidget* getWidget();

private:
    void send(NyTextEdit& edit);

    NyConversation* conversation;
    QPointer<QWidget> widget;
};
