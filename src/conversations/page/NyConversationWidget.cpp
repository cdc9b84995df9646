#include "conversations/page/NyConversationWidget.h"

#include "conversations/NyConversationList.h"
#include "conversations/menus/NyConvAction_menuList.h"
#include "conversations/page/NyContactUser_graphicWidget.h"
#include "core/NyClientController.h"
#include "core/NyLog.h"
#include "model/NyContactUser.h"
#include "model/NyConversation.h"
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

NyConversationWidget::NyConversationWidget(NyConversation* shown, QWidget* parent)
    : NySettableColumnWidget(parent, QBoxLayout::TopToBottom)
    , conversation(shown)
{
    NyLog::instance()->trace("NyConversationWidget - NyConversationWidget\n");
    listWidget = new NyListWidget(this);
    input = new NyConvInput_widget(this);
    mainSplitter = new NySplitterWidget(Qt::Vertical, this);
    textSplitter = new NySplitterWidget(Qt::Vertical, this);
    NyContactUser* contact = shown ? shown->getContact() : nullptr;
    header = new NyContactUser_graphicWidget(contact, this);
    actionMenu = new NyConvAction_menuList(shown);
    if (contact)
        actionMenu->setTitle(contact->getNick());

    header->setCloseButtonDisabled(false);
    header->photo->setContextualPage(actionMenu);
    header->photo->clickable = true;
    header->photo->placement = 2;
    connect(header, &NyBaseContactWidget::closeClick, this, &NyConversationWidget::onCloseConversation);

    listWidget->setMinimumWidth(300);
    listWidget->body->scrollArea->followsEnd = true;
    if (NyConversationList* page = pageOfConversation())
        listWidget->setPage(page);

    textSplitter->addWidget(listWidget);
    textSplitter->addWidget(input);
    textSplitter->setCollapsible(0, false);
    textSplitter->setCollapsible(1, false);
    textSplitter->setStretchFactor(0, 1);
    textSplitter->setStretchFactor(1, 0);
    textSplitter->setSizes({ listWidget->height(), 20 });

    mainSplitter->addWidget(header);
    mainSplitter->addWidget(textSplitter);
    mainSplitter->setCollapsible(0, true);
    mainSplitter->setCollapsible(1, false);
    mainSplitter->setStretchFactor(0, 0);
    mainSplitter->setStretchFactor(1, 1);
    mainSplitter->setSizes({ 55 });

    addWidget(mainSplitter, 0, Qt::Alignment());

    connect(input->textEdit, &NyTextEdit::textEnterPressed, this, &NyConversationWidget::onTextEnterPressed);
    connect(input->textEdit, &NyTextEdit::textChanged, this, &NyConversationWidget::onTextChanged);
    connect(listWidget, &NyListWidget::keyPressed, this, &NyConversationWidget::onKeyPressed);
    connect(header, &NyBaseContactWidget::backClick, this, &NyConversationWidget::onShowInfo);
}

NyConversationWidget::~NyConversationWidget()
{
    NyLog::instance()->trace("NyConversationWidget - ~NyConversationWidget\n");
    disconnect();
    if (input && input->textEdit)
        disconnect(input->textEdit, nullptr, this, nullptr);
    disconnect(listWidget, nullptr, this, nullptr);
    disconnect(header, nullptr, this, nullptr);
    // The conversation's page stays with the conversation: it only leaves this host.
    listWidget->clearList();
    delete actionMenu;
}

NyConversationList* NyConversationWidget::pageOfConversation() const
{
    return conversation ? conversation->getPage() : nullptr;
}

NyTextEdit* NyConversationWidget::inputEdit() const
{
    return input->textEdit;
}

void NyConversationWidget::onTextEnterPressed(NyTextEdit& edit)
{
    NyLog::instance()->trace("NyConversationWidget - onTextEnterPressed\n");
    const QString text = edit.toPlainText();
    // Line feeds, tabs and spaces alone are no message: they stay in the input.
    bool blank = true;
    for (const QChar c : text) {
        if (c != QLatin1Char('\n') && c != QLatin1Char('\t') && c != QLatin1Char(' ')) {
            blank = false;
            break;
        }
    }
    if (blank || !conversation)
        return;
    NyServiceInterpreter* account = conversation->getAccount();
    NyMasterUser* identity = conversation->getIdentity();
    NyServiceManager* manager = account ? account->getManager() : nullptr;
    if (!identity || !manager || !account->isConnected()) {
        refuseSending();
        return;
    }
    // The library echoes the message as a sent one; it is shown then.
    manager->ConversationWrite(account->getAccountId(), conversation->getName(), account->getLogin(),
                               identity->formatMessage(text));
    edit.clear();
}

void NyConversationWidget::refuseSending()
{
    NyLog::instance()->trace("NyConversationWidget - message not sent\n");
    conversation->addMessage(QString(), tr("The message was not sent: the account is not connected."),
                             CONV_MESSAGE_SYSTEM);
}

void NyConversationWidget::onTextChanged()
{
    if (conversation)
        conversation->setInputText(input->textEdit->toPlainText());
}

void NyConversationWidget::onKeyPressed(QKeyEvent* event)
{
    // With text chosen in the messages, keys stay there (to copy it).
    if (!event || NyClientController::instance()->textBrowserHasSelection())
        return;
    input->textEdit->setFocus(Qt::OtherFocusReason);
    input->textEdit->forwardKeyPress(event);
}

void NyConversationWidget::onCloseConversation()
{
    NyLog::instance()->trace("NyConversationWidget - onCloseConversation\n");
    if (conversation && conversation->getAccount())
        conversation->getAccount()->CloseConversation(conversation->getName());
}

void NyConversationWidget::onShowInfo()
{
    NyConversationList* page = pageOfConversation();
    if (!page)
        return;
    if (page->getInfo())
        page->closeInfo();
    else
        page->showInfo();
}

void NyConversationWidget::showEvent(QShowEvent* event)
{
    NySettableColumnWidget::showEvent(event);
    if (conversation)
        conversation->setSeen();
    input->textEdit->setFocus(Qt::OtherFocusReason);
}
