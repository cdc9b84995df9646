/*
 * Builds the account menu's three entries, "Add contact", a separator and "Disconnect service", at
 * each showing and releases them when it closes. A click closes the menu first and then emits
 * addContact or disconnectService to whatever is connected. The entries are held in QPointers, so
 * the getters report null after teardown.
 */
#include "contacts/menus/NyContact_menuList.h"

#include "core/NyLog.h"
#include "widgets/boxes/NySeparatorWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"

NyContact_menuList::NyContact_menuList() = default;

NyContact_menuList::~NyContact_menuList()
{
    // Only a shown menu has entries; the removal is announced before they are released.
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
}

void NyContact_menuList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyMenuList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyContact_menuList - CreatePage\n");
    // The entries have no parent; addWidget hands them to the host in the order added.
    addItem = new NyStandardItemWidget(tr("Add contact"), QStringLiteral("nyData/nyIcon/iconAdd.png"), false, nullptr);
    separator = new NySeparatorWidget(nullptr, true);
    disconnectItem = new NyStandardItemWidget(tr("Disconnect service"), QString(), false, nullptr);
    Q_EMIT addWidget(*addItem, 0, Qt::Alignment());
    Q_EMIT addWidget(*separator, 0, Qt::Alignment());
    Q_EMIT addWidget(*disconnectItem, 0, Qt::Alignment());
    connect(addItem, &NyItemWidget::itemClicked, this, &NyContact_menuList::onAddContact);
    connect(disconnectItem, &NyItemWidget::itemClicked, this, &NyContact_menuList::onDisconnectService);
}

void NyContact_menuList::DeletePage(NyPageList* next)
{
    // Read before the base call, because only a menu that was shown has entries to free.
    const bool wasShown = shown;
    NyMenuList::DeletePage(next);
    if (!wasShown)
        return;
    NyLog::instance()->trace("NyContact_menuList - DeletePage\n");
    // An item may be the one being clicked right now: they all go later.
    for (QWidget* widget : { static_cast<QWidget*>(addItem.data()), static_cast<QWidget*>(separator.data()),
                             static_cast<QWidget*>(disconnectItem.data()) }) {
        if (!widget)
            continue;
        // Disconnected so that a click still pending on a dying entry no longer reaches the slots.
        disconnect(widget, nullptr, this, nullptr);
        widget->hide();
        widget->deleteLater();
    }
    // Cleared at once, so the getters return null before the deferred deletion runs.
    addItem = nullptr;
    separator = nullptr;
    disconnectItem = nullptr;
}

void NyContact_menuList::onAddContact()
{
    NyLog::instance()->trace("NyContact_menuList - onAddContact\n");
    // The menu is closed before the choice is announced, so it is already closing when a receiver
    // acts.
    Q_EMIT closeMenu();
    Q_EMIT addContact();
}

void NyContact_menuList::onDisconnectService()
{
    NyLog::instance()->trace("NyContact_menuList - onDisconnectService\n");
    // The disconnection itself is left to the receiver of disconnectService.
    Q_EMIT closeMenu();
    Q_EMIT disconnectService();
}

NyStandardItemWidget* NyContact_menuList::getAddItem() const
{
    return addItem.data();
}

NyStandardItemWidget* NyContact_menuList::getDisconnectItem() const
{
    return disconnectItem.data();
}

NySeparatorWidget* NyContact_menuList::getSeparator() const
{
    return separator.data();
}
