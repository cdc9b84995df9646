/*
 * Builds the "Add chats" menu page and lets the user store full room names on one of the
 * identity's connected accounts. CreatePage emits an account combo row and a name-entry widget
 * into the host and listens for account registration changes. DeletePage disconnects and drops
 * both widgets again and nulls their pointers, which the slots test to see whether the page is up.
 * onChatRegister uses the combo's current index as a position in accountList and hands each
 * accepted name to that account's addChat. Confirm and cancel both only close the menu.
 */
#include "chatrooms/NyContactAddChat_menuList.h"

#include "contacts/page/NyRegisterUserWidget.h"
#include "core/NyLog.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QComboBox>
#include <QIcon>
#include <QTextEdit>

NyContactAddChat_menuList::NyContactAddChat_menuList(NyMasterUser* owner)
    : identity(owner)
{
    setTitle(tr("Add chats"));
}

NyContactAddChat_menuList::~NyContactAddChat_menuList()
{
    // A page destroyed while still showing first announces its removal, then tears its widgets
    // down through DeletePage with no next page.
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
}

void NyContactAddChat_menuList::CreatePage(QObject* newHost, NyPageList* previous)
{
    // The base page setup runs before any widget is emitted through addWidget.
    NyMenuList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyContactAddChat_menuList - CreatePage\n");
    // The combo must exist before populateServiceCombo runs; without it that call only refreshes
    // accountList.
    serviceCombo = new QComboBox;
    populateServiceCombo();
    whoItem = new NyStandardItemWidget(tr("Who :"), QString(), false);
    whoItem->addWidget(serviceCombo, 10);
    Q_EMIT addWidget(*whoItem, 0, Qt::Alignment());
    NyServiceController* registry = NyServiceController::instance();
    // Any account registering or unregistering rebuilds the combo; DeletePage cuts these
    // connections again.
    connect(registry, &NyServiceController::serviceRegistered, this, &NyContactAddChat_menuList::onServiceUpdate);
    connect(registry, &NyServiceController::serviceUnregistered, this, &NyContactAddChat_menuList::onServiceUpdate);

    entry = new NyRegisterUserWidget;
    // The entry's own close button is hidden; the page is left through its cancel or confirm
    // signals, and both close the menu.
    entry->getCloseButton()->hide();
    entry->getTitleText()->setText(tr("Room names") + tr(":") + QLatin1Char('\n'));
    Q_EMIT addWidget(*entry, 0, Qt::Alignment());
    connect(entry, &NyRegisterUserWidget::userRegisterCancel, this, &NyContactAddChat_menuList::onCancel);
    connect(entry, &NyRegisterUserWidget::userRegister, this, &NyContactAddChat_menuList::onChatRegister);
    connect(entry, &NyRegisterUserWidget::userRegisterConfirm, this, &NyContactAddChat_menuList::onConfirm);
    entry->getTextBox()->setFocus(Qt::OtherFocusReason);
}

void NyContactAddChat_menuList::DeletePage(NyPageList* next)
{
    // shown is read before the base call, and the teardown below runs only for a page that was
    // showing at that moment.
    const bool wasShown = shown;
    NyMenuList::DeletePage(next);
    if (!wasShown)
        return;
    NyLog::instance()->trace("NyContactAddChat_menuList - DeletePage\n");
    // exists() is checked first so that teardown never goes through instance() when there is no
    // registry.
    if (NyServiceController::exists())
        NyServiceController::instance()->disconnect(this);
    entry->disconnect(this);
    // Each widget is hidden at once and deleted later by the event loop, so a widget whose signal
    // led here is not destroyed inside its own call.
    for (QWidget* widget : { static_cast<QWidget*>(serviceCombo), static_cast<QWidget*>(whoItem),
                             static_cast<QWidget*>(entry) }) {
        widget->hide();
        widget->deleteLater();
    }
    serviceCombo = nullptr;
    whoItem = nullptr;
    entry = nullptr;
}

void NyContactAddChat_menuList::populateServiceCombo()
{
    // accountList is refreshed even without a combo, and it stays empty when there is no identity.
    accountList = identity ? identity->getConnectedOwnAccounts() : QVector<NyServiceInterpreter*>();
    if (!serviceCombo)
        return;
    for (NyServiceInterpreter* account : std::as_const(accountList))
        if (account->isConnected())
            serviceCombo->addItem(QIcon(account->getIcon()), account->nickFromLogin(QString()));
}

void NyContactAddChat_menuList::onServiceUpdate()
{
    if (!serviceCombo)
        return;
    // The old rows are cleared first; repopulating alone would list every account twice.
    serviceCombo->clear();
    populateServiceCombo();
}

void NyContactAddChat_menuList::onChatRegister(QString name)
{
    if (!serviceCombo)
        return;
    const int index = serviceCombo->currentIndex();
    // The index is -1 when the combo is empty, and any index outside accountList is ignored.
    if (index < 0 || index >= accountList.size())
        return;
    // A name without "@" is dropped with no message; only full names such as room@server reach
    // addChat.
    if (!name.contains(QLatin1Char('@')))
        return;
    NyLog::instance()->trace("NyContactAddChat_menuList - onChatRegister\n");
    accountList.at(index)->addChat(name, true);
}

void NyContactAddChat_menuList::onConfirm()
{
    Q_EMIT closeMenu();
}

void NyContactAddChat_menuList::onCancel()
{
    Q_EMIT closeMenu();
}
