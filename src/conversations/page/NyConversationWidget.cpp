/*
 * Builds the page of one conversation and routes its input. The header card sits above an inner
 * vertical splitter that holds the message host and the input box, and an outer vertical splitter
 * holds both. The conversation is followed through a guarded pointer, so each method checks it
 * first and does nothing once it is gone. A message is sent through writeMessage only while the
 * conversation's account exists and is connected. Otherwise a system line is added to the
 * conversation.
 */
#include "conversations/page/NyConversationWidget.h"

#include "conversations/NyConversationList.h"
#include "conversations/menus/NyConvAction_menuList.h"
#include "conversations/page/NyContactUser_graphicWidget.h"
#include "core/NyLog.h"
#include "model/NyContactUser.h"
#include "model/NyConversation.h"
#include "services/NyServiceInterpreter.h"
#include "widgets/boxes/NySplitterWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/input/NyConvInput_widget.h"

NyConversationWidget::NyConversationWidget(NyConversation* shown, QWidget* parent)
    : NyMessagePageWidget(parent)
    , conversation(shown)
{
    NyLog::instance()->trace("NyConversationWidget - NyConversationWidget\n");
    mainSplitter = new NySplitterWidget(Qt::Vertical, this);
    textSplitter = new NySplitterWidget(Qt::Vertical, this);
    // With no conversation the header is built for a null contact and the action menu gets no
    // title.
    NyContactUser* contact = shown ? shown->getContact() : nullptr;
    header = new NyContactUser_graphicWidget(contact, this);
    // The menu is made without a parent, which is why the destructor deletes it.
    actionMenu = new NyConvAction_menuList(shown);
    if (contact)
        actionMenu->setTitle(contact->getNick());

    setUpHeader(header, actionMenu);
    connect(header, &NyBaseContactWidget::closeClick, this, &NyConversationWidget::onCloseConversation);

    messageHost->setMinimumWidth(300);
    // The page belongs to the conversation and is only shown here; without one the host stays
    // empty.
    if (NyConversationList* page = pageOfConversation())
        messageHost->setPage(page);

    textSplitter->addWidget(messageHost);
    textSplitter->addWidget(input);
    // Neither pane can be collapsed, and extra height goes only to the messages (stretch 1 against
    // 0), so the input keeps its starting 20 pixels.
    textSplitter->setCollapsible(0, false);
    textSplitter->setCollapsible(1, false);
    textSplitter->setStretchFactor(0, 1);
    textSplitter->setStretchFactor(1, 0);
    textSplitter->setSizes({ messageHost->height(), 20 });

    mainSplitter->addWidget(header);
    mainSplitter->addWidget(textSplitter);
    // The header may be dragged shut but the text part may not; all extra height goes to the text
    // part.
    mainSplitter->setCollapsible(0, true);
    mainSplitter->setCollapsible(1, false);
    mainSplitter->setStretchFactor(0, 0);
    mainSplitter->setStretchFactor(1, 1);
    mainSplitter->setSizes({ 55 });

    setWidget(mainSplitter, 0, Qt::Alignment());
}

NyConversationWidget::~NyConversationWidget()
{
    NyLog::instance()->trace("NyConversationWidget - ~NyConversationWidget\n");
    disconnectParts();
    // The conversation's page stays with the conversation: it only leaves this host.
    messageHost->clearList();
    // Deleted by hand because it has no parent to delete it.
    delete actionMenu;
}

NyConversationList* NyConversationWidget::pageOfConversation() const
{
    // Null both when the conversation is gone and when it has no page.
    return conversation ? conversation->getPage() : nullptr;
}

bool NyConversationWidget::sendMessage(const QString& text)
{
    // A missing conversation returns false without a system line, since refuseSending writes into
    // the conversation.
    if (!conversation)
        return false;
    NyServiceInterpreter* account = conversation->getAccount();
    // A missing account, a disconnected one and a failed write all end in refuseSending.
    if (account && account->isConnected()
        && writeMessage(account, conversation->getIdentity(), conversation->getName(), text))
        return true;
    refuseSending();
    return false;
}

void NyConversationWidget::refuseSending()
{
    NyLog::instance()->trace("NyConversationWidget - message not sent\n");
    // The system line has an empty sender.
    conversation->addMessage(QString(), tr("The message was not sent: the account is not connected."),
                             CONV_MESSAGE_SYSTEM);
}

void NyConversationWidget::keepTypedText(const QString& text)
{
    // The typed draft is stored in the conversation; it is dropped once the conversation is gone.
    if (conversation)
        conversation->setInputText(text);
}

void NyConversationWidget::onCloseConversation()
{
    NyLog::instance()->trace("NyConversationWidget - onCloseConversation\n");
    // Only the account is asked to close the conversation, by its name; this widget does nothing
    // more itself.
    if (conversation && conversation->getAccount())
        conversation->getAccount()->CloseConversation(conversation->getName());
}

void NyConversationWidget::onShowInfo()
{
    NyConversationList* page = pageOfConversation();
    if (!page)
        return;
    // Toggles: an open info panel is closed, otherwise it is shown.
    if (page->getInfo())
        page->closeInfo();
    else
        page->showInfo();
}

void NyConversationWidget::showEvent(QShowEvent* event)
{
    // Each showing marks the conversation seen before the base class handles the event.
    if (conversation)
        conversation->setSeen();
    NyMessagePageWidget::showEvent(event);
}
