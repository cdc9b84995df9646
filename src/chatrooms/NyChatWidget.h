#pragma once

#include "model/NyChat.h"
#include "shell/messages/NyMessagePageWidget.h"

#include <QPointer>

class NyChatAction_menuList;
class NyChatList;
class NyChatUser_list;
class NyConvGraphicWidget;
class NySplitterWidget;

// The window content of one open room: the room's header card at the top,
// its messages over the input box, and its participants on the right. The
// text being typed is kept in the room; the card's "x" leaves the room.
class NyChatWidget : public NyMessagePageWidget
{
    Q_OBJECT
public:
    NyChatWidget(NyChat* chat, QWidget* parent = nullptr);
    ~NyChatWidget() override;

    NyChat* getChat() const { return chat.data(); }
    NyConvGraphicWidget* getHeader() const { return header; }
    NyListWidget* getMessageHost() const { return messageHost; }
    NyListWidget* getUserHost() const { return userHost; }
    NyChatUser_list* getUserList() const { return userList; }
    NyChatList* getMessageList() const { return messageList; }
    NyChatAction_menuList* getActionMenu() const { return actionMenu; }
    NySplitterWidget* getTopSplitter() const { return topSplitter; }
    NySplitterWidget* getConvSplitter() const { return convSplitter; }
    NySplitterWidget* getBodySplitter() const { return bodySplitter; }

public Q_SLOTS:
    void onCloseChat();
    void onShowInfo() override;

protected:
    bool sendMessage(const QString& text) override;
    void keepTypedText(const QString& text) override;

private:
    // Says in the room why the typed text did not go out; the text stays in
    // the input.
    void refuseSending();

    // Not owned: the registry owns the room, which outlives this window.
    QPointer<NyChat> chat;
    NySplitterWidget* topSplitter;
    NySplitterWidget* convSplitter;
    NySplitterWidget* bodySplitter;
    NyConvGraphicWidget* header;
    NyListWidget* userHost;
    NyChatUser_list* userList;
    NyChatList* messageList;
    NyChatAction_menuList* actionMenu;
};
