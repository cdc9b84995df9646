/*
 * Lays out one open room: a header above a body where the messages and the input sit left of the
 * participants list. The constructor creates the pages and menu it owns and places them in nested
 * splitters; the destructor deletes them after cutting connections. Sending goes through the
 * room's account only while the room is joined, and a refused message is written into the room as
 * a system line giving the reason.
 */
#include "chatrooms/NyChatWidget.h"

#include "chatrooms/NyChatAction_menuList.h"
#include "chatrooms/NyChatList.h"
#include "chatrooms/NyChatUser_list.h"
#include "chatrooms/NyConvGraphicWidget.h"
#include "core/NyLog.h"
#include "model/NyChat.h"
#include "services/NyServiceInterpreter.h"
#include "widgets/boxes/NySplitterWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/input/NyConvInput_widget.h"

NyChatWidget::NyChatWidget(NyChat* room, QWidget* parent)
    : NyMessagePageWidget(parent)
    , chat(room)
{
    NyLog::instance()->trace("NyChatWidget - NyChatWidget\n");
    topSplitter = new NySplitterWidget(Qt::Vertical, this);
    convSplitter = new NySplitterWidget(Qt::Vertical, this);
    bodySplitter = new NySplitterWidget(Qt::Horizontal, this);
    header = new NyConvGraphicWidget(room, this);
    userHost = new NyListWidget(this);
    userList = new NyChatUser_list(room);
    messageList = new NyChatList(room);
    actionMenu = new NyChatAction_menuList(room);

    messageHost->setMinimumWidth(200);
    messageHost->setMinimumHeight(100);

    setUpHeader(header, actionMenu);
    connect(header, &NyBaseContactWidget::closeClick, this, &NyChatWidget::onCloseChat);

    userHost->setPage(userList);
    messageHost->setPage(messageList);

    convSplitter->addWidget(messageHost);
    convSplitter->addWidget(input);
    // Neither messages nor input may collapse; extra height goes to the messages (stretch 1) while
    // the input keeps its size.
    convSplitter->setCollapsible(0, false);
    convSplitter->setCollapsible(1, false);
    convSplitter->setStretchFactor(0, 1);
    convSplitter->setStretchFactor(1, 0);

    bodySplitter->addWidget(convSplitter);
    bodySplitter->addWidget(userHost);
    // Extra width goes to the conversation; the participants list keeps its width.
    bodySplitter->setCollapsible(0, false);
    bodySplitter->setCollapsible(1, false);
    bodySplitter->setStretchFactor(0, 1);
    bodySplitter->setStretchFactor(1, 0);

    topSplitter->addWidget(header);
    topSplitter->addWidget(bodySplitter);
    // Only the header may collapse, leaving the body the whole height.
    topSplitter->setCollapsible(0, true);
    topSplitter->setCollapsible(1, false);
    topSplitter->setStretchFactor(0, 0);
    topSplitter->setStretchFactor(1, 1);

    // The input starts 20 pixels high under the messages; only the header's 55 is given for the
    // top splitter.
    convSplitter->setSizes({ messageHost->height(), 20 });
    topSplitter->setSizes({ 55 });
    setWidget(topSplitter, 0, Qt::Alignment());
}

NyChatWidget::~NyChatWidget()
{
    NyLog::instance()->trace("NyChatWidget - ~NyChatWidget\n");
    // Connections are cut before the pages and menu are deleted.
    disconnectParts();
    // The pages leave their hosts before they go; the widgets go with the window.
    delete userList;
    delete messageList;
    // The header photo drops its contextual page before the action menu is deleted.
    header->photo->setContextualPage(nullptr);
    delete actionMenu;
}

bool NyChatWidget::sendMessage(const QString& text)
{
    if (!chat)
        return false;
    NyServiceInterpreter* account = chat->getAccount();
    // Sending needs an account, the room joined under its name and writeMessage succeeding; any
    // failure goes to refuseSending and returns false.
    if (account && account->isChatJoined(chat->getName())
        && writeMessage(account, chat->getMasterUser(), chat->getName(), text))
        return true;
    refuseSending();
    return false;
}

void NyChatWidget::refuseSending()
{
    NyLog::instance()->trace("NyChatWidget - message not sent\n");
    // The account may be back while the room is still being joined again.
    const NyServiceInterpreter* account = chat->getAccount();
    // A connected account means only the room is missing, so the reason names the room; otherwise
    // it names the account.
    const QString reason = account && account->isConnected()
                               ? tr("The message was not sent: the room is not joined.")
                               : tr("The message was not sent: the account is not connected.");
    chat->addMessage(QString(), reason.toHtmlEscaped(), CONV_MESSAGE_SYSTEM);
}

void NyChatWidget::keepTypedText(const QString& text)
{
    // The typed text is kept on the room itself, so it outlives this widget.
    if (chat)
        chat->setMsg(text);
}

void NyChatWidget::onCloseChat()
{
    NyLog::instance()->trace("NyChatWidget - onCloseChat\n");
    // Closing goes through the account by room name; without an account nothing happens.
    if (chat && chat->getAccount())
        chat->getAccount()->CloseChat(chat->getName());
}

void NyChatWidget::onShowInfo()
{
    // The button toggles: an open info panel is closed, otherwise one is shown.
    if (messageList->getInfo())
        messageList->closeInfo();
    else
        messageList->showInfo();
}
