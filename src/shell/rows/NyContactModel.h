#pragma once

#include "core/NyTypes.h"
#include "model/NyContactController.h"
#include "shell/rows/NyContactFlashClock.h"
#include "widgets/listmodel/NyBaseModel.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QTimer>
#include <QVector>

class NyContactItem;
class NyContactUser;
class NyDynamicInterface;

// The rows of a contact list, one painted row per contact, kept in the
// contact registry's order: by status, then by nick whatever its case.
// Contacts do not appear at once: they wait in a queue that a 10 ms timer
// drains, and only contacts the registry knows are placed; a queued contact
// the registry no longer knows is dropped. While a few wait, each tick
// places one row; while more than 20 wait, each tick places as many as fit
// in about 4 ms and measures the list once, so that a roster of thousands
// shows in seconds without freezing the window. A status change takes the
// contact's row away and queues the contact again; a nick change puts the
// rows in order again at the next turn of the event loop. The list hears of its
// contacts' changes through the contact registry, so a row costs no
// connection of its own.
class NyContactModel : public NyBaseModel
{
    Q_OBJECT
public:
    NyContactModel(NyViewWidget* view, QObject* parent = nullptr);
    ~NyContactModel() override;

    void AddContact(NyContactUser* contact, bool quiet);
    void DeleteContact(NyContactUser* contact);
    void setItemMode(int mode);
    void setPictureSize(const QSize& size);
    // Whether the list takes a row away and queues its contact again when
    // the contact's status or list flag changes (the default); a page that
    // re-places its contacts itself on the registry's update turns it off.
    void setFollowsPlacement(bool on) { followsPlacement = on; }
    // Between these, rows taken out wait for the end to measure the list
    // once, and are deleted a few at a time afterwards, as a removal of
    // thousands needs; they nest.
    void beginRemovals();
    void endRemovals();

    void Clear() override;
    // Makes the list hold exactly these contacts, as Clear and adding each
    // of them quietly would, but keeps the rows it holds already (in
    // order again) and changes only what differs: rows taken out, moved,
    // contacts queued.
    void Refill(const QVector<NyContactUser*>& contacts);
    void prepareRefresh() override;
    // During a batch of placements or a re-sort the list is measured once, at its end.
    void refreshView() override;
    void updateItem(NyBaseItem* item) override;

    const QVector<NyContactItem*>& contactItems() const { return rows; }
    NyContactItem* findItem(const NyContactUser* contact) const;
    bool isQueued(const NyContactUser* contact) const { return queued.contains(contact); }
    int waitingCount() const { return int(queued.size()); }
    bool isQueueRunning() const { return addTimer.isActive(); }
    const QPixmap& getChatIcon() const { return chatIcon; }
    // Kept by the rows: the rows whose delete confirmation is open.
    void confirmationShown(NyContactItem* row, bool open);
    // A row's flash starts now; returns when it ends.
    qint64 startFlash(NyContactItem* row) { return flashClock.flash(row); }
    bool isFlashClockRunning() const { return flashClock.isRunning(); }

    // The hover host handed to every new row; set by the page that owns the
    // list before it adds contacts.
    QPointer<NyDynamicInterface> dynamicInterface;

    static constexpr int tickMs = 10;
    // Above this many waiting contacts a tick places rows for its time budget.
    static constexpr int batchThreshold = 20;
    static constexpr qint64 batchBudgetNs = 4000000;
    static constexpr qint64 buryBudgetNs = 1000000;
    static constexpr int heightPushMs = 100;
    // Up to this many rows out of place, a re-sort moves each of them.
    static constexpr int fewMoves = 16;

Q_SIGNALS:
    void contactAdded(NyContactItem& row);

public Q_SLOTS:
    void onContactAdd();
    void onContactChanged(NyContactUser& contact, NyContactController::Change change);

private:
    NyContactItem* insertContact(NyContactUser* contact, bool quiet);
    // Takes the head of the queue, or null when the queue is empty; heads the
    // registry does not know are dropped on the way.
    NyContactUser* takeRegisteredHead(bool& quiet);
    void dropQueued(const NyContactUser* contact);
    // Takes the dying rows out of the list.
    void buryDyingRows();
    // Takes the rows first to last out of the list, as one removal; many:
    // one of many removals in a row.
    void takeRows(int first, int last, bool many);
    void discard(NyContactItem* row, bool many);
    void onBury();
    // Puts the rows in order again after nicks changed.
    void onSortTimer();
    // False when the contact's row comes before the row above it or after
    // the row below it.
    bool inPlace(NyContactUser* contact) const;
    void sortRows();
    void compactQueue();
    void forgetRows();
    // While held, measures of the list wait for the release, which makes
    // one; returns whether it was held already.
    bool holdMeasure();
    void releaseMeasure(bool wasHeld);
    void measure();
    // Gives the view the list's height, for the layouts around it.
    void pushHeight();
    // The row's place in the list, -1 when it is not one of the list's rows.
    int rowIndex(const NyContactItem* row) const;

    QVector<NyContactItem*> rows;
    // The contacts of the rows, in row order: what the registry's ordering
    // rule places a new contact in.
    QVector<NyContactUser*> rowContacts;
    QHash<const NyContactUser*, NyContactItem*> rowOf;
    QPixmap chatIcon;
    struct Waiting {
        NyContactUser* contact;
        bool quiet;
    };
    // The queue, oldest first, from index head on; the slots before it are
    // already taken and are compacted away now and then. A slot is live
    // while queued holds its contact at the slot's position, counted from
    // the first slot ever queued (queueBase is the position of index 0).
    QVector<Waiting> waiting;
    int head = 0;
    qint64 queueBase = 0;
    QHash<const NyContactUser*, qint64> queued;
    QTimer addTimer;
    bool followsPlacement = true;
    bool measureHeld = false;
    // Open beginRemovals, and whether the measure was held at the first.
    int removals = 0;
    bool heldBeforeRemovals = false;
    // Rows whose contacts left during the removals, still in the list:
    // they are taken out together, from the last to the first, with the
    // neighbours among them taken as one. Contacts leave in the registry's
    // order, which need not be the rows' (a contact keeps the place it took
    // before it had a nick), and one by one each would move the rows after it.
    QSet<const NyContactItem*> dyingRows;
    bool refreshWanted = false;
    // Set while the list itself places or takes out a row; their heights
    // add up in placedHeight until the next measure.
    bool placing = false;
    int placedHeight = 0;
    bool fullMeasureWanted = false;
    QElapsedTimer heightPushed;
    bool heightPending = false;
    QVector<NyContactItem*> confirming;
    // Rows taken out in bulk, waiting to be deleted.
    QVector<NyContactItem*> buried;
    QTimer buryTimer;
    // Set when a row's contact changed in a way that may move it (its
    // nick): the rows are sorted before the next row is placed, and at the
    // next turn of the event loop.
    bool orderDoubtful = false;
    QTimer sortTimer;
    NyContactFlashClock flashClock;
};
