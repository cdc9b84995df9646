#include "model/NyChat.h"

#include "core/NyLog.h"
#include "model/NyContactUser.h"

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
    const QVector<NyContactUser*> members = users;
    users.clear();
    qDeleteAll(members);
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
    users.append(member);
    return member;
}

void NyChat::removeUser(const QString& nick)
{
    NyContactUser* member = getUser(name + QLatin1Char('/') + nick);
    if (!member)
        return;
    users.removeOne(member);
    delete member;
}

NyContactUser* NyChat::getUser(const QString& login) const
{
    for (NyContactUser* member : users)
        if (member->getLogin() == login)
            return member;
    return nullptr;
}

void NyChat::addMessage(const QString& who, const QString& html, convMessageType type)
{
    Q_EMIT chatMessageAdded(who, html, type);
}
