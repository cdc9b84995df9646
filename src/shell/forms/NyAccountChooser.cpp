/*
 * Fills the "Who :" combo box from the owner's account source and keeps a parallel list of guarded
 * pointers, so entry i of the box always stands for accounts[i]. onServiceUpdate rebuilds both
 * from scratch, once at construction and again on each registry signal, and the getters read the
 * parallel list.
 */
#include "shell/forms/NyAccountChooser.h"

#include "core/NyLog.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"

#include <QComboBox>
#include <QIcon>

NyAccountChooser::NyAccountChooser(AccountSource source, QWidget* parent)
    : NyStandardItemWidget(tr("Who :"), QString(), false, parent)
    , offered(std::move(source))
    , combo(new QComboBox(nullptr))
{
    addWidget(combo, 10);
    // Runs before the connects, so the line is filled even when no registration ever follows.
    onServiceUpdate();
    NyServiceController* registry = NyServiceController::instance();
    connect(registry, &NyServiceController::serviceRegistered, this, &NyAccountChooser::onServiceUpdate);
    connect(registry, &NyServiceController::serviceUnregistered, this, &NyAccountChooser::onServiceUpdate);
}

NyAccountChooser::~NyAccountChooser() = default;

QVector<NyServiceInterpreter*> NyAccountChooser::getAccounts() const
{
    QVector<NyServiceInterpreter*> listed;
    for (const QPointer<NyServiceInterpreter>& account : accounts)
        listed.append(account.data());
    return listed;
}

NyServiceInterpreter* NyAccountChooser::currentAccount() const
{
    const int index = combo->currentIndex();
    // currentIndex is -1 for an empty box, for example when no offered account is connected.
    if (index < 0 || index >= accounts.size())
        return nullptr;
    return accounts.at(index).data();
}

void NyAccountChooser::onServiceUpdate()
{
    NyLog::instance()->trace("NyAccountChooser - onServiceUpdate\n");
    // Both lists are emptied together so their positions keep matching.
    accounts.clear();
    combo->clear();
    if (!offered)
        return;
    for (NyServiceInterpreter* account : offered()) {
        if (!account || !account->isConnected())
            continue;
        accounts.append(account);
        combo->addItem(QIcon(account->getIcon()), account->nickFromLogin(QString()));
    }
}
