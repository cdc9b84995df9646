#include "chatrooms/NyChatWidget.h"

#include "chatrooms/NyChatAction_menuList.h"
#include "chatrooms/NyChatList.h"
#include "chatrooms/NyChatUser_list.h"
#include "chatrooms/NyConvGraphicWidget.h"
#include "core/NyClientController.h"
#include "core/NyLog.h"
#include "model/NyChat.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceInterpreter.h"
#include "services/NyServiceManager.h"
#include "widgets/boxes/NySplitterWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/hosts/NyBaseListWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/hosts/NyScrollAreaWidget.h"
#include "widgets/input/NyConvInput_widget.h"
#include "widgets/input/NyTextEdit.h"

#include <QKeyEvent>

NyChatWidget::NyChatWidget(NyChat* room, QWidget* parent)
    : NySettableLayout(parent)
    , chat(room)
{
    NyLog::instance()->trace("NyChatWidget - NyChatWidget\n");
    topSplitter = new NySplitterWidget(Qt::Vertical, this);
    convSplitter = new NySplitterWidget(Qt::Vertical, this);
    bodySplitter = new NySplitterWidget(Qt::Horizontal, this);
    header = new NyConvGraphicWidget(room, this);
    messageHost = new NyListWidget(this);
    userHost = new NyListWidget(this);
    input = new NyConvInput_widget(this);
    userList = new NyChatUser_list(room);
    messageList = new NyChatList(room);
    actionMenu = new NyChatAction_menuList(room);

    messageHost->setMinimumWidth(200);
    messageHost->setMinimumHeight(100);

    header->setCloseButtonDisabled(false);
    header->photo->setContextualPage(actionMenu);
    header->photo->clickable = true;
    header->photo->placement = 2;
    connect(header, &NyBaseContactWidget::closeClick, this, &NyChatWidget::onCloseChat);

    userHost->setPage(userList);
    messageHost->setPage(messageList);
    // New messages scroll into view.
    messageHost->body->scrollArea->followsEnd = true;

    convSplitter->addWidget(messageHost);
    convSplitter->addWidget(input);
    convSplitter->setCollapsible(0, false);
    convSplitter->setCollapsible(1, false);
    convSplitter->setStretchFactor(0, 1);
    convSplitter->setStretchFactor(1, 0);

    bodySplitter->addWidget(convSplitter);
    bodySplitter->addWidget(userHost);
    bodySplitter->setCollapsible(0, false);
    bodySplitter->setCollapsible(1, false);
    bodySplitter->setStretchFactor(0, 1);
    bodySplitter->setStretchFactor(1, 0);

    topSplitter->addWidget(header);
    topSplitter->addWidget(bodySplitter);
    topSplitter->setCollapsible(0, true);
    topSplitter->setCollapsible(1, false);
    topSplitter->setStretchFactor(0, 0);
    topSplitter->setStretchFactor(1, 1);

    convSplitter->setSizes({ messageHost->height(), 20 });
    topSplitter->setSizes({ 55 });
    setWidget(topSplitter, 0, Qt::Alignment());

    connect(input->textEdit, &NyTextEdit::textEnterPressed, this, &NyChatWidget::onTextEnterPressed);
    connect(input->textEdit, &NyTextEdit::textChanged, this, &NyChatWidget::onTextChanged);
    connect(messageHost, &NyListWidget::keyPressed, this, &NyChatWidget::onKeyPressed);
    connect(header, &NyBaseContactWidget::backClick, this, &NyChatWidget::onShowInfo);
}

NyChatWidget::~NyChatWidget()
{
    NyLog::instance()->trace("NyChatWidget - ~NyChatWidget\n");
    disconnect();
    disconnect(input->textEdit, nullptr, this, nullptr);
    disconnect(messageHost, nullptr, this, nullptr);
    disconnect(header, nullptr, this, nullptr);
    // The pages leave their hosts before they go; the widgets go with the window.
    delete userList;
    delete messageList;
    header->photo->setContextualPage(nullptr);
    delete actionMenu;
}

NyTextEdit* NyChatWidget::inputEdit() const
{
    return input->textEdit;
}

void NyChatWidget::onTextEnterPressed(NyTextEdit& edit)
{
    NyLog::instance()->trace("NyChatWidget - onTextEnterPressed\n");
    const QString text = edit.toPlainText();
    // Line feeds, tabs and spaces alone are no message: they stay in the input.
    bool blank = true;
    for (const QChar c : text) {
        if (c != QLatin1Char('\n') && c != QLatin1Char('\t') && c != QLatin1Char(' ')) {
            blank = false;
            break;
        }
    }
    if (blank || !chat)
        return;
    NyServiceInterpreter* account = chat->getAccount();
    NyMasterUser* identity = chat->getMasterUser();
    NyServiceManager* manager = account ? account->getManager() : nullptr;
    if (!identity || !manager)
        return;
    // The library writes the message back to the room as a sent one; it is shown then.
    manager->ConversationWrite(account->getAccountId(), chat->getName(), account->getLogin(),
                               identity->formatMessage(text));
    edit.clear();
}

void NyChatWidget::onTextChanged()
{
    if (chat)
        chat->setMsg(input->textEdit->toPlainText());
}

void NyChatWidget::onKeyPressed(QKeyEvent* event)
{
    // With text chosen in the messages, keys stay there (to copy it).
    if (!event || NyClientController::instance()->textBrowserHasSelection())
        return;
    input->textEdit->setFocus(Qt::OtherFocusReason);
    input->textEdit->forwardKeyPress(event);
}

void NyChatWidget::onCloseChat()
{
    NyLog::instance()->trace("NyChatWidget - onCloseChat\n");
    if (chat && chat->getAccount())
        chat->getAccount()->CloseChat(chat->getName());
}

void NyChatWidget::onShowInfo()
{
    if (messageList->getInfo())
        messageList->closeInfo();
    else
        messageList->showInfo();
}

void NyChatWidget::showEvent(QShowEvent* event)
{
    NySettableLayout::showEvent(event);
    input->textEdit->setFocus(Qt::OtherFocusReason);
}
