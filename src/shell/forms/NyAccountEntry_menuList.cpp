/*
 * Builds a fresh account chooser and register form at each showing, hands them to the host through
 * addWidget, and routes the form's signals. Each name goes to addName with the account chosen at
 * that moment, and Ok or Cancel emits closeMenu. DeletePage hides the two widgets and deletes them
 * later. The destructor runs it when the menu is still shown, after emitting pageDelete. The
 * getters read guarded pointers, so they yield null once the widgets are released.
 */
#include "shell/forms/NyAccountEntry_menuList.h"

#include "core/NyLog.h"
#include "services/NyServiceController.h"
#include "shell/forms/NyRegisterUserWidget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QTextEdit>

NyAccountEntry_menuList::NyAccountEntry_menuList(NyAccountChooser::AccountSource source, bool checked)
    : offered(std::move(source))
    , addressCheck(checked)
{
}

NyAccountEntry_menuList::~NyAccountEntry_menuList()
{
    // Only a shown menu still holds widgets, and the host hears pageDelete before they are
    // released.
    if (shown) {
        Q_EMIT pageDelete(*this);
        NyAccountEntry_menuList::DeletePage(nullptr);
    }
}

NyAccountChooser* NyAccountEntry_menuList::getWhoItem() const
{
    return whoItem.data();
}

QComboBox* NyAccountEntry_menuList::getAccountCombo() const
{
    return whoItem ? whoItem->getCombo() : nullptr;
}

QVector<NyServiceInterpreter*> NyAccountEntry_menuList::getAccounts() const
{
    return whoItem ? whoItem->getAccounts() : QVector<NyServiceInterpreter*>();
}

NyRegisterUserWidget* NyAccountEntry_menuList::getEntry() const
{
    return entry.data();
}

QString NyAccountEntry_menuList::entryTitle() const
{
    return QString();
}

void NyAccountEntry_menuList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyMenuList::CreatePage(newHost, previous);
    NyLog::instance()->trace("%s - CreatePage\n", metaObject()->className());
    // A new chooser at each showing reads its accounts afresh from offered.
    whoItem = new NyAccountChooser(offered, nullptr);
    Q_EMIT addWidget(*whoItem, 0, Qt::Alignment());

    entry = new NyRegisterUserWidget(nullptr);
    entry->setAddressCheck(addressCheck);
    entry->getCloseButton()->hide();
    const QString title = entryTitle();
    if (!title.isEmpty())
        entry->getTitleText()->setText(title);
    Q_EMIT addWidget(*entry, 0, Qt::Alignment());
    connect(entry, &NyRegisterUserWidget::userRegisterCancel, this, &NyAccountEntry_menuList::onCancel);
    connect(entry, &NyRegisterUserWidget::userRegister, this, &NyAccountEntry_menuList::onName);
    connect(entry, &NyRegisterUserWidget::userRegisterConfirm, this, &NyAccountEntry_menuList::onConfirm);
    entry->getTextBox()->setFocus(Qt::OtherFocusReason);
}

void NyAccountEntry_menuList::DeletePage(NyPageList* next)
{
    // Read before the base call, so the check below sees whether the menu was shown when
    // DeletePage began.
    const bool wasShown = shown;
    NyMenuList::DeletePage(next);
    if (!wasShown)
        return;
    NyLog::instance()->trace("%s - DeletePage\n", metaObject()->className());
    // The entry may be the one whose button is being clicked: both go later.
    for (QWidget* widget : { static_cast<QWidget*>(whoItem.data()), static_cast<QWidget*>(entry.data()) }) {
        if (!widget)
            continue;
        // Cuts the widget's signals to this menu, so a click handled after this point no longer
        // reaches onName, onConfirm or onCancel.
        widget->disconnect(this);
        if (NyServiceController::exists())
            disconnect(NyServiceController::instance(), nullptr, widget, nullptr);
        widget->hide();
        widget->deleteLater();
    }
    // deleteLater leaves the objects alive until the event loop runs, so the pointers are nulled
    // at once and the getters return null from here.
    whoItem = nullptr;
    entry = nullptr;
}

void NyAccountEntry_menuList::onName(const QString& name)
{
    // The account is read as each name arrives, so one chosen later in the box takes the later
    // names; with no chooser or no valid account the name is dropped.
    NyServiceInterpreter* account = whoItem ? whoItem->currentAccount() : nullptr;
    // The entry hands over an empty name for separators at the start or the
    // end of the text: there is nothing to add then.
    if (account && !name.isEmpty())
        addName(*account, name);
}

void NyAccountEntry_menuList::onConfirm()
{
    Q_EMIT closeMenu();
}

void NyAccountEntry_menuList::onCancel()
{
    Q_EMIT closeMenu();
}
