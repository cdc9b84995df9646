#include "contacts/menus/NyContactAddUser_menuList.h"

#include "contacts/page/NyRegisterUserWidget.h"
#include "core/NyLog.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"

#include <QComboBox>
#include <QIcon>
#include <QTextEdit>

NyContactAddUser_menuList::NyContactAddUser_menuList(NyMasterUser* owner)
    : identity(owner)
{
    setTitle(tr("Add contacts"));
}

NyContactAddUser_menuList::~NyContactAddUser_menuList()
{
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
    accounts.clear();
}

QVector<NyServiceInterpreter*> NyContactAddUser_menuList::getAccounts() const
{
    QVector<NyServiceInterpreter*> listed;
    for (const QPointer<NyServiceInterpreter>& account : accounts)
        listed.append(account.data());
    return listed;
}

QComboBox* NyContactAddUser_menuList::getAccountCombo() const
{
    return accountCombo.data();
}

NyStandardItemWidget* NyContactAddUser_menuList::getWhoItem() const
{
    return whoItem.data();
}

NyRegisterUserWidget* NyContactAddUser_menuList::getRegisterEntry() const
{
    return registerEntry.data();
}

void NyContactAddUser_menuList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyMenuList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyContactAddUser_menuList - CreatePage\n");
    accountCombo = new QComboBox(nullptr);
    populateServiceCombo();
    whoItem = new NyStandardItemWidget(tr("Who :"), QString(), false, nullptr);
    whoItem->addWidget(accountCombo, 10);
    Q_EMIT addWidget(*whoItem, 0, Qt::Alignment());

    NyServiceController* registry = NyServiceController::instance();
    connect(registry, &NyServiceController::serviceRegistered, this, &NyContactAddUser_menuList::onServiceUpdate);
    connect(registry, &NyServiceController::serviceUnregistered, this, &NyContactAddUser_menuList::onServiceUpdate);

    registerEntry = new NyRegisterUserWidget(nullptr);
    registerEntry->setAddressCheck(true);
    registerEntry->getCloseButton()->hide();
    Q_EMIT addWidget(*registerEntry, 0, Qt::Alignment());
    connect(registerEntry, &NyRegisterUserWidget::userRegisterCancel, this, &NyContactAddUser_menuList::onCancel);
    connect(registerEntry, &NyRegisterUserWidget::userRegister, this, &NyContactAddUser_menuList::onUserRegister);
    connect(registerEntry, &NyRegisterUserWidget::userRegisterConfirm, this, &NyContactAddUser_menuList::onConfirm);
    registerEntry->getTextBox()->setFocus(Qt::OtherFocusReason);
}

void NyContactAddUser_menuList::DeletePage(NyPageList* next)
{
    const bool wasShown = shown;
    NyMenuList::DeletePage(next);
    if (!wasShown)
        return;
    NyLog::instance()->trace("NyContactAddUser_menuList - DeletePage\n");
    if (NyServiceController::exists())
        disconnect(NyServiceController::instance(), nullptr, this, nullptr);
    // The entry may be the one whose button is being clicked: all go later.
    for (QWidget* widget : { static_cast<QWidget*>(accountCombo.data()), static_cast<QWidget*>(whoItem.data()),
                             static_cast<QWidget*>(registerEntry.data()) }) {
        if (!widget)
            continue;
        disconnect(widget, nullptr, this, nullptr);
        widget->hide();
        widget->deleteLater();
    }
    accountCombo = nullptr;
    whoItem = nullptr;
    registerEntry = nullptr;
}

void NyContactAddUser_menuList::populateServiceCombo()
{
    NyLog::instance()->trace("NyContactAddUser_menuList - populateServiceCombo\n");
    accounts.clear();
    if (!identity)
        return;
    for (NyServiceInterpreter* account : identity->getConnectedAccounts()) {
        accounts.append(account);
        if (accountCombo && account->isConnected())
            accountCombo->addItem(QIcon(account->getIcon()), account->nickFromLogin(QString()));
    }
}

void NyContactAddUser_menuList::onServiceUpdate()
{
    NyLog::instance()->trace("NyContactAddUser_menuList - onServiceUpdate\n");
    if (accountCombo)
        accountCombo->clear();
    populateServiceCombo();
}

void NyContactAddUser_menuList::onUserRegister(const QString& login)
{
    NyLog::instance()->trace("NyContactAddUser_menuList - onUserRegister %s\n", qPrintable(login));
    const int i = accountCombo ? accountCombo->currentIndex() : -1;
    if (i < 0 || i >= accounts.size())
        return;
    if (!login.contains(QLatin1Char('@')))
        return;
    if (NyServiceInterpreter* account = accounts.at(i).data())
        account->RegisterContact(login);
}

void NyContactAddUser_menuList::onConfirm()
{
    NyLog::instance()->trace("NyContactAddUser_menuList - onConfirm\n");
    Q_EMIT closeMenu();
}

void NyContactAddUser_menuList::onCancel()
{
    Q_EMIT closeMenu();
}
