#pragma once

#include "widgets/boxes/NySettableColumnWidget.h"

#include <QPointer>

class NyContactUser_graphicWidget;
class NyConvAction_menuList;
class NyConvInput_widget;
class NyConversation;
class NyConversationList;
class NyListWidget;
class NySplitterWidget;
class NyTextEdit;
class QKeyEvent;

// The page of one open conversation: the partner's card at the top, the
// conversation's messages in a page host and the input box below. Return
// sends what was typed through the account; keys typed over the messages go
// to the input; a click on the card shows or hides the information panel,
// and its "x" closes the conversation.
class NyConversationWidget : public NySettableColumnWidget
{
    Q_OBJECT
public:
    NyConversationWidget(NyConversation* conversation, QWidget* parent = nullptr);
    ~NyConversationWidget() override;

    NyConversationList* pageOfConversation() const;
    NyTextEdit* inputEdit() const;

    NyConversation* getConversation() const { return conversation.data(); }
    NyListWidget* getListWidget() const { return listWidget; }
    NyConvInput_widget* getInput() const { return input; }
    NyContactUser_graphicWidget* getHeader() const { return header; }
    NyConvAction_menuList* getActionMenu() const { return actionMenu; }
    NySplitterWidget* getMainSplitter() const { return mainSplitter; }
    NySplitterWidget* getTextSplitter() const { return textSplitter; }

public Q_SLOTS:
    void onTextEnterPressed(NyTextEdit& edit);
    void onTextChanged();
    void onKeyPressed(QKeyEvent* event);
    void onCloseConversation();
    void onShowInfo();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // A message that cannot leave now: the text stays in the input and a
    // system line says so.
    void refuseSending();

    NyListWidget* listWidget;
    NyConvInput_widget* input;
    NySplitterWidget* mainSplitter;
    NySplitterWidget* textSplitter;
    // Not owned: the conversation controller owns it.
    QPointer<NyConversation> conversation;
    NyContactUser_graphicWidget* header;
    NyConvAction_menuList* actionMenu;
};
