/*
 * Builds the account menu's items each time it is shown: "Edit service", a separator and "Delete
 * service", with clicks on the two items feeding onModifyService and onDeleteService. DeletePage
 * cuts those links, deletes the three widgets later and clears the pointers, so a row that opens
 * the menu again finds fresh items.
 */
#include "settings/NyServiceOptionList.h"

#include "core/NyLog.h"
#include "widgets/boxes/NySeparatorWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"

NyServiceOptionList::NyServiceOptionList(NyServiceInterpreter* service)
    : account(service)
{
}

NyServiceOptionList::~NyServiceOptionList()
{
    // Destroyed while shown, the menu tells its host and tears its items down first.
    if (shown) {
        Q_EMIT pageDelete(*this);
        NyServiceOptionList::DeletePage(nullptr);
    }
}

void NyServiceOptionList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyMenuList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyServiceOptionList - CreatePage\n");
    editItem = new NyStandardItemWidget(tr("Edit service"), QString(), false);
    Q_EMIT addWidget(*editItem, 0, Qt::Alignment());
    separator = new NySeparatorWidget(nullptr, true);
    Q_EMIT addWidget(*separator, 0, Qt::Alignment());
    deleteItem = new NyStandardItemWidget(tr("Delete service"), QStringLiteral("nyData/nyIcon/iconRemove.png"), false);
    Q_EMIT addWidget(*deleteItem, 0, Qt::Alignment());
    connect(editItem, &NyItemWidget::itemClicked, this, &NyServiceOptionList::onModifyService);
    connect(deleteItem, &NyItemWidget::itemClicked, this, &NyServiceOptionList::onDeleteService);
}

void NyServiceOptionList::DeletePage(NyPageList* next)
{
    const bool wasShown = shown;
    NyMenuList::DeletePage(next);
    // Nothing was built for a menu that was not shown.
    if (!wasShown)
        return;
    NyLog::instance()->trace("NyServiceOptionList - DeletePage\n");
    for (QWidget* widget : { static_cast<QWidget*>(editItem.data()), static_cast<QWidget*>(separator.data()),
                             static_cast<QWidget*>(deleteItem.data()) }) {
        if (!widget)
            continue;
        disconnect(widget, nullptr, this, nullptr);
        widget->deleteLater();
    }
    // Cleared so that a row reading deleteItem or separator between showings finds null, not a
    // widget waiting to be deleted.
    editItem = nullptr;
    separator = nullptr;
    deleteItem = nullptr;
}

// The pop-up goes away before anyone reacts to the choice, so a page the
// choice opens is not covered by the menu.
void NyServiceOptionList::onModifyService()
{
    Q_EMIT closeMenu();
    Q_EMIT modifyService();
}

void NyServiceOptionList::onDeleteService()
{
    Q_EMIT closeMenu();
    Q_EMIT deleteService();
}
