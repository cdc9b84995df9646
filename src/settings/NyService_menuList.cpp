/*
 * Builds the "Add account" item each time the menu is shown and drops it when the menu is left. A
 * click closes the menu before addService is emitted, so whatever answers it is not covered.
 */
#include "settings/NyService_menuList.h"

#include "widgets/controls/NyStandardItemWidget.h"

NyService_menuList::NyService_menuList() = default;

NyService_menuList::~NyService_menuList()
{
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
}

void NyService_menuList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyMenuList::CreatePage(newHost, previous);
    addItem = new NyStandardItemWidget(tr("Add account"), QStringLiteral("nyData/nyIcon/iconAdd.png"));
    connect(addItem, &NyItemWidget::itemClicked, this, &NyService_menuList::onAddService);
    Q_EMIT addWidget(*addItem, 0, Qt::Alignment());
}

void NyService_menuList::DeletePage(NyPageList* next)
{
    const bool wasShown = shown;
    NyMenuList::DeletePage(next);
    // Nothing to drop if the menu was not shown or the item is already gone.
    if (!wasShown || !addItem)
        return;
    addItem->disconnect(this);
    addItem->hide();
    addItem->deleteLater();
    addItem = nullptr;
}

void NyService_menuList::onAddService()
{
    Q_EMIT closeMenu();
    Q_EMIT addService();
}
