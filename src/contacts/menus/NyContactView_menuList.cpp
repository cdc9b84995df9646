/*
 * Builds the "List view" menu's entries at each showing and frees them when it closes. CreatePage
 * adds "Grouped list" and "Global list", a "Contact view" header and three size entries, and marks
 * selected the ones matching the identity's listMode and contactDetail. A mode entry only emits
 * setListMode with 0 or 1 and closes the menu. A size entry closes the menu, writes the detail
 * level and picture side into the identity and refreshes its contact list. The entries are held in
 * QPointers, so the getters return null once an entry is gone.
 */
#include "contacts/menus/NyContactView_menuList.h"

#include "core/NyLog.h"
#include "model/NyMasterUser.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyExpandItemWidget.h"

namespace {

// The row sizes: detail level and picture side.
struct RowSize {
    // detail is the value stored in the identity's contactDetail; side is both the width and the
    // height given to setPhotoSize.
    int detail;
    int side;
};
// The order matches contactDetail: tiny is 0, medium 1, large 2. CreatePage relies on this when it
// compares contactDetail with the loop index.
const RowSize tiny { 0, 16 };
const RowSize medium { 1, 32 };
const RowSize large { 2, 48 };

}

NyContactView_menuList::NyContactView_menuList(NyMasterUser* owner)
    : identity(owner)
{
    setTitle(tr("List view"));
}

NyContactView_menuList::~NyContactView_menuList()
{
    // Only a shown menu has entries to release; the removal is announced before the entries go.
    if (shown) {
        Q_EMIT pageDelete(*this);
        DeletePage(nullptr);
    }
}

NyStandardItemWidget* NyContactView_menuList::makeItem(const QString& text)
{
    // Entries have no icon and no parent; addWidget hands them to the host.
    return new NyStandardItemWidget(text, QString(), false, nullptr);
}

void NyContactView_menuList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyMenuList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyContactView_menuList - CreatePage\n");
    globalItem = makeItem(tr("Global list"));
    groupedItem = makeItem(tr("Grouped list"));
    connect(groupedItem, &NyItemWidget::itemClicked, this, &NyContactView_menuList::onGroupList);
    connect(globalItem, &NyItemWidget::itemClicked, this, &NyContactView_menuList::onGlobalList);
    // Without an identity the mode is -1, so neither list entry starts selected.
    const int mode = identity ? identity->listMode : -1;
    if (mode == 1)
        groupedItem->setSelected(true);
    else if (mode == 0)
        globalItem->setSelected(true);
    // "Grouped list" is added before "Global list", although it was made second.
    Q_EMIT addWidget(*groupedItem, 0, Qt::Alignment());
    Q_EMIT addWidget(*globalItem, 0, Qt::Alignment());

    contactViewHeader = new NyExpandItemWidget(tr("Contact view"), QString(), nullptr);
    contactViewHeader->setLocked(true);
    Q_EMIT addWidget(*contactViewHeader, 0, Qt::Alignment());

    tinyItem = makeItem(tr("Tiny contacts"));
    mediumItem = makeItem(tr("Medium contacts"));
    largeItem = makeItem(tr("Large contacts"));
    // For example, a contactDetail of 2 selects "Large contacts"; -1, used when there is no
    // identity, selects none of the three.
    const int detail = identity ? identity->contactDetail : -1;
    // Pointers to the fields, so the loop reads the entries made just above.
    const QPointer<NyStandardItemWidget>* sizes[] = { &tinyItem, &mediumItem, &largeItem };
    for (int i = 0; i < 3; ++i) {
        NyStandardItemWidget* item = sizes[i]->data();
        if (detail == i)
            item->setSelected(true);
        Q_EMIT addWidget(*item, 0, Qt::Alignment());
        connect(item, &NyItemWidget::itemClicked, this, &NyContactView_menuList::onResizeContact);
    }
}

void NyContactView_menuList::DeletePage(NyPageList* next)
{
    // Read before the base call, because the entries exist only if the menu was shown when
    // DeletePage began.
    const bool wasShown = shown;
    NyMenuList::DeletePage(next);
    if (!wasShown)
        return;
    NyLog::instance()->trace("NyContactView_menuList - DeletePage\n");
    // The item being clicked may be one of them: they all go later.
    for (QWidget* widget : { static_cast<QWidget*>(globalItem.data()), static_cast<QWidget*>(groupedItem.data()),
                             static_cast<QWidget*>(contactViewHeader.data()), static_cast<QWidget*>(tinyItem.data()),
                             static_cast<QWidget*>(mediumItem.data()), static_cast<QWidget*>(largeItem.data()) }) {
        if (!widget)
            continue;
        // Disconnected first, so a click still pending on a dying entry no longer reaches this
        // menu's slots.
        disconnect(widget, nullptr, this, nullptr);
        widget->hide();
        widget->deleteLater();
    }
    // Cleared at once, so the getters return null before the deferred deletion runs.
    globalItem = groupedItem = tinyItem = mediumItem = largeItem = nullptr;
    contactViewHeader = nullptr;
}

void NyContactView_menuList::onResizeContact(NyItemWidget& item)
{
    NyLog::instance()->trace("NyContactView_menuList - onResizeContact\n");
    // Which item it was is known only until the closing menu lets go of
    // its items.
    const RowSize* size = nullptr;
    // Compares addresses with the current entries; an item that matches none leaves size null, and
    // only the menu is closed.
    if (&item == tinyItem.data())
        size = &tiny;
    else if (&item == mediumItem.data())
        size = &medium;
    else if (&item == largeItem.data())
        size = &large;
    Q_EMIT closeMenu();
    if (!identity || !size)
        return;
    // For example, "Medium contacts" writes detail 1 and a 32 by 32 picture, then refreshes the
    // list.
    identity->contactDetail = size->detail;
    identity->setPhotoSize(size->side, size->side);
    identity->updateContactList();
}

void NyContactView_menuList::onGlobalList(NyItemWidget&)
{
    NyLog::instance()->trace("NyContactView_menuList - onGlobalList\n");
    // Mode 0 is the value CreatePage shows as "Global list"; the identity's listMode is not
    // written here.
    Q_EMIT setListMode(0);
    Q_EMIT closeMenu();
}

void NyContactView_menuList::onGroupList(NyItemWidget&)
{
    NyLog::instance()->trace("NyContactView_menuList - onGroupList\n");
    Q_EMIT setListMode(1);
    Q_EMIT closeMenu();
}

// Null while the menu is not shown.
NyStandardItemWidget* NyContactView_menuList::getGlobalItem() const
{
    return globalItem.data();
}

NyStandardItemWidget* NyContactView_menuList::getGroupedItem() const
{
    return groupedItem.data();
}

NyExpandItemWidget* NyContactView_menuList::getContactViewHeader() const
{
    return contactViewHeader.data();
}

NyStandardItemWidget* NyContactView_menuList::getTinyItem() const
{
    return tinyItem.data();
}

NyStandardItemWidget* NyContactView_menuList::getMediumItem() const
{
    return mediumItem.data();
}

NyStandardItemWidget* NyContactView_menuList::getLargeItem() const
{
    return largeItem.data();
}
