/*
 * Builds the single "Add identity" item each time the menu is shown and releases it when the menu
 * closes. A click asks the pop-up to close first, then announces the choice. If the menu is
 * destroyed while still shown, the destructor runs the same teardown itself.
 */
#include "settings/NyIdentity_menuList.h"

#include "core/NyLog.h"
#include "widgets/controls/NyStandardItemWidget.h"

NyIdentity_menuList::NyIdentity_menuList() = default;

NyIdentity_menuList::~NyIdentity_menuList()
{
    // A menu destroyed while shown first announces its removal, then releases its item as a normal
    // close would.
    if (shown) {
        Q_EMIT pageDelete(*this);
        NyIdentity_menuList::DeletePage(nullptr);
    }
}

void NyIdentity_menuList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyMenuList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyIdentity_menuList - CreatePage\n");
    addIdentityItem = new NyStandardItemWidget(tr("Add identity"), QStringLiteral("nyData/nyIcon/iconAdd.png"));
    connect(addIdentityItem, &NyItemWidget::itemClicked, this, &NyIdentity_menuList::onAddIdentity);
    Q_EMIT addWidget(*addIdentityItem, 0, Qt::Alignment());
}

void NyIdentity_menuList::DeletePage(NyPageList* next)
{
    // The state from before the base teardown decides whether this showing made an item that must
    // now be released.
    const bool wasShown = shown;
    NyMenuList::DeletePage(next);
    if (!wasShown)
        return;
    // Released later: the menu closes from inside the item's own click.
    if (NyStandardItemWidget* item = addIdentityItem.data()) {
        item->disconnect(this);
        item->hide();
        item->deleteLater();
    }
    addIdentityItem = nullptr;
}

void NyIdentity_menuList::onAddIdentity()
{
    Q_EMIT closeMenu();
    Q_EMIT addIdentity();
}
