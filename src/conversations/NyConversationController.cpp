#include "conversations/NyConversationController.h"

#include "conversations/NyConversationView.h"
#include "conversations/actions/NyConversationUserList.h"
#include "core/NyLog.h"
#include "model/NyContactUser.h"
#include "model/NyConversation.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceInterpreter.h"
#include "shell/NyEventManager.h"
#include "widgets/text/NyBubbleWidget.h"
#include "shell/NyEventWidget.h"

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

NyConversationView* NyConversationController::window() const
{
    return qobject_cast<NyConversationView*>(conversationWindow);
}

QString NyConversationController::getBareId(const QString& id)
{
    const qsizetype slash = id.indexOf(QLatin1Char('/'));
    return slash < 0 ? id : id.left(slash);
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
    if (NyConversationView* view = window())
        view->getUserList()->addConversation(conversation);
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
    if (NyConversationView* view = window())
        view->DeleteConversation(conversation);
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
        conversation = findConversation(getBareId(name), account);
    if (!conversation)
        return;
    const NySafeHtml shown = conversation->addMessage(sender, html, type);
    if (conversation->getHistory().size() == 1 && type == CONV_MESSAGE_RECEIVED) {
        NyContactUser* contact = conversation->getContact();
        // A toast shows the message as the conversation cleaned it, and only
        // its start: the toast's bubble shows no more than that.
        // A click on the toast opens the conversation.
        NyEventManager::ToastOptions options;
        options.clickReceiver = this;
        options.onClick = [this](NyEventWidget& toast) { onShowConversation(toast); };
        NyEventManager::instance()->AddEvent(shown.shortened(NyBubbleWidget::textLimit),
                                             contact ? contact->getPicture() : conversation->getPicture(),
                                             conversation->getIdentity(), getBareId(name), false, true, options);
    }
    if (NyConversationView* view = window())
        view->alert();
}

void NyConversationController::onShowConversation(NyEventWidget& toast)
{
    NyLog::instance()->trace("NyConversationController - onShowConversation\n");
    NyConversation* conversation = findIdentityConversation(toast.getTitle(), toast.masterUser);
    if (!conversation)
        return;
    ChangeConversation(conversation->getAccount(), conversation->getName());
    RestoreWindow();
}

void NyConversationController::RestoreWindow()
{
    if (NyConversationView* view = window())
        view->showWindow();
}

void NyConversationController::ChangeConversation(NyServiceInterpreter* account, const QString& login)
{
    NyLog::instance()->trace("NyConversationController - ChangeConversation\n");
    NyConversation* conversation = findConversation(login, account);
    NyConversationView* view = window();
    if (!view || !conversation)
        return;
    view->getUserList()->SelectConversation(conversation);
    view->showWindow();
}

void NyConversationController::showContactFlow(QWidget* page)
{
    if (NyConversationView* view = window(); view && page) {
        NyLog::instance()->trace("NyConversationController - showContactFlow\n");
        view->getUserList()->selectAppPage(page);
        RestoreWindow();
    }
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

void NyConversationController::closeAllConversations()
{
    NyLog::instance()->trace("NyConversationController - closeAllConversations\n");
    while (!conversations.isEmpty()) {
        NyConversation* first = conversations.first();
        const qsizetype before = conversations.size();
        if (NyServiceInterpreter* account = first->getAccount())
            account->CloseConversation(first->getName());
        // A conversation its account does not close goes all the same.
        if (conversations.size() == before)
            DeleteConversation(first);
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
