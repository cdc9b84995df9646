/*
 * The "Add contacts" form lists every connected account of the owner, or none when there is no
 * owner. It registers each login that contains '@' with the chosen account.
 */
#include "contacts/menus/NyContactAddUser_menuList.h"

#include "core/NyLog.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceInterpreter.h"

NyContactAddUser_menuList::NyContactAddUser_menuList(NyMasterUser* owner)
    : NyAccountEntry_menuList(
          [owner] { return owner ? owner->getConnectedAccounts() : QVector<NyServiceInterpreter*>(); }, true)
    , identity(owner)
{
    setTitle(tr("Add contacts"));
}

NyContactAddUser_menuList::~NyContactAddUser_menuList() = default;

void NyContactAddUser_menuList::addName(NyServiceInterpreter& account, const QString& login)
{
    NyLog::instance()->trace("NyContactAddUser_menuList - addName %s\n", qPrintable(login));
    // The login is traced before this check, so names that are skipped still appear in the log.
    if (!login.contains(QLatin1Char('@')))
        return;
    account.RegisterContact(login);
}
