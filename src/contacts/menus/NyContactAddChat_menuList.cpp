/*
 * The "Add chats" form offers the owner's connected own accounts, or an empty list when there is
 * no owner. It hands each room name that contains '@' to the chosen account's addChat, passing
 * true.
 */
#include "contacts/menus/NyContactAddChat_menuList.h"

#include "core/NyLog.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceInterpreter.h"

NyContactAddChat_menuList::NyContactAddChat_menuList(NyMasterUser* owner)
    : NyAccountEntry_menuList(
          [owner] { return owner ? owner->getConnectedOwnAccounts() : QVector<NyServiceInterpreter*>(); }, false)
    , identity(owner)
{
    setTitle(tr("Add chats"));
}

NyContactAddChat_menuList::~NyContactAddChat_menuList() = default;

QString NyContactAddChat_menuList::entryTitle() const
{
    return tr("Room names") + tr(":") + QLatin1Char('\n');
}

void NyContactAddChat_menuList::addName(NyServiceInterpreter& account, const QString& name)
{
    // A name without '@' is skipped without a trace line or a call to the account.
    if (!name.contains(QLatin1Char('@')))
        return;
    NyLog::instance()->trace("NyContactAddChat_menuList - addName\n");
    account.addChat(name, true);
}
