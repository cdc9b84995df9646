#include "NyContactListSupport.h"

#include <algorithm>
#include "NyModelFixture.h"
#include "NyTestSupport.h"

#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyMasterUser.h"
#include "shell/NyDynamicInterface.h"
#include "shell/rows/NyContactItem.h"
#include "shell/rows/NyContactModel.h"
#include "shell/rows/NyContactView_widget.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace NyContactListTest;

namespace {

// One list of one identity's account, as a page holds it.
struct List {
    NyMasterUser identity{ nullptr };
    RecordingAccount account{ &identity };
    NyContactView_widget view;
    NyContactModel& model = view.model;
    List() { view.resize(300, 10); }
    ~List() { model.Clear(); }
};

// Counts the rows a list announces (the signal carries a reference, which
// QSignalSpy cannot keep).
struct AddedCounter : QObject {
    explicit AddedCounter(NyContactModel& model)
    {
        connect(&model, &NyContactModel::contactAdded, this, [this](NyContactItem&) { ++count; });
    }
    int count = 0;
};

// Lets the queue run dry.
bool drain(NyContactModel& model)
{
    return QTest::qWaitFor([&] { return model.waitingCount() == 0 && !model.isQueueRunning(); }, 5000);
}

}

class tst_NyContactModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { NyModelFixture::prepare(); }
    void cleanup()
    {
        NyTest::flushDeletes();
        QCOMPARE(NyContactController::instance()->count(), 0);
    }

    // The first row at once, the others through the queue, one per step
    // while few wait, each at its place: status first, then nick whatever
    // its case.
    void tenContactsThroughTheQueue()
    {
        List list;
        const QVector<QPair<QString, Status>> entries {
            { "zoe", Online }, { "Bob", Offline }, { "amy", Away }, { "Carl", Online }, { "bea", Offline },
            { "Dan", Busy },   { "eve", Online },  { "Abe", Offline }, { "fay", Away }, { "GUS", Online },
        };
        QVector<NyContactUser*> contacts;
        for (const auto& entry : entries)
            contacts.append(listedContact(&list.account, entry.first, entry.second));

        AddedCounter added(list.model);
        for (NyContactUser* contact : contacts)
            list.model.AddContact(contact, false);
        QCOMPARE(list.model.contactItems().size(), 1);
        QCOMPARE(rowNicks(list.model), QStringList { "zoe" });
        QCOMPARE(list.model.waitingCount(), 9);
        QVERIFY(list.model.isQueueRunning());

        list.model.onContactAdd();
        QCOMPARE(list.model.contactItems().size(), 2);
        QCOMPARE(list.model.waitingCount(), 8);

        QVERIFY(drain(list.model));
        QCOMPARE(added.count, 10);
        QCOMPARE(rowNicks(list.model),
                 (QStringList { "Carl", "eve", "GUS", "zoe", "amy", "fay", "Dan", "Abe", "bea", "Bob" }));
        // The base list holds the same rows in the same order.
        for (int i = 0; i < list.model.count(); ++i)
            QCOMPARE(list.model.itemAt(i), list.model.contactItems().at(i));
        QCOMPARE(list.model.totalHeight, 10 * 36);
    }

    // Once while queued and once while shown: one row.
    void addingTwiceGivesOneRow()
    {
        List list;
        NyContactUser* first = listedContact(&list.account, QStringLiteral("ann"), Online);
        NyContactUser* second = listedContact(&list.account, QStringLiteral("ben"), Online);
        AddedCounter added(list.model);
        list.model.AddContact(first, false);
        list.model.AddContact(second, false);
        list.model.AddContact(second, true);
        list.model.AddContact(first, true);
        QCOMPARE(list.model.waitingCount(), 1);
        QVERIFY(drain(list.model));
        list.model.AddContact(first, false);
        list.model.AddContact(second, false);
        QVERIFY(drain(list.model));
        QCOMPARE(rowNicks(list.model), (QStringList { "ann", "ben" }));
        QCOMPARE(added.count, 2);
    }

    // A contact the registry does not know, or no longer knows, is dropped
    // when its turn comes; the contacts behind it are placed in that tick.
    void unregisteredContactsHoldNothingBack()
    {
        List list;
        NyContactUser* shown = listedContact(&list.account, QStringLiteral("ann"), Online);
        NyContactUser* stored = list.account.newStoredContact();
        stored->setNick(QStringLiteral("stored"));
        NyContactUser* leaving = listedContact(&list.account, QStringLiteral("leo"), Online);
        NyContactUser* next = listedContact(&list.account, QStringLiteral("max"), Online);
        NyContactUser* last = listedContact(&list.account, QStringLiteral("ned"), Online);

        list.model.AddContact(shown, false);
        list.model.AddContact(stored, false);
        list.model.AddContact(leaving, false);
        list.model.AddContact(next, false);
        leaving->unregister();
        QCOMPARE(list.model.waitingCount(), 3);

        list.model.onContactAdd();
        QCOMPARE(rowNicks(list.model), (QStringList { "ann", "max" }));
        QVERIFY(!list.model.isQueued(stored));
        QVERIFY(!list.model.isQueued(leaving));
        QCOMPARE(list.model.waitingCount(), 0);
        QVERIFY(!list.model.isQueueRunning());

        // The queue starts again for the next one.
        list.model.AddContact(last, false);
        QCOMPARE(rowNicks(list.model), (QStringList { "ann", "max", "ned" }));
    }

    // Taken out of the queue, a contact never shows; the others keep their
    // own quiet flags.
    void deletingAQueuedContact()
    {
        List list;
        NyContactUser* first = listedContact(&list.account, QStringLiteral("ann"), Online);
        NyContactUser* quiet = listedContact(&list.account, QStringLiteral("bob"), Online);
        NyContactUser* gone = listedContact(&list.account, QStringLiteral("cid"), Online);
        NyContactUser* loud = listedContact(&list.account, QStringLiteral("dee"), Online);
        list.model.AddContact(first, true);
        list.model.AddContact(quiet, true);
        list.model.AddContact(gone, false);
        list.model.AddContact(loud, false);
        list.model.DeleteContact(gone);
        QVERIFY(drain(list.model));
        QCOMPARE(rowNicks(list.model), (QStringList { "ann", "bob", "dee" }));
        QVERIFY(!list.model.findItem(quiet)->isFlashing());
        QVERIFY(list.model.findItem(loud)->isFlashing());
        // Neither queued nor shown: nothing happens.
        list.model.DeleteContact(gone);
        QCOMPARE(list.model.contactItems().size(), 3);
    }

    // A queued contact that is deleted leaves the queue at once: its place
    // must not be taken later by another contact made at the same address.
    void deletedQueuedContactLeavesAtOnce()
    {
        List list;
        NyContactUser* ann = listedContact(&list.account, QStringLiteral("ann"), Online);
        NyContactUser* bob = listedContact(&list.account, QStringLiteral("bob"), Online);
        NyContactUser* cid = listedContact(&list.account, QStringLiteral("cid"), Online);
        for (NyContactUser* contact : { ann, bob, cid })
            list.model.AddContact(contact, true);
        QCOMPARE(list.model.waitingCount(), 2);
        list.account.DeleteContactUser(*bob);
        NyTest::flushDeletes();
        QCOMPARE(list.model.waitingCount(), 1);
        QVERIFY(!list.model.isQueued(bob));
        QVERIFY(drain(list.model));
        QCOMPARE(rowNicks(list.model), (QStringList { "ann", "cid" }));
    }

    // A row costs its painted data: the list hears of its contact's changes
    // through the registry (no connection of the row's own), owns the row
    // without making it a Qt child, and binds it to the hover host only
    // once the pointer has entered it.
    void aRowCostsItsPaintedData()
    {
        List list;
        NyDynamicInterface host(nullptr);
        list.model.dynamicInterface = &host;
        NyContactUser* ann = listedContact(&list.account, QStringLiteral("ann"), Online);
        list.model.AddContact(ann, true);
        NyContactItem* row = list.model.findItem(ann);
        QVERIFY(row);
        // Nothing of the contact reaches the row directly.
        QVERIFY(!QObject::disconnect(ann, nullptr, row, nullptr));
        QVERIFY(!row->parent());
        QVERIFY(host.eventsOf(row).isEmpty());
        // It still follows its contact.
        ann->setNick(QStringLiteral("anna"));
        QVERIFY(row->isFlashing());
    }

    // A refill changes only what differs: rows that stay are the same rows,
    // quiet, and in order again; rows that go are taken out; new contacts
    // join the queue. Nothing is emptied and built again.
    void refillChangesOnlyWhatDiffers()
    {
        List list;
        NyContactUser* ann = listedContact(&list.account, QStringLiteral("ann"), Online);
        NyContactUser* bob = listedContact(&list.account, QStringLiteral("bob"), Online);
        NyContactUser* cid = listedContact(&list.account, QStringLiteral("cid"), Online);
        NyContactUser* dee = listedContact(&list.account, QStringLiteral("dee"), Online);
        for (NyContactUser* contact : { ann, bob, cid })
            list.model.AddContact(contact, false);
        QVERIFY(drain(list.model));
        QPointer<NyContactItem> bobRow = list.model.findItem(bob);
        QPointer<NyContactItem> cidRow = list.model.findItem(cid);
        QVERIFY(bobRow->isFlashing());
        // Only the registry re-sorts on a nick: the row stays where it was.
        bob->setNick(QStringLiteral("zed"));
        QCOMPARE(rowNicks(list.model), (QStringList { "ann", "zed", "cid" }));

        QSignalSpy removed(&list.model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(&list.model, &QAbstractItemModel::rowsMoved);
        QSignalSpy reset(&list.model, &QAbstractItemModel::modelReset);
        list.model.Refill({ bob, cid, dee });
        QCOMPARE(removed.count(), 1);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(reset.count(), 0);
        QCOMPARE(list.model.findItem(bob), bobRow.data());
        QCOMPARE(list.model.findItem(cid), cidRow.data());
        QVERIFY(!bobRow->isFlashing());
        QVERIFY(list.model.isQueued(dee) || list.model.findItem(dee));
        QVERIFY(drain(list.model));
        QCOMPARE(rowNicks(list.model), (QStringList { "cid", "dee", "zed" }));
        QVERIFY(!list.model.findItem(dee)->isFlashing());
        for (int i = 0; i < list.model.count(); ++i)
            QCOMPARE(list.model.itemAt(i), list.model.contactItems().at(i));

        list.model.Refill({});
        QCOMPARE(list.model.count(), 0);
        QCOMPARE(list.model.totalHeight, 0);
    }

    // A contact placed before its nick is set (as an account lists a new
    // contact), and nicks changing while rows are shown: the rows are in
    // order again at the next turn, and the rows placed after them find
    // their places.
    void nickChangesKeepTheOrder()
    {
        List list;
        // The first contact of an idle queue is placed at once, nick empty.
        auto* first = new NyContactUser(&list.account, CONTACT_ACCOUNT);
        list.model.AddContact(first, true);
        QVERIFY(list.model.findItem(first));
        first->setNick(QStringLiteral("mia"));
        QVector<NyContactUser*> contacts { first };
        for (const char* nick : { "Zed", "abe", "Kim", "bob", "Nia", "cid", "Lou", "dee", "Oto", "eve", "pia" }) {
            auto* contact = new NyContactUser(&list.account, CONTACT_ACCOUNT);
            list.model.AddContact(contact, true);
            contact->setNick(QLatin1String(nick));
            contacts.append(contact);
        }
        QVERIFY(drain(list.model));
        const QStringList sorted { "abe", "bob", "cid", "dee", "eve", "Kim", "Lou", "mia", "Nia", "Oto", "pia", "Zed" };
        QTRY_COMPARE(rowNicks(list.model), sorted);
        // Shown rows whose nicks change go to their places.
        contacts.at(1)->setNick(QStringLiteral("Ada"));
        contacts.at(2)->setNick(QStringLiteral("yan"));
        QTRY_COMPARE(rowNicks(list.model),
                     (QStringList { "Ada", "bob", "cid", "dee", "eve", "Kim", "Lou", "mia", "Nia", "Oto", "pia", "yan" }));
        for (int i = 0; i < list.model.count(); ++i)
            QCOMPARE(list.model.itemAt(i), list.model.contactItems().at(i));
    }

    // Many rows out of place after their nicks changed are put in order in
    // one layout change; the rows stay, and an index held on a row follows it.
    void refillSortsManyRowsInOnePass()
    {
        List list;
        QVector<NyContactUser*> contacts;
        for (int i = 0; i < 300; ++i)
            contacts.append(listedContact(&list.account, QStringLiteral("c%1").arg(i, 3, 10, QLatin1Char('0')), Online));
        for (NyContactUser* contact : contacts)
            list.model.AddContact(contact, true);
        QVERIFY(drain(list.model));
        // Nicks in the reverse order of the rows.
        for (int i = 0; i < contacts.size(); ++i)
            contacts.at(i)->setNick(QStringLiteral("n%1").arg(299 - i, 3, 10, QLatin1Char('0')));
        QPointer<NyContactItem> firstRow = list.model.findItem(contacts.first());
        const QPersistentModelIndex held = list.model.index(0, 0);

        QSignalSpy moved(&list.model, &QAbstractItemModel::rowsMoved);
        QSignalSpy layouts(&list.model, &QAbstractItemModel::layoutChanged);
        QSignalSpy removed(&list.model, &QAbstractItemModel::rowsRemoved);
        list.model.Refill(contacts);
        QCOMPARE(moved.count(), 0);
        QCOMPARE(layouts.count(), 1);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(list.model.findItem(contacts.first()), firstRow.data());
        QCOMPARE(held.row(), 299);
        const QStringList nicks = rowNicks(list.model);
        QCOMPARE(nicks.size(), 300);
        QCOMPARE(nicks.first(), QStringLiteral("n000"));
        QCOMPARE(nicks.last(), QStringLiteral("n299"));
        QVERIFY(std::is_sorted(nicks.cbegin(), nicks.cend()));
        for (int i = 0; i < list.model.count(); ++i)
            QCOMPARE(list.model.itemAt(i), list.model.contactItems().at(i));
    }

    // A status change takes the row away and places a new one, flashing,
    // whatever the first placement's quiet flag.
    void statusChangeReplacesTheRow()
    {
        List list;
        NyContactUser* ann = listedContact(&list.account, QStringLiteral("ann"), Online);
        NyContactUser* bob = listedContact(&list.account, QStringLiteral("bob"), Online);
        list.model.AddContact(ann, true);
        list.model.AddContact(bob, true);
        QVERIFY(drain(list.model));
        QPointer<NyContactItem> before = list.model.findItem(ann);
        QVERIFY(!before->isFlashing());

        ann->setStatus(Offline);
        QCOMPARE(rowNicks(list.model), (QStringList { "bob", "ann" }));
        NyContactItem* after = list.model.findItem(ann);
        QVERIFY(after != before.data());
        QVERIFY(after->isFlashing());
        NyTest::flushDeletes();
        QVERIFY(!before);

        // The in-list flag re-sorts as well.
        bob->setInList(false);
        QVERIFY(drain(list.model));
        QVERIFY(list.model.findItem(bob)->isFlashing());
        QCOMPARE(list.model.contactItems().size(), 2);
    }

    // The page that shows online and offline contacts in two lists moves a
    // contact when the registry re-sorts it: one row remains, flashing, in
    // the offline list.
    void statusChangeBetweenTwoViews()
    {
        NyMasterUser identity(nullptr);
        RecordingAccount account(&identity);
        NyContactView_widget online;
        NyContactView_widget offline;
        NyContactUser* ann = listedContact(&account, QStringLiteral("ann"), Online);
        NyContactUser* bob = listedContact(&account, QStringLiteral("bob"), Online);
        QObject page;
        connect(NyContactController::instance(), &NyContactController::contactUpdated, &page,
                [&](NyContactUser& contact, uint) {
                    const bool isOffline = contact.getStatus() == Offline;
                    (isOffline ? online : offline).model.DeleteContact(&contact);
                    (isOffline ? offline : online).model.AddContact(&contact, false);
                });
        online.model.AddContact(ann, true);
        online.model.AddContact(bob, true);
        QVERIFY(drain(online.model));

        ann->setStatus(Offline);
        QVERIFY(drain(online.model));
        QVERIFY(drain(offline.model));
        QCOMPARE(rowNicks(online.model), QStringList { "bob" });
        QCOMPARE(rowNicks(offline.model), QStringList { "ann" });
        int flashing = 0;
        for (NyContactView_widget* view : { &online, &offline })
            for (NyContactItem* row : view->contactItems())
                flashing += row->isFlashing() ? 1 : 0;
        QCOMPARE(flashing, 1);
        QVERIFY(offline.model.findItem(ann)->isFlashing());
        online.model.Clear();
        offline.model.Clear();
    }

    // After Clear nothing queued before comes in, and a former contact's
    // status change brings no row back.
    void clearForgetsRowsAndQueue()
    {
        List list;
        QVector<NyContactUser*> contacts;
        for (const char* nick : { "ann", "bob", "cid" })
            contacts.append(listedContact(&list.account, QString::fromLatin1(nick), Online));
        list.model.AddContact(contacts.at(0), false);
        QVERIFY(drain(list.model));
        list.model.AddContact(contacts.at(1), false);
        list.model.AddContact(contacts.at(2), false);
        QCOMPARE(list.model.waitingCount(), 1);

        list.model.Clear();
        QCOMPARE(list.model.contactItems().size(), 0);
        QCOMPARE(list.model.count(), 0);
        QVERIFY(!list.model.isQueueRunning());
        contacts.at(0)->setStatus(Away);
        contacts.at(1)->setStatus(Away);
        QTest::qWait(3 * NyContactModel::tickMs);
        QCOMPARE(list.model.contactItems().size(), 0);

        list.model.AddContact(contacts.at(2), false);
        QCOMPARE(rowNicks(list.model), QStringList { "cid" });
    }

    // A few waiting: one row per step. Many waiting: a step places rows for
    // its time budget and measures the list once, at the end.
    void paceOfTheQueue()
    {
        List list;
        QVector<NyContactUser*> contacts;
        for (int i = 0; i < 200; ++i)
            contacts.append(listedContact(&list.account, QStringLiteral("c%1").arg(i, 3, 10, QLatin1Char('0')), Offline));
        list.model.AddContact(contacts.at(0), true);
        for (int i = 1; i < 6; ++i)
            list.model.AddContact(contacts.at(i), true);
        list.model.onContactAdd();
        QCOMPARE(list.model.contactItems().size(), 2);

        for (int i = 6; i < contacts.size(); ++i)
            list.model.AddContact(contacts.at(i), true);
        QSignalSpy layouts(&list.model, &QAbstractItemModel::layoutChanged);
        const int before = int(list.model.contactItems().size());
        list.model.onContactAdd();
        const int placed = int(list.model.contactItems().size()) - before;
        QVERIFY2(placed >= 2, qPrintable(QString::number(placed)));
        QCOMPARE(layouts.count(), 1);
        QCOMPARE(list.model.totalHeight, int(list.model.contactItems().size()) * 36);
        QVERIFY(drain(list.model));
        QCOMPARE(list.model.contactItems().size(), 200);
        QCOMPARE(rowNicks(list.model).first(), QStringLiteral("c000"));
        QCOMPARE(rowNicks(list.model).last(), QStringLiteral("c199"));
    }

    void layoutsAndPictureSizes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("height");
        QTest::newRow("large, small picture") << 2 << 16 << 42;
        QTest::newRow("large, big picture") << 2 << 48 << 52;
        QTest::newRow("small") << 0 << 16 << 20;
        QTest::newRow("medium") << 1 << 32 << 36;
    }

    // Every row takes the layout and the picture size; the list's height follows.
    void layoutsAndPictureSizes()
    {
        QFETCH(int, mode);
        QFETCH(int, side);
        QFETCH(int, height);
        List list;
        for (const char* nick : { "ann", "bob", "cid" })
            list.model.AddContact(listedContact(&list.account, QString::fromLatin1(nick), Online), true);
        QVERIFY(drain(list.model));
        list.model.setItemMode(mode);
        list.model.setPictureSize(QSize(side, side));
        for (NyContactItem* row : list.model.contactItems()) {
            QCOMPARE(row->displayMode(), mode);
            QCOMPARE(row->height(), height);
        }
        QCOMPARE(list.model.totalHeight, 3 * height);
        QCOMPARE(list.view.sizeHint().height(), 3 * height);
    }

    // Rows without an override follow the identity's picture size at the
    // next measure of the list.
    void identityPictureSizeReachesTheRows()
    {
        List list;
        list.model.AddContact(listedContact(&list.account, QStringLiteral("ann"), Online), true);
        list.identity.setPhotoSize(48, 48);
        list.model.refreshView();
        QCOMPARE(list.model.contactItems().first()->height(), 52);
        QCOMPARE(list.model.contactItems().first()->displayMode(), 2);
    }

    // A contact that goes takes its row with it.
    void deletedContactLeavesTheList()
    {
        List list;
        NyContactUser* ann = listedContact(&list.account, QStringLiteral("ann"), Online);
        list.model.AddContact(ann, true);
        list.model.AddContact(listedContact(&list.account, QStringLiteral("bob"), Online), true);
        QVERIFY(drain(list.model));
        list.account.DeleteContactUser(*ann);
        NyTest::flushDeletes();
        QCOMPARE(rowNicks(list.model), QStringList { "bob" });
    }

    // Between beginRemovals and endRemovals (a whole account leaving), rows
    // leave in any order and are gone for their callers at once; the list
    // takes them out at the end, neighbours together, and keeps the others
    // in order. A contact deleted meanwhile takes its row with it first.
    void manyRemovalsLeaveTogether()
    {
        List list;
        QVector<NyContactUser*> contacts;
        for (const char* nick : { "a", "b", "c", "d", "e", "f", "g", "h" }) {
            contacts.append(listedContact(&list.account, QString::fromLatin1(nick), Online));
            list.model.AddContact(contacts.last(), true);
        }
        QVERIFY(drain(list.model));
        QSignalSpy removed(&list.model, &QAbstractItemModel::rowsRemoved);

        list.model.beginRemovals();
        list.model.beginRemovals();
        for (int i : { 5, 1, 2, 7, 0 })
            list.model.DeleteContact(contacts[i]);
        QVERIFY(!list.model.findItem(contacts[5]));
        QVERIFY(list.model.findItem(contacts[3]));
        QCOMPARE(removed.count(), 0);
        list.model.endRemovals();
        QCOMPARE(removed.count(), 0);
        list.model.endRemovals();

        QCOMPARE(rowNicks(list.model), (QStringList { "d", "e", "g" }));
        QCOMPARE(list.model.rowCount(), 3);
        for (int i = 0; i < list.model.count(); ++i)
            QCOMPARE(list.model.itemAt(i), list.model.contactItems().at(i));
        // a-c, f and h: three removals, from the last.
        QCOMPARE(removed.count(), 3);
        QCOMPARE(removed.at(0).at(1).toInt(), 7);
        QCOMPARE(removed.at(2).at(1).toInt(), 0);
        QCOMPARE(removed.at(2).at(2).toInt(), 2);

        list.model.beginRemovals();
        list.model.DeleteContact(contacts[4]);
        delete contacts[4];
        QCOMPARE(rowNicks(list.model), (QStringList { "d", "g" }));
        list.model.endRemovals();
        QCOMPARE(rowNicks(list.model), (QStringList { "d", "g" }));
        // A placement after the removals lands among the rows that stay.
        NyContactUser* late = listedContact(&list.account, QStringLiteral("e2"), Online);
        list.model.AddContact(late, true);
        QVERIFY(drain(list.model));
        QCOMPARE(rowNicks(list.model), (QStringList { "d", "e2", "g" }));
    }

    // The hover host reaches every new row; a row is bound to it once the
    // pointer has entered the row.
    void hoverHostReachesNewRows()
    {
        List list;
        NyDynamicInterface host(nullptr);
        list.model.dynamicInterface = &host;
        NyContactUser* ann = listedContact(&list.account, QStringLiteral("ann"), Online);
        list.model.AddContact(ann, true);
        QCOMPARE(list.model.findItem(ann)->getDynamicInterface(), &host);
        list.model.findItem(ann)->onEnter();
        QCOMPARE(host.eventsOf(list.model.findItem(ann)).size(), 1);
        list.model.Clear();
        NyTest::flushDeletes();
    }
};

NY_TEST_MAIN(tst_NyContactModel)
#include "tst_NyContactModel.moc"
