/*
 * Builds the "Edit identity" and "Delete identity" items on each showing and releases them when
 * the menu closes. Each click asks the pop-up to close before emitting its own signal, so
 * listeners act while the menu is already going away.
 */
#include "settings/NyMaster_menuList.h"

#include "core/NyLog.h"
#include "widgets/controls/NyStandardItemWidget.h"

NyMaster_menuList::NyMaster_menuList() = default;

NyMaster_menuList::~NyMaster_menuList()
{
    if (shown) {
        Q_EMIT pageDelete(*this);
        NyMaster_menuList::DeletePage(nullptr);
    }
}

void NyMaster_menuList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyMenuList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyMaster_menuList - CreatePage\n");
    editItem = new NyStandardItemWidget(tr("Edit identity"), QString());
    deleteItem = new NyStandardItemWidget(tr("Delete identity"), QStringLiteral("nyData/nyIcon/iconRemove.png"));
    connect(editItem, &NyItemWidget::itemClicked, this, &NyMaster_menuList::onModifyIdentity);
    connect(deleteItem, &NyItemWidget::itemClicked, this, &NyMaster_menuList::onDeleteIdentity);
    Q_EMIT addWidget(*editItem, 0, Qt::Alignment());
    Q_EMIT addWidget(*deleteItem, 0, Qt::Alignment());
}

void NyMaster_menuList::DeletePage(NyPageList* next)
{
    // Only a showing that was open has items to release, so the state is read before the base
    // teardown runs.
    const bool wasShown = shown;
    NyMenuList::DeletePage(next);
    if (!wasShown)
        return;
    // Either item may already be destroyed, leaving its QPointer null, so each one is checked.
    // Deletion is deferred because the menu can close from inside an item's own click.
    for (NyStandardItemWidget* item : { editItem.data(), deleteItem.data() }) {
        if (!item)
            continue;
        item->disconnect(this);
        item->hide();
        item->deleteLater();
    }
    editItem = nullptr;
    deleteItem = nullptr;
}

void NyMaster_menuList::onModifyIdentity()
{
    Q_EMIT closeMenu();
    Q_EMIT modifyIdentity();
}

void NyMaster_menuList::onDeleteIdentity()
{
    Q_EMIT closeMenu();
    Q_EMIT deleteIdentity();
}
