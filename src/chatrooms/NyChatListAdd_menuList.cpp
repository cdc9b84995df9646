#include "chatrooms/NyChatListAdd_menuList.h"

#include "chatrooms/NyChatService_list.h"
#include "contacts/page/NyRegisterUserWidget.h"
#include "core/NyLog.h"
#include "model/NyGlobalUser.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QComboBox>
#include <QIcon>
#include <QTextEdit>

NyChatListAdd_menuList::NyChatListAdd_menuList(NyChatService_list* browser)
    : page(browser)
{
    setTitle(tr("Add server"));
}

NyChatListAdd_menuList::~NyChatListAdd_menuList()
{
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
}

void NyChatListAdd_menuList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyMenuList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyChatListAdd_menuList - CreatePage\n");
    serviceCombo = new QComboBox;
    populateServiceCombo();
    whoItem = new NyStandardItemWidget(tr("Who :"), QString(), false);
    whoItem->addWidget(serviceCombo, 10);
    Q_EMIT addWidget(*whoItem, 0, Qt::Alignment());
    NyServiceController* registry = NyServiceController::instance();
    connect(registry, &NyServiceController::serviceRegistered, this, &NyChatListAdd_menuList::onServiceUpdate);
    connect(registry, &NyServiceController::serviceUnregistered, this, &NyChatListAdd_menuList::onServiceUpdate);

    entry = new NyRegisterUserWidget;
    entry->getCloseButton()->hide();
    entry->getTitleText()->setText(tr("Server names") + tr(":") + QLatin1Char('\n'));
    Q_EMIT addWidget(*entry, 0, Qt::Alignment());
    connect(entry, &NyRegisterUserWidget::userRegisterCancel, this, &NyChatListAdd_menuList::onCancel);
    connect(entry, &NyRegisterUserWidget::userRegister, this, &NyChatListAdd_menuList::onServerAdd);
    connect(entry, &NyRegisterUserWidget::userRegisterConfirm, this, &NyChatListAdd_menuList::onConfirm);
    entry->getTextBox()->setFocus(Qt::OtherFocusReason);
}

void NyChatListAdd_menuList::DeletePage(NyPageList* next)
{
    const bool wasShown = shown;
    NyMenuList::DeletePage(next);
    if (!wasShown)
        return;
    if (NyServiceController::exists())
        NyServiceController::instance()->disconnect(this);
    entry->disconnect(this);
    for (QWidget* widget : { static_cast<QWidget*>(serviceCombo), static_cast<QWidget*>(whoItem),
                             static_cast<QWidget*>(entry) }) {
        widget->hide();
        widget->deleteLater();
    }
    serviceCombo = nullptr;
    whoItem = nullptr;
    entry = nullptr;
}

void NyChatListAdd_menuList::populateServiceCombo()
{
    accountList.clear();
    const NyGlobalUser* profile = page ? page->getProfile() : nullptr;
    if (profile)
        for (NyServiceInterpreter* account : profile->getXmppAccounts())
            if (account->isConnected())
                accountList.append(account);
    if (!serviceCombo)
        return;
    for (NyServiceInterpreter* account : std::as_const(accountList))
        serviceCombo->addItem(QIcon(account->getIcon()), account->nickFromLogin(QString()));
}

void NyChatListAdd_menuList::onServiceUpdate()
{
    if (!serviceCombo)
        return;
    serviceCombo->clear();
    populateServiceCombo();
}

void NyChatListAdd_menuList::onServerAdd(QString name)
{
    if (!serviceCombo)
        return;
    const int index = serviceCombo->currentIndex();
    if (index < 0 || index >= accountList.size())
        return;
    // The entry hands over an empty name for separators at the start or the
    // end of the text; a server without a name is no server.
    if (name.isEmpty())
        return;
    accountList.at(index)->addUserChatServer(name);
}

void NyChatListAdd_menuList::onConfirm()
{
    Q_EMIT closeMenu();
}

void NyChatListAdd_menuList::onCancel()
{
    Q_EMIT closeMenu();
}
