#include "model/NyChat.h"

#include "chatrooms/NyChatController.h"
#include "conversations/NyConversationController.h"
#include "conversations/NyConversationView.h"
#include "core/NyHtmlSanitizer.h"
#include "core/NyLog.h"
#include "core/NyMessageDocument.h"
#include "look/NyStyle.h"
#include "model/NyContactUser.h"
#include "model/NyMasterUser.h"
#include "model/NyMessageMarkup.h"
#include "services/NyServiceInterpreter.h"

namespace {

std::function<void(NyChat&)>& alertSeam()
{
    static std::function<void(NyChat&)> seam;
    return seam;
}

}

NyChat::NyChat(NyServiceInterpreter* owner, const QString& roomName)
    : account(owner)
    , name(roomName)
{
    NyLog::instance()->trace("NyChat - NyChat\n");
}

NyChat::~NyChat()
{
    NyLog::instance()->trace("NyChat - ~NyChat\n");
    Q_EMIT chatClosed(*this);
    // The members go with the room as its QObject children.
    users.clear();
    usersByLogin.clear();
    disconnect();
}

NyContactUser* NyChat::AddUser(const QString& nick, const QString& alias)
{
    const QString login = name + QLatin1Char('/') + nick;
    if (NyContactUser* member = getUser(login))
        return member;
    auto* member = new NyContactUser(account, CONTACT_CHAT);
    // Members belong to their room, not to the account.
    member->setParent(this);
    member->setLogin(login);
    member->setNick(alias.isEmpty() ? nick : alias);
    member->setStatus(Online);
    member->setColor(NyStyle::instance()->getRandomColor());
    users.append(member);
    usersByLogin.insert(login, member);
    Q_EMIT chatUserAdded(*member);
    return member;
}

void NyChat::removeUser(const QString& nick)
{
    const QString login = name + QLatin1Char('/') + nick;
    NyContactUser* member = getUser(login);
    if (!member)
        return;
    users.removeOne(member);
    usersByLogin.remove(login);
    if (account)
        account->CloseChat(login);
    Q_EMIT chatUserRemoved(*member);
    member->deleteLater();
}

NyContactUser* NyChat::getUser(const QString& login) const
{
    return usersByLogin.value(login, nullptr);
}

void NyChat::addMessage(const QString& who, const QString& html, convMessageType type)
{
    if (history.size() > historyLimit)
        history.removeFirst();
    history.append(html);

    NyUser* sender = nullptr;
    NyContactUser* member = nullptr;
    QString text = html;
    if (type == CONV_MESSAGE_SENT) {
        sender = getMasterUser();
    } else if ((member = getUser(name + QLatin1Char('/') + who))) {
        sender = member;
        text = NyMessageMarkup::applyTo(*member, html);
    }
    // Everything after this point reads the message only as clean text.
    const NySafeHtml shown = NyHtmlSanitizer::clean(text);
    if (member && account && mentions(shown, account->getLogin().section(QLatin1Char('@'), 0, 0)))
        alertConversationWindow();
    Q_EMIT chatMessageAdded(sender, who, shown, type);
}

bool NyChat::mentions(const NySafeHtml& html, const QString& localPart)
{
    if (localPart.isEmpty())
        return false;
    // The markup's tag and attribute names never count: only what a reader
    // of the message sees.
    return NyMessageDocument::plainText(html).contains(localPart, Qt::CaseInsensitive);
}

void NyChat::setMsg(const QString& text)
{
    if (text == typedText)
        return;
    typedText = text;
    Q_EMIT chatMsgUpdated(typedText);
}

NyMasterUser* NyChat::getMasterUser() const
{
    return account ? account->getIdentity() : nullptr;
}

QColor NyChat::getColor() const
{
    NyMasterUser* identity = getMasterUser();
    return identity ? identity->getColor() : QColor();
}

QString NyChat::getShortName() const
{
    return NyChatController::getShortName(name);
}

void NyChat::setAlertSeam(std::function<void(NyChat&)> seam)
{
    alertSeam() = std::move(seam);
}

void NyChat::alertConversationWindow()
{
    NyLog::instance()->trace("NyChat - alertConversationWindow\n");
    if (alertSeam()) {
        alertSeam()(*this);
        return;
    }
    if (!NyConversationController::exists())
        return;
    if (auto* window = qobject_cast<NyConversationView*>(NyConversationController::instance()->getConversationWindow()))
        window->alert();
}
