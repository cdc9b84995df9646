#include "contacts/list/NyContactModel.h"

#include "contacts/list/NyContactItem.h"
#include "core/NyLog.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "shell/NyDynamicInterface.h"

#include <QElapsedTimer>

namespace {

// The rows' signals carry these types through text-form connections (the
// hover host binds rows by signature); they are known by their names before
// the first row exists.
void registerRowTypes()
{
    static const bool done = [] {
        qRegisterMetaType<Status>("Status");
        qRegisterMetaType<dynamicInterfaceOption>("dynamicInterfaceOption");
        return true;
    }();
    Q_UNUSED(done);
}

// Taken slots at the front of the queue are cut away once they are this many
// and at least half of it.
const int compactAfter = 64;

}

NyContactModel::NyContactModel(NyViewWidget* listView, QObject* parent)
    : NyBaseModel(listView, parent)
    , flashClock(NyContactItem::flashTime)
{
    registerRowTypes();
    const QPixmap icon(QStringLiteral("nyData/nyIcon/iconChat.png"));
    if (!icon.isNull())
        chatIcon = icon.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    addTimer.setInterval(tickMs);
    connect(&addTimer, &QTimer::timeout, this, &NyContactModel::onContactAdd);
}

NyContactModel::~NyContactModel()
{
    addTimer.stop();
}

NyContactItem* NyContactModel::findItem(const NyContactUser* contact) const
{
    return rowOf.value(contact, nullptr);
}

void NyContactModel::AddContact(NyContactUser* contact, bool quiet)
{
    if (!contact || rowOf.contains(contact) || queued.contains(contact))
        return;
    waiting.append(contact);
    waitingQuiet.append(quiet);
    queued.insert(contact);
    if (addTimer.isActive())
        return;
    // An idle queue places its first contact at once; the others follow
    // on the timer.
    onContactAdd();
    addTimer.start(tickMs);
}

void NyContactModel::DeleteContact(NyContactUser* contact)
{
    NyLog::instance()->trace("NyContactModel - DeleteContact\n");
    if (!contact)
        return;
    if (queued.contains(contact))
        dropQueued(contact);
    NyContactItem* row = rowOf.value(contact, nullptr);
    if (!row)
        return;
    disconnect(contact, nullptr, this, nullptr);
    rowOf.remove(contact);
    const qsizetype index = rows.indexOf(row);
    if (index >= 0) {
        rows.removeAt(index);
        rowContacts.removeAt(index);
    }
    confirmationShown(row, false);
    placedHeight -= row->isHidden() ? 0 : row->itemHeight;
    placing = true;
    removeItem(row);
    placing = false;
}

void NyContactModel::dropQueued(const NyContactUser* contact)
{
    queued.remove(contact);
    for (int i = head; i < waiting.size(); ++i) {
        if (waiting.at(i) == contact) {
            waiting.removeAt(i);
            waitingQuiet.removeAt(i);
            break;
        }
    }
    compactQueue();
}

void NyContactModel::compactQueue()
{
    if (head >= waiting.size()) {
        waiting.clear();
        waitingQuiet.clear();
        head = 0;
        return;
    }
    if (head >= compactAfter && head * 2 >= waiting.size()) {
        waiting.remove(0, head);
        waitingQuiet.remove(0, head);
        head = 0;
    }
}

NyContactUser* NyContactModel::takeRegisteredHead(bool& quiet)
{
    NyContactController* registry = NyContactController::instance();
    NyContactUser* found = nullptr;
    while (head < waiting.size()) {
        NyContactUser* candidate = waiting.at(head);
        const bool candidateQuiet = waitingQuiet.at(head);
        ++head;
        queued.remove(candidate);
        // A contact the registry does not know is dropped, not waited for:
        // it must not hold back every contact behind it. It is not touched
        // either, as it may be gone.
        if (registry->isRegistered(candidate)) {
            found = candidate;
            quiet = candidateQuiet;
            break;
        }
    }
    compactQueue();
    return found;
}

void NyContactModel::onContactAdd()
{
    bool quiet = false;
    const bool burst = waitingCount() > batchThreshold;
    NyContactUser* next = takeRegisteredHead(quiet);
    if (!next) {
        addTimer.stop();
        return;
    }
    if (!burst) {
        NyContactItem* row = insertContact(next, quiet);
        if (waitingCount() == 0)
            addTimer.stop();
        if (row)
            Q_EMIT contactAdded(*row);
        return;
    }

    // A long queue: as many rows as fit in the tick's budget, measured once.
    QElapsedTimer clock;
    clock.start();
    const bool held = holdMeasure();
    while (next) {
        if (NyContactItem* row = insertContact(next, quiet))
            Q_EMIT contactAdded(*row);
        if (clock.nsecsElapsed() >= batchBudgetNs)
            break;
        next = takeRegisteredHead(quiet);
    }
    releaseMeasure(held);
    if (waitingCount() == 0)
        addTimer.stop();
}

NyContactItem* NyContactModel::insertContact(NyContactUser* contact, bool quiet)
{
    if (rowOf.contains(contact))
        return nullptr;
    auto* row = new NyContactItem(contact, this, quiet);
    row->setDynamicInterface(dynamicInterface);
    connect(contact, &NyContactUser::contactStatusUpdate, this, &NyContactModel::onContactStatusUpdate);
    const int index = NyContactController::sortedPosition(rowContacts, contact->getStatus(), contact->getNick());
    rows.insert(index, row);
    rowContacts.insert(index, contact);
    rowOf.insert(contact, row);
    placedHeight += row->heightForWidth(view ? view->width() : 0);
    placing = true;
    insertItem(index, row);
    placing = false;
    return row;
}

void NyContactModel::onContactStatusUpdate(Status, NyContactUser& contact)
{
    // The row goes out and, when the queue is idle, comes back at once:
    // the list is measured once for both.
    const bool held = holdMeasure();
    DeleteContact(&contact);
    AddContact(&contact, false);
    releaseMeasure(held);
}

void NyContactModel::setItemMode(int mode)
{
    // One measure for the whole list, not one per row.
    const bool held = holdMeasure();
    for (NyContactItem* row : std::as_const(rows))
        row->setDisplayMode(mode);
    releaseMeasure(held);
}

void NyContactModel::setPictureSize(const QSize& size)
{
    const bool held = holdMeasure();
    for (NyContactItem* row : std::as_const(rows))
        row->setPictureSize(size);
    releaseMeasure(held);
}

void NyContactModel::forgetRows()
{
    // A cleared list must not fill itself again on a former contact's next
    // status change.
    for (NyContactUser* contact : std::as_const(rowContacts))
        disconnect(contact, nullptr, this, nullptr);
    rows.clear();
    rowContacts.clear();
    rowOf.clear();
}

void NyContactModel::Clear()
{
    NyLog::instance()->trace("NyContactModel - Clear\n");
    addTimer.stop();
    waiting.clear();
    waitingQuiet.clear();
    head = 0;
    queued.clear();
    forgetRows();
    confirming.clear();
    flashClock.clear();
    NyBaseModel::Clear();
}

void NyContactModel::prepareRefresh()
{
    for (NyContactItem* row : std::as_const(rows))
        row->applyPictureSize();
}

void NyContactModel::refreshView()
{
    if (!placing)
        fullMeasureWanted = true;
    if (measureHeld) {
        refreshWanted = true;
        return;
    }
    measure();
}

// A list that only had rows placed or taken out by itself since its last
// measure moves its total by their heights: a re-sort in a roster of
// thousands must not walk every row. Anything else (a layout, a picture
// size, a row hidden, a caller's request) measures every row again.
void NyContactModel::measure()
{
    refreshWanted = false;
    if (fullMeasureWanted || totalHeight < 0) {
        fullMeasureWanted = false;
        placedHeight = 0;
        NyBaseModel::refreshView();
        return;
    }
    // As a full measure would, close every open confirmation as "x".
    const QVector<NyContactItem*> open = confirming;
    for (NyContactItem* row : open)
        row->onConfirmDeleteClicked(1);
    const int total = totalHeight + placedHeight;
    placedHeight = 0;
    if (total == totalHeight)
        return;
    Q_EMIT layoutAboutToBeChanged();
    totalHeight = total;
    if (view)
        view->setContentHeight(total);
    Q_EMIT layoutChanged();
}

void NyContactModel::updateItem(NyBaseItem* item)
{
    const int at = rowIndex(static_cast<NyContactItem*>(item));
    if (at < 0)
        return;
    const QModelIndex changed = index(at, 0);
    Q_EMIT dataChanged(changed, changed);
}

// A row is found where the ordering rule places its contact, among the rows
// of equal status and nick; only a row whose nick changed since it was
// placed needs the walk along the list. The flashes of a whole roster end
// together, each asking for its row.
int NyContactModel::rowIndex(const NyContactItem* row) const
{
    const NyContactUser* contact = row ? row->getContact() : nullptr;
    if (!contact || rowOf.value(contact, nullptr) != row)
        return -1;
    const Status status = contact->getStatus();
    const QString& key = contact->getNickKey();
    for (int i = NyContactController::sortedPosition(rowContacts, status, contact->getNick()); i < rows.size(); ++i) {
        if (rows.at(i) == row)
            return i;
        const NyContactUser* other = rowContacts.at(i);
        if (other->getStatus() != status || other->getNickKey() != key)
            break;
    }
    return int(rows.indexOf(const_cast<NyContactItem*>(row)));
}

void NyContactModel::confirmationShown(NyContactItem* row, bool open)
{
    if (open) {
        if (!confirming.contains(row))
            confirming.append(row);
    } else {
        confirming.removeOne(row);
    }
}

bool NyContactModel::holdMeasure()
{
    const bool wasHeld = measureHeld;
    measureHeld = true;
    return wasHeld;
}

void NyContactModel::releaseMeasure(bool wasHeld)
{
    measureHeld = wasHeld;
    if (!measureHeld && refreshWanted)
        measure();
}
