#include "shell/rows/NyContactModel.h"

#include "core/NyLog.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "shell/NyDynamicInterface.h"
#include "shell/rows/NyContactItem.h"

#include <QElapsedTimer>
#include <QSet>

#include <algorithm>
#include <utility>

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
    connect(&buryTimer, &QTimer::timeout, this, &NyContactModel::onBury);
    sortTimer.setSingleShot(true);
    sortTimer.setInterval(0);
    connect(&sortTimer, &QTimer::timeout, this, &NyContactModel::onSortTimer);
    connect(NyContactController::instance(), &NyContactController::contactChanged, this,
            &NyContactModel::onContactChanged);
}

NyContactModel::~NyContactModel()
{
    addTimer.stop();
    // The rows are the list's own, not its Qt children.
    const QVector<NyContactItem*> owned = rows;
    forgetRows();
    items.clear();
    hoveredItem = nullptr;
    for (NyContactItem* row : owned) {
        row->clear();
        delete row;
    }
    qDeleteAll(buried);
}

NyContactItem* NyContactModel::findItem(const NyContactUser* contact) const
{
    return rowOf.value(contact, nullptr);
}

void NyContactModel::AddContact(NyContactUser* contact, bool quiet)
{
    if (!contact || rowOf.contains(contact) || queued.contains(contact))
        return;
    queued.insert(contact, queueBase + waiting.size());
    waiting.append(Waiting { contact, quiet });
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
    if (removals > 0) {
        rowOf.remove(contact);
        confirmationShown(row, false);
        dyingRows.insert(row);
        return;
    }
    buryDyingRows();
    // Found where the ordering rule puts it: a roster leaving all at once
    // does not walk the list once per contact.
    const int index = rowIndex(row);
    if (index >= 0)
        takeRows(index, index, false);
}

void NyContactModel::beginRemovals()
{
    if (removals++ == 0)
        heldBeforeRemovals = holdMeasure();
}

void NyContactModel::endRemovals()
{
    if (removals == 0 || --removals > 0)
        return;
    buryDyingRows();
    releaseMeasure(heldBeforeRemovals);
}

void NyContactModel::buryDyingRows()
{
    if (dyingRows.isEmpty())
        return;
    const QSet<const NyContactItem*> dying = std::exchange(dyingRows, {});
    for (int last = int(rows.size()) - 1; last >= 0; --last) {
        if (!dying.contains(rows.at(last)))
            continue;
        int first = last;
        while (first > 0 && dying.contains(rows.at(first - 1)))
            --first;
        takeRows(first, last, true);
        last = first;
    }
}

void NyContactModel::takeRows(int first, int last, bool many)
{
    const QVector<NyContactItem*> gone = rows.mid(first, last - first + 1);
    for (int i = first; i <= last; ++i) {
        NyContactItem* row = rows.at(i);
        rowOf.remove(rowContacts.at(i));
        confirmationShown(row, false);
        placedHeight -= row->isHidden() ? 0 : row->itemHeight;
    }
    rows.remove(first, last - first + 1);
    rowContacts.remove(first, last - first + 1);
    placing = true;
    takeItems(first, last);
    placing = false;
    for (NyContactItem* row : gone)
        discard(row, many);
}

// A row may be taken out from one of its own slots (a confirmed deletion):
// it goes at the next turn of the event loop. Rows taken out by the
// thousand go a few at a time, about a millisecond's worth per turn, so
// that their deletion stalls the window neither, even in a turn that also
// places rows.
void NyContactModel::discard(NyContactItem* row, bool many)
{
    row->clear();
    if (!many) {
        row->deleteLater();
        return;
    }
    buried.append(row);
    if (!buryTimer.isActive())
        buryTimer.start(0);
}

void NyContactModel::onBury()
{
    QElapsedTimer clock;
    clock.start();
    while (!buried.isEmpty() && clock.nsecsElapsed() < buryBudgetNs)
        delete buried.takeLast();
    if (buried.isEmpty())
        buryTimer.stop();
}

// The contact's slot in the queue stays and is passed over when its turn
// comes: a roster leaving all at once must not walk the queue once per contact.
void NyContactModel::dropQueued(const NyContactUser* contact)
{
    queued.remove(contact);
    compactQueue();
}

void NyContactModel::compactQueue()
{
    if (head >= waiting.size() || queued.isEmpty()) {
        queueBase += waiting.size();
        waiting.clear();
        head = 0;
        return;
    }
    if (head >= compactAfter && head * 2 >= waiting.size()) {
        waiting.remove(0, head);
        queueBase += head;
        head = 0;
    }
}

NyContactUser* NyContactModel::takeRegisteredHead(bool& quiet)
{
    NyContactController* registry = NyContactController::instance();
    NyContactUser* found = nullptr;
    while (head < waiting.size()) {
        const Waiting candidate = waiting.at(head);
        const qint64 position = queueBase + head;
        ++head;
        // A slot whose contact left the queue, or was queued again further
        // on, is passed over without touching the contact: it may be gone.
        const auto live = queued.find(candidate.contact);
        if (live == queued.end() || live.value() != position)
            continue;
        queued.erase(live);
        // A contact the registry does not know is dropped, not waited for:
        // it must not hold back every contact behind it.
        if (registry->isRegistered(candidate.contact)) {
            found = candidate.contact;
            quiet = candidate.quiet;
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
        if (heightPending)
            pushHeight();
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
    if (heightPending && waitingCount() <= batchThreshold)
        pushHeight();
    if (waitingCount() == 0)
        addTimer.stop();
}

NyContactItem* NyContactModel::insertContact(NyContactUser* contact, bool quiet)
{
    if (rowOf.contains(contact))
        return nullptr;
    buryDyingRows();
    // The place is found by halving the rows: they must be in order.
    if (orderDoubtful)
        sortRows();
    auto* row = new NyContactItem(contact, this, quiet);
    row->setDynamicInterface(dynamicInterface);
    const int index = NyContactController::sortedPosition(rowContacts, contact->getStatus(), contact->getNick());
    rows.insert(index, row);
    rowContacts.insert(index, contact);
    rowOf.insert(contact, row);
    placedHeight += row->heightForWidth(view ? view->width() : 0);
    placing = true;
    placeItem(index, row);
    placing = false;
    return row;
}

void NyContactModel::onContactChanged(NyContactUser& contact, NyContactController::Change change)
{
    using Change = NyContactController::Change;
    // A row of a contact that is going must not outlive it.
    buryDyingRows();
    if (change == Change::Deleted) {
        DeleteContact(&contact);
        return;
    }
    NyContactItem* row = rowOf.value(&contact, nullptr);
    if (!row)
        return;
    switch (change) {
    case Change::Details:
        row->onUpdate();
        // The nick may have changed: a row now out of place among its
        // neighbours has the rows put in order again at the next turn, once
        // for a whole burst of changes. Other details (a status message)
        // cost no sort.
        if (!orderDoubtful && !inPlace(&contact)) {
            orderDoubtful = true;
            sortTimer.start();
        }
        break;
    case Change::Picture:
        row->onPictureUpdate(contact.getPicture());
        break;
    case Change::Blocked:
        row->onContactBlocked();
        break;
    case Change::Conversation:
        row->onConversation();
        break;
    case Change::Placement: {
        if (!followsPlacement)
            break;
        // The row goes out and, when the queue is idle, comes back at once:
        // the list is measured once for both.
        const bool held = holdMeasure();
        DeleteContact(&contact);
        AddContact(&contact, false);
        releaseMeasure(held);
        break;
    }
    case Change::Deleted:
        break;
    }
}

// A contact's nick may change after its row was placed: an account lists a
// new contact before it sets its nick, and the first contact of a burst is
// placed at once, while its nick is still empty. Rows out of order would not
// only show out of place: every later row is placed by halving the list,
// which then goes astray, and a roster of thousands ends in no order at all.
bool NyContactModel::inPlace(NyContactUser* contact) const
{
    const qsizetype index = rowContacts.indexOf(contact);
    if (index < 0)
        return true;
    if (index > 0 && NyContactController::comesBefore(contact, rowContacts.at(index - 1)))
        return false;
    return index + 1 >= rowContacts.size() || !NyContactController::comesBefore(rowContacts.at(index + 1), contact);
}

void NyContactModel::onSortTimer()
{
    if (!orderDoubtful)
        return;
    const bool held = holdMeasure();
    sortRows();
    releaseMeasure(held);
}

void NyContactModel::setItemMode(int mode)
{
    buryDyingRows();
    // One measure for the whole list, not one per row.
    const bool held = holdMeasure();
    for (NyContactItem* row : std::as_const(rows))
        row->setDisplayMode(mode);
    releaseMeasure(held);
}

void NyContactModel::setPictureSize(const QSize& size)
{
    buryDyingRows();
    const bool held = holdMeasure();
    for (NyContactItem* row : std::as_const(rows))
        row->setPictureSize(size);
    releaseMeasure(held);
}

void NyContactModel::forgetRows()
{
    dyingRows.clear();
    rows.clear();
    rowContacts.clear();
    rowOf.clear();
}

void NyContactModel::Clear()
{
    NyLog::instance()->trace("NyContactModel - Clear\n");
    addTimer.stop();
    sortTimer.stop();
    orderDoubtful = false;
    queueBase += waiting.size();
    waiting.clear();
    head = 0;
    queued.clear();
    const QVector<NyContactItem*> gone = rows;
    forgetRows();
    confirming.clear();
    flashClock.clear();
    hoveredItem = nullptr;
    if (!gone.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, int(items.size()) - 1);
        items.clear();
        endRemoveRows();
    }
    for (NyContactItem* row : gone)
        discard(row, true);
    refreshView();
}

void NyContactModel::Refill(const QVector<NyContactUser*>& contacts)
{
    buryDyingRows();
    NyLog::instance()->trace("NyContactModel - Refill\n");
    QSet<const NyContactUser*> wanted;
    wanted.reserve(contacts.size());
    for (const NyContactUser* contact : contacts)
        wanted.insert(contact);
    const bool held = holdMeasure();

    // The rows that go, a run of neighbours at a time, from the end so that
    // the places before stay as they are.
    for (int last = int(rows.size()) - 1; last >= 0;) {
        if (wanted.contains(rowContacts.at(last))) {
            --last;
            continue;
        }
        int first = last;
        while (first > 0 && !wanted.contains(rowContacts.at(first - 1)))
            --first;
        takeRows(first, last, true);
        last = first - 1;
    }
    for (auto it = queued.begin(); it != queued.end();) {
        if (wanted.contains(it.key()))
            ++it;
        else
            it = queued.erase(it);
    }
    compactQueue();

    // As if filled again quietly: what stays flashes no more, what waits
    // comes in quietly.
    for (NyContactItem* row : std::as_const(rows))
        if (row->isFlashing())
            row->onColorTimeout();
    for (int i = head; i < waiting.size(); ++i)
        waiting[i].quiet = true;
    sortRows();
    releaseMeasure(held);

    const qsizetype coming = qMax<qsizetype>(0, contacts.size() - rows.size());
    queued.reserve(queued.size() + coming);
    waiting.reserve(waiting.size() + coming);
    for (NyContactUser* contact : contacts)
        AddContact(contact, true);
}

// Rows stay where they were placed while only their nick changes, until
// the next turn or the next row placed; then they are put in order again in
// one pass, as they are by a refill. The contacts' sort keys are read once
// into one block, so that sorting a roster of thousands compares neighbours
// in memory rather than contacts spread over the heap. A few rows out of
// place are each moved to their place; more are put in order as one layout
// change, in one pass, as moving them one by one would walk the list for
// each.
void NyContactModel::sortRows()
{
    orderDoubtful = false;
    buryDyingRows();
    struct Key {
        int status;
        const QChar* text;
        qsizetype size;
        int from;
    };
    const int count = int(rows.size());
    QVector<Key> keys;
    keys.reserve(count);
    for (int i = 0; i < count; ++i) {
        const NyContactUser* contact = rowContacts.at(i);
        const QString& key = contact->getNickKey();
        keys.append(Key { int(contact->getStatus()), key.constData(), key.size(), i });
    }
    const auto before = [](const Key& a, const Key& b) {
        if (a.status != b.status)
            return a.status < b.status;
        return std::lexicographical_compare(a.text, a.text + a.size, b.text, b.text + b.size,
                                            [](QChar x, QChar y) { return x.unicode() < y.unicode(); });
    };
    if (std::is_sorted(keys.cbegin(), keys.cend(), before))
        return;
    std::stable_sort(keys.begin(), keys.end(), before);
    int displaced = 0;
    for (int to = 0; to < count; ++to)
        displaced += keys.at(to).from != to ? 1 : 0;

    if (displaced <= fewMoves) {
        QVector<NyContactUser*> order(count);
        for (int to = 0; to < count; ++to)
            order[to] = rowContacts.at(keys.at(to).from);
        for (int to = 0; to < count; ++to) {
            if (rowContacts.at(to) == order.at(to))
                continue;
            const int from = int(rowContacts.indexOf(order.at(to), to));
            rows.move(from, to);
            rowContacts.move(from, to);
            moveItem(from, to);
        }
        return;
    }

    Q_EMIT layoutAboutToBeChanged();
    QVector<int> placeOf(count);
    QVector<NyContactItem*> sortedRows(count);
    QVector<NyContactUser*> sortedContacts(count);
    for (int to = 0; to < count; ++to) {
        const int from = keys.at(to).from;
        placeOf[from] = to;
        sortedRows[to] = rows.at(from);
        sortedContacts[to] = rowContacts.at(from);
        items[to] = sortedRows.at(to);
    }
    rows = sortedRows;
    rowContacts = sortedContacts;
    const QModelIndexList kept = persistentIndexList();
    QModelIndexList moved;
    moved.reserve(kept.size());
    for (const QModelIndex& at : kept)
        moved.append(at.row() >= 0 && at.row() < count ? index(placeOf.at(at.row()), 0) : at);
    changePersistentIndexList(kept, moved);
    Q_EMIT layoutChanged();
}

void NyContactModel::prepareRefresh()
{
    buryDyingRows();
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
    // While a long queue drains, the window around the list takes its new
    // height at most every heightPushMs: laying the window out again at
    // every tick would cost more than placing the tick's rows.
    if (waitingCount() > batchThreshold && heightPushed.isValid() && heightPushed.elapsed() < heightPushMs)
        heightPending = true;
    else
        pushHeight();
    Q_EMIT layoutChanged();
}

void NyContactModel::pushHeight()
{
    heightPending = false;
    heightPushed.start();
    if (view)
        view->setContentHeight(totalHeight);
}

// A row is repainted only while its list can be seen: a hidden list (an
// account's list while it connects) paints every row when it shows again,
// and a roster of thousands changing behind it must not look each row up.
void NyContactModel::updateItem(NyBaseItem* item)
{
    buryDyingRows();
    if (!view || !view->isVisible())
        return;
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
