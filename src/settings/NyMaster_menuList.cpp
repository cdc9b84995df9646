#include "settings/NyMaster_menuList.h"

#include "core/NyLog.h"
#include "widgets/controls/NyStandardItemWidget.h"

NyMaster_menuList::NyMaster_menuList() = default;

NyMaster_menuList::~NyMaster_menuList()
{
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
}

void NyMaster_menuList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyMenuList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyMaster_menuList - CreatePage\n");
    editItem = new NyStandardItemWidget(tr("Edit identity"), QString());
    deleteItem = new NyStandardItemWidget(tr("Delete identity"), QStringLiteral("nyData/nyIcon/iconRemove.png"));
    for (NyStandardItemWidget* item : { editItem.data(), deleteItem.data() }) {
        connect(item, &NyItemWidget::itemClicked, this, &NyMaster_menuList::onItemClicked);
        Q_EMIT addWidget(*item, 0, Qt::Alignment());
    }
}

void NyMaster_menuList::DeletePage(NyPageList* next)
{
    const bool wasShown = shown;
    NyMenuList::DeletePage(next);
    if (!wasShown)
        return;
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

void NyMaster_menuList::onItemClicked(NyItemWidget& item)
{
    // The item is released when the menu closes: remember which one it was first.
    const bool editing = &item == editItem.data();
    Q_EMIT closeMenu();
    if (editing)
        Q_EMIT modifyIdentity();
    else
        Q_EMIT deleteIdentity();
}
