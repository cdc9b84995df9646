#pragma once

#include "model/NyChat.h"
#include "widgets/boxes/NySettableLayout.h"

#include <QPointer>

class NyChatAction_menuList;
class NyChatList;
class NyChatUser_list;
class NyConvGraphicWidget;
class NyConvInput_widget;
class NyListWidget;
class NySplitterWidget;
class NyTextEdit;
class QKeyEvent;

// The window content of one open room: the room's header card at the top,
// its messages over the input box, and its participants on the right.
// Return sends what was typed through the account; the text being typed is
// kept in the room; keys typed over the messages go to the input; a click on
// the card shows or hides the room's information panel, and its "x" leaves
// the room.
class NyChatWidget : public NySettableLayout
{
    Q_OBJECT
public:
    NyChatWidget(NyChat* chat, QWidget* parent = nullptr);
    ~NyChatWidget() override;

    NyChat* getChat() const { return chat.data(); }
    NyConvGraphicWidget* getHeader() const { return header; }
    NyListWidget* getMessageHost() const { return messageHost; }
    NyListWidget* getUserHost() const { return userHost; }
    NyConvInput_widget* getInput() const { return input; }
    NyTextEdit* inputEdit() const;
    NyChatUser_list* getUserList() const { return userList; }
    NyChatList* getMessageList() const { return messageList; }
    NyChatAction_menuList* getActionMenu() const { return actionMenu; }
    NySplitterWidget* getTopSplitter() const { return topSplitter; }
    NySplitterWidget* getConvSplitter() const { return convSplitter; }
    NySplitterWidget* getBodySplitter() const { return bodySplitter; }

public Q_SLOTS:
    void onTextEnterPressed(NyTextEdit& edit);
    void onTextChanged();
    void onKeyPressed(QKeyEvent* event);
    void onCloseChat();
    void onShowInfo();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Not owned: the registry owns the room, which outlives this window.
    QPointer<NyChat> chat;
    NySplitterWidget* topSplitter;
    NySplitterWidget* convSplitter;
    NySplitterWidget* bodySplitter;
    NyConvGraphicWidget* header;
    NyListWidget* messageHost;
    NyListWidget* userHost;
    NyConvInput_widget* input;
    NyChatUser_list* userList;
    NyChatList* messageList;
    NyChatAction_menuList* actionMenu;
};
