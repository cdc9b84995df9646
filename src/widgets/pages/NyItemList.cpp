/*
 * Holds item widgets that a host shows as the page body, and relays a click on one of them, with
 * its index in the list, to a receiver named by a connection text. The items are held through
 * QPointer, so one that a host deleted turns null, and dropDeadItems removes it before each pass
 * over the list. CreatePage connects each item and sends it to the host. DeletePage disconnects
 * the items and takes owned ones back from their host parent.
 */
#include "widgets/pages/NyItemList.h"

#include "core/NyConnect.h"
#include "core/NyLog.h"
#include "widgets/controls/NyItemWidget.h"

#include <QMetaObject>

namespace {

// The leading 1 is Qt's slot code, as SLOT() would write it; hasMember reads it from the first
// character.
const char* const defaultSlot = "1onListItemClicked(unsigned int, NyItemWidget &)";

// Whether the receiver has the slot (or signal) the text names, so that a
// wrong name costs the clicks and not a warning at every showing.
bool hasMember(const QObject* receiver, const QByteArray& member)
{
    // The code character and at least one more are needed; offset 1 then skips the code.
    if (member.size() < 2)
        return false;
    const QByteArray signature = QMetaObject::normalizedSignature(member.constData() + 1);
    const QMetaObject* meta = receiver->metaObject();
    // Example: a text starting with 1 gives QSLOT_CODE and is looked up among the slots; one
    // starting with 2 is looked up among the signals, since a signal can be connected to another
    // signal.
    switch (member.at(0) - '0') {
    case QSLOT_CODE:
        return meta->indexOfSlot(signature.constData()) >= 0;
    case QSIGNAL_CODE:
        return meta->indexOfSignal(signature.constData()) >= 0;
    default:
        return false;
    }
}

}

NyItemList::NyItemList(QObject* newReceiver, const QString& slot)
{
    NyLog::instance()->trace("NyItemList - ctor\n");
    // Stored before setReceiver, which reads it both to check the receiver and to connect.
    receiverSlot = slot.isEmpty() ? QString::fromLatin1(defaultSlot) : slot;
    setReceiver(newReceiver);
    ownsItems = false;
}

NyItemList::~NyItemList()
{
    // A page destroyed while shown first tells the host it is going, then takes itself off through
    // this class's own DeletePage.
    if (shown) {
        Q_EMIT pageDelete(*this);
        NyItemList::DeletePage(nullptr);
    }
    // Deletes the items only when ownsItems is set; otherwise it just forgets them.
    clearItems();
    if (receiver)
        disconnect(this, nullptr, receiver.data(), nullptr);
}

void NyItemList::setReceiver(QObject* newReceiver)
{
    if (receiver)
        disconnect(this, nullptr, receiver.data(), nullptr);
    receiver = newReceiver;
    if (!newReceiver)
        return;
    const QByteArray member = receiverSlot.toLatin1();
    // A receiver without the slot stays unconnected: its clicks are lost, with only a trace line.
    if (!hasMember(newReceiver, member)) {
        NyLog::instance()->trace("NyItemList - the receiver has no %s\n", member.constData());
        return;
    }
    NyConnect::text(this, SIGNAL(listItemClicked(uint,NyItemWidget&)), newReceiver, member.constData());
}

void NyItemList::addItem(NyItemWidget* item)
{
    if (item)
        items.append(item);
}

void NyItemList::dropDeadItems()
{
    items.removeAll(nullptr);
}

void NyItemList::CreatePage(QObject* newHost, NyPageList* previous)
{
    NyTitle_pageList::CreatePage(newHost, previous);
    NyLog::instance()->trace("NyItemList - CreatePage\n");
    dropDeadItems();
    for (NyItemWidget* item : std::as_const(items)) {
        // UniqueConnection stops a second connection of the same item, which would report each
        // click twice.
        connect(item, &NyItemWidget::itemClicked, this, &NyItemList::onItemClicked, Qt::UniqueConnection);
        Q_EMIT addWidget(*item, 0, Qt::Alignment());
    }
}

void NyItemList::DeletePage(NyPageList* next)
{
    NyTitle_pageList::DeletePage(next);
    NyLog::instance()->trace("NyItemList - DeletePage\n");
    dropDeadItems();
    for (NyItemWidget* item : std::as_const(items)) {
        disconnect(item, nullptr, this, nullptr);
        // The host has let go of them; the page's own items must not die
        // with it.
        if (ownsItems && item->parent()) {
            item->hide();
            item->setParent(nullptr);
        }
    }
}

void NyItemList::onItemClicked(NyItemWidget& item)
{
    dropDeadItems();
    // The index counts live items only, since dead ones were just dropped; a click from an item
    // not in the list is ignored.
    const qsizetype index = items.indexOf(&item);
    if (index < 0)
        return;
    item.setHighlight(false);
    Q_EMIT listItemClicked(uint(index), item);
}

void NyItemList::clearItems()
{
    dropDeadItems();
    if (ownsItems) {
        for (NyItemWidget* item : std::as_const(items)) {
            // The host lets go first, so it keeps no reference to a widget that is about to be
            // deleted.
            Q_EMIT removeWidget(*item);
            disconnect(item, nullptr, this, nullptr);
            delete item;
        }
    }
    items.clear();
}

void NyItemList::showPage(NyPageList& page)
{
    // setPage goes to the navigation receiver instead of the host when the page has one.
    Q_EMIT setPage(page);
}
