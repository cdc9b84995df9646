#include "conversations/NyConversationController.h"

#include "conversations/NyConversationView.h"
#include "core/NyHtmlParser.h"
#include "core/NyLog.h"
#include "model/NyContactUser.h"
#include "model/NyConversation.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceInterpreter.h"
#include "shell/NyEventManager.h"

NyConversationController::~NyConversationController()
{
    const QVector<NyConversation*> open = conversations;
    conversations.clear();
    for (NyConversation* conversation : open) {
        conversation->disconnect(this);
        delete conversation;
    }
}

void NyConversationController::create()
{
    NyLog::instance()->trace("--- Creating the conversation controller ---\n");
    qRegisterMetaType<convType>("convType");
    qRegisterMetaType<convMessageType>("convMessageType");
    NyLog::instance()->trace("--- Creating the conversation controller over ---\n");
}

NyConversation* NyConversationController::findConversation(const QString& login, NyServiceInterpreter* account) const
{
    for (NyConversation* conversation : conversations)
        if (conversation->getAccount() == account
            && conversation->getName().compare(login, Qt::CaseInsensitive) == 0)
            return conversation;
    return nullptr;
}

NyConversation* NyConversationController::findIdentityConversation(const QString& login, NyMasterUser* identity) const
{
    for (NyConversation* conversation : conversations)
        if (conversation->getIdentity() == identity
            && conversation->getName().compare(login, Qt::CaseInsensitive) == 0)
            return conversation;
    return nullptr;
}

NyConversation* NyConversationController::OpenConversation(NyServiceInterpreter* account, const QString& login)
{
    NyLog::instance()->trace("NyConversationController - OpenConversation\n");
    if (!conversationWindow || !account)
        return nullptr;
    if (NyConversation* open = findConversation(login, account))
        return open;
    auto* conversation = new NyConversation(account, login);
    conversations.append(conversation);
    Q_EMIT conversationAdded(*conversation);
    connect(conversation, &NyConversation::convClosed, this, &NyConversationController::onConversationClosed);
    return conversation;
}

void NyConversationController::closeConversation(NyServiceInterpreter* account, const QString& login)
{
    NyLog::instance()->trace("NyConversationController - closeConversation\n");
    if (NyConversation* conversation = findConversation(login, account))
        DeleteConversation(conversation);
}

void NyConversationController::DeleteConversation(NyConversation* conversation)
{
    if (!conversations.removeOne(conversation))
        return;
    NyLog::instance()->trace("NyConversationController - DeleteConversation\n");
    conversation->disconnect(this);
    conversation->deleteLater();
}

void NyConversationController::onConversationClosed(NyConversation& conversation)
{
    conversations.removeOne(&conversation);
}

void NyConversationController::receiveMessage(NyServiceInterpreter* account, const QString& name,
                                              const QString& sender, const QString& html, convMessageType type)
{
    NyConversation* conversation = findConversation(name, account);
    if (!conversation)
        conversation = findConversation(NyConversation::cutResource(name), account);
    if (!conversation)
        return;
    conversation->addMessage(sender, html, type);
    if (conversation->getHistory().size() == 1 && type == CONV_MESSAGE_RECEIVED) {
        NyContactUser* contact = conversation->getContact();
        // A toast shows the message as a bubble would: reduced to the safe subset.
        NyEventManager::instance()->AddEvent(NyHtmlParser::sanitize(html), contact ? contact->getPicture() : conversation->getPicture(),
                                             conversation->getIdentity(), conversation->getName(), false, false);
    }
    if (auto* window = qobject_cast<NyConversationView*>(conversationWindow))
        window->alert();
}

void NyConversationController::RestoreWindow()
{
    if (!conversationWindow)
        return;
    conversationWindow->showNormal();
    conversationWindow->activateWindow();
}

void NyConversationController::ChangeConversation(NyServiceInterpreter* account, const QString& login)
{
    if (!conversationWindow || !findConversation(login, account))
        return;
    conversationWindow->show();
}

void NyConversationController::showContactFlow(QWidget* page)
{
    if (!conversationWindow || !page)
        return;
    RestoreWindow();
}

void NyConversationController::closeContactConversations(NyContactUser& contact)
{
    for (;;) {
        NyConversation* found = nullptr;
        for (NyConversation* conversation : std::as_const(conversations))
            if (conversation->getContact() == &contact) {
                found = conversation;
                break;
            }
        if (!found || !contact.getAccount())
            return;
        const qsizetype before = conversations.size();
        contact.getAccount()->CloseConversation(found->getName());
        if (conversations.size() == before)
            return;
    }
}

QVector<NyConversation*> NyConversationController::conversationsOfService(NyServiceInterpreter* account) const
{
    QVector<NyConversation*> list;
    for (NyConversation* conversation : conversations)
        if (conversation->getAccount() == account)
            list.append(conversation);
    return list;
}
