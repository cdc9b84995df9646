#pragma once

class NyConversation;

// The page of one conversation in the conversation window. It keeps its
// conversation; its widgets are made each time the page is shown.
class NyConversationList
{
public:
    explicit NyConversationList(NyConversation* conversation);

    NyConversation* getConversation() const { return conversation; }

private:
    NyConversation* conversation;
};
