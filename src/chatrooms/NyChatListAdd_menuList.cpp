/*
 * "Add server" menu. The base class gets a function that lists the connected XMPP accounts of the
 * browser's profile, or none when the browser or profile is null. Each entered name becomes a chat
 * server of the chosen account.
 */
#include "chatrooms/NyChatListAdd_menuList.h"

#include "chatrooms/NyChatService_list.h"
#include "model/NyGlobalUser.h"
#include "services/NyServiceInterpreter.h"

NyChatListAdd_menuList::NyChatListAdd_menuList(NyChatService_list* browser)
    : NyAccountEntry_menuList(
          [browser] {
              const NyGlobalUser* profile = browser ? browser->getProfile() : nullptr;
              return profile ? profile->getConnectedXmppAccounts() : QVector<NyServiceInterpreter*>();
          },
          false)
{
    setTitle(tr("Add server"));
}

NyChatListAdd_menuList::~NyChatListAdd_menuList() = default;

QString NyChatListAdd_menuList::entryTitle() const
{
    // Without translation, this gives "Server names:" followed by a line break.
    return tr("Server names") + tr(":") + QLatin1Char('\n');
}

void NyChatListAdd_menuList::addName(NyServiceInterpreter& account, const QString& name)
{
    account.addUserChatServer(name);
}
