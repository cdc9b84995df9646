#pragma once

#include "shell/messages/NyMessagePageWidget.h"

#include <QPointer>

class NyContactUser_graphicWidget;
class NyConvAction_menuList;
class NyConversation;
class NyConversationList;
class NySplitterWidget;

// The page of one open conversation: the partner's card at the top, the
// conversation's messages in a page host and the input box below. A message
// that cannot leave because the account is not connected stays in the input
// and a system line says so; the card's "x" closes the conversation.
class NyConversationWidget : public NyMessagePageWidget
{
    Q_OBJECT
public:
    NyConversationWidget(NyConversation* conversation, QWidget* parent = nullptr);
    ~NyConversationWidget() override;

    NyConversationList* pageOfConversation() const;

    NyConversation* getConversation() const { return conversation.data(); }
    NyListWidget* getListWidget() const { return messageHost; }
    NyContactUser_graphicWidget* getHeader() const { return header; }
    NyConvAction_menuList* getActionMenu() const { return actionMenu; }
    NySplitterWidget* getMainSplitter() const { return mainSplitter; }
    NySplitterWidget* getTextSplitter() const { return textSplitter; }

public Q_SLOTS:
    void onCloseConversation();
    void onShowInfo() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool sendMessage(const QString& text) override;
    void keepTypedText(const QString& text) override;

private:
    // A message that cannot leave now: the text stays in the input and a
    // system line says so.
    void refuseSending();

    NySplitterWidget* mainSplitter;
    NySplitterWidget* textSplitter;
    // Not owned: the conversation controller owns it.
    QPointer<NyConversation> conversation;
    NyContactUser_graphicWidget* header;
    NyConvAction_menuList* actionMenu;
};
