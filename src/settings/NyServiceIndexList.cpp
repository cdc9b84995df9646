/*
 * Lists one identity's accounts as rows and routes their requests. CreatePage adds a row for each
 * created account, then follows the service controller's created and deleted signals. DeletePage,
 * for a page that was shown, stops following them and drops every row. A row's edit request opens
 * the account's edit page. Its delete request fills the confirm page, remembers the account and
 * shows the question; onConfirmDeleteClicked then deletes the account through the identity, and
 * its row leaves when the controller reports the deletion.
 */
#include "settings/NyServiceIndexList.h"

#include "core/NyLog.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"
#include "settings/NyNewServiceList.h"
#include "settings/NyServiceWidget.h"
#include "shell/NyConfirmList.h"
#include "widgets/controls/NyStandardItemWidget.h"

// The confirm page gets the answer slot by its name in Qt's string signature form. This page owns
// both child pages and deletes them in its destructor.
NyServiceIndexList::NyServiceIndexList(NyMasterUser* shownIdentity)
    : identity(shownIdentity)
    , confirmPage(new NyConfirmList(this, QStringLiteral("1onConfirmDeleteClicked(unsigned int)"), QString(), QString()))
    , newServicePage(new NyNewServiceList(shownIdentity))
{
}

NyServiceIndexList::~NyServiceIndexList()
{
    // A page destroyed while still shown tells its host first, then runs its own teardown; the
    // qualified call stays with this class's version.
    if (shown) {
        Q_EMIT pageDelete(*this);
        NyServiceIndexList::DeletePage(nullptr);
    }
    delete confirmPage;
    delete newServicePage;
}

void NyServiceIndexList::requestNewService()
{
    // Refuses when there is no identity or once the count reaches accountLimit: with 50 accounts
    // the request is dropped, with 49 the page opens.
    if (!identity || identity->accounts.size() >= accountLimit) {
        NyLog::instance()->trace("NyServiceIndexList - requestNewService refused\n");
        return;
    }
    Q_EMIT setPage(*newServicePage);
}

NyServiceInterpreter* NyServiceIndexList::getPendingAccount() const
{
    return pendingAccount.data();
}

NyServiceWidget* NyServiceIndexList::rowOf(const NyServiceInterpreter* account) const
{
    // Linear search by account pointer; null when no row shows it.
    for (NyServiceWidget* row : rows)
        if (row->getAccount() == account)
            return row;
    return nullptr;
}

void NyServiceIndexList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyPageList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyServiceIndexList - CreatePage\n");
    if (identity)
        for (NyServiceInterpreter* account : std::as_const(identity->accounts))
            addRow(account);
    NyServiceController* registry = NyServiceController::instance();
    connect(registry, &NyServiceController::serviceCreated, this, &NyServiceIndexList::onServiceCreated);
    connect(registry, &NyServiceController::serviceDeleted, this, &NyServiceIndexList::onServiceDeleted);
}

void NyServiceIndexList::DeletePage(NyPageList* next)
{
    // Read before the base call, so the teardown below follows the state the page had when it was
    // left.
    const bool wasShown = shown;
    NyPageList::DeletePage(next);
    if (!wasShown)
        return;
    NyLog::instance()->trace("NyServiceIndexList - DeletePage\n");
    if (NyServiceController::exists())
        NyServiceController::instance()->disconnect(this);
    for (NyServiceWidget* row : std::as_const(rows)) {
        row->disconnect(this);
        row->hide();
        row->deleteLater();
    }
    rows.clear();
}

// An account still on its new-account form is not the identity's yet: its
// row comes when the form is confirmed.
void NyServiceIndexList::addRow(NyServiceInterpreter* account)
{
    if (!account || !account->isCreated() || rowOf(account))
        return;
    auto* row = new NyServiceWidget(account);
    // Rows offer deletion only when the page allows it, and only then is their delete request
    // heard.
    row->setDeletionOffered(!deletionDisabled);
    if (!deletionDisabled)
        connect(row, &NyServiceWidget::serviceDelete, this, &NyServiceIndexList::onServiceDelete);
    connect(row, &NyServiceWidget::serviceModify, this, &NyServiceIndexList::onServiceModify);
    rows.append(row);
    Q_EMIT addWidget(*row, 0, Qt::Alignment());
}

void NyServiceIndexList::onServiceCreated(NyServiceInterpreter& account)
{
    // Only accounts of this identity that it already lists get a row; addRow still drops uncreated
    // accounts and ones already shown.
    if (account.getIdentity() == identity && identity && identity->accounts.contains(&account))
        addRow(&account);
}

void NyServiceIndexList::onServiceDeleted(NyServiceInterpreter& account)
{
    NyServiceWidget* row = rowOf(&account);
    if (!row)
        return;
    Q_EMIT removeWidget(*row);
    rows.removeAll(row);
    // Unlike in DeletePage, a row whose account is gone is deleted at once, after the host has let
    // it go.
    delete row;
}

void NyServiceIndexList::onServiceModify(NyServiceWidget& row)
{
    NyServiceInterpreter* account = row.getAccount();
    if (account && account->getEditPage())
        Q_EMIT setPage(*account->getEditPage());
}

void NyServiceIndexList::onServiceDelete(NyServiceWidget& row)
{
    NyServiceInterpreter* account = row.getAccount();
    if (!account)
        return;
    confirmPage->askDeletion(tr("Delete account : ") + account->getLogin() + tr(" ?"), account->getIcon(),
                             tr("Delete"), tr("Cancel"));
    pendingAccount = account;
    Q_EMIT setPage(*confirmPage);
}

void NyServiceIndexList::onConfirmDeleteClicked(uint index)
{
    NyLog::instance()->trace("NyServiceIndexList - onConfirmDeleteClicked\n");
    // Index 0 is taken as the delete answer. Any other index keeps the account, and so does an
    // account destroyed while the question showed, since the guarded pointer then reads null. The
    // confirm page is left either way.
    if (index == 0 && pendingAccount && identity) {
        identity->deleteAccount(pendingAccount.data());
        pendingAccount = nullptr;
    }
    confirmPage->GoBack(0);
}
