/*
 * Exercises the event manager's toast windows and record list on the real primary screen, whose
 * width W and height H are read once in initTestCase. AddEvent builds a toast and, when asked,
 * keeps a record. The tests check the toast's size, flags, timer and resting place. A resting
 * toast is expected at x = W - 205, 5 pixels short of the right edge for a 200-wide toast. The
 * lowest toast rests at y = H - 135, with each higher one 105 pixels above it; the third sits at H
 * - 345. Further tests cover the five-toast limit with its waiting queue, the record limit with
 * its dropped count, confirm lookup and Clear; cleanup kills the singleton and flushes deferred
 * deletions.
 */
#include "NyTestSupport.h"

#include "app/NyGlobalController.h"
#include "core/NyHtmlSanitizer.h"
#include "look/NyMoveItem.h"
#include "look/NyMoveManager.h"
#include "look/NyStyle.h"
#include "shell/NyConfirmEvent.h"
#include "shell/NyEvent.h"
#include "shell/NyEventManager.h"
#include "shell/NyEventWidget.h"
#include "widgets/controls/NyButtonWidget.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <algorithm>

// Toasts stack upward from the bottom of the screen, slide in from its right
// edge, and close at once while those above slide down into the gap.
class tst_NyEventManager : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    // Counts confirm answers. It is a slot because confirms name it in string form, and
    // clearEmptiesBothListsInPlace expects it never to run.
    void onConfirm(NyConfirmEvent&) { ++confirms; }

private:
    int confirms = 0;
    int W = 0;
    int H = 0;

    // Looked up on each call because cleanup kills the singleton.
    NyEventManager* manager() { return NyEventManager::instance(); }

    // Three toasts raised one after the other, resting once their slides end.
    QVector<QPointer<NyEventWidget>> raiseThree()
    {
        QVector<QPointer<NyEventWidget>> toasts;
        for (const char* title : { "first", "second", "third" })
            toasts.append(manager()->AddEvent(NyHtmlSanitizer::escape(QStringLiteral("hello")), QString(), nullptr,
                                              QLatin1String(title), false, false));
        // The immediately called lambda is needed because QTRY_COMPARE returns from its enclosing
        // function on failure, and raiseThree returns a value.
        for (const QPointer<NyEventWidget>& toast : toasts)
            [&] { QTRY_COMPARE(toast->x(), W - 205); }();
        return toasts;
    }

private Q_SLOTS:
    void initTestCase()
    {
        NyStyle::instance()->init();
        // Full screen geometry is used, not the available area, matching the offsets the tests
        // expect.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        W = screen.width();
        H = screen.height();
    }

    void cleanup()
    {
        NyEventManager::kill();
        NyTest::flushDeletes();
    }

    void toastIsBuiltAndSlidesInBesideTheRightEdge()
    {
        QPointer<NyEventWidget> toast =
            manager()->AddEvent(NyHtmlSanitizer::escape(QStringLiteral("I'm Connected...")), QString(), nullptr,
                                QStringLiteral("bob@localhost"), false, false);
        QVERIFY(toast);
        QCOMPARE(toast->size(), QSize(200, 100));
        // A tool-tip window, without the frame and taskbar entry of a normal window.
        QVERIFY(toast->windowFlags().testFlag(Qt::ToolTip));
        QVERIFY(toast->isVisible());
        QVERIFY(toast->maximizeButton->isHidden());
        QVERIFY(toast->minimizeButton->isHidden());
        QCOMPARE(toast->getTitle(), QStringLiteral("bob@localhost"));
        // The toast closes itself through a 5-second timer started when it is raised.
        QVERIFY(toast->timer.isActive());
        QCOMPARE(toast->timer.interval(), 5000);
        // It starts beyond the right edge and comes to rest 5 pixels short of it.
        QVERIFY(toast->x() > W - 205);
        QCOMPARE(toast->y(), H - 135);
        QTRY_COMPARE(toast->x(), W - 205);
        QCOMPARE(toast->y(), H - 135);
        // Saves a picture of the toast to the output folder; it has no effect on the result.
        toast->grab().save(NyTest::outputFolder() + QStringLiteral("/NyEventWidget.png"));
    }

    void threeToastsStackAndTheLowestClosing()
    {
        const auto toasts = raiseThree();
        QCOMPARE(toasts[0]->y(), H - 135);
        QCOMPARE(toasts[1]->y(), H - 240);
        QCOMPARE(toasts[2]->y(), H - 345);

        // Finishing the lowest toast hides it at once and removes it from eventWidgets; the two
        // above slide down one slot each.
        toasts[0]->Finish();
        QVERIFY(!toasts[0]->isVisible());
        QCOMPARE(manager()->eventWidgets.size(), 2);
        QTRY_COMPARE(toasts[1]->y(), H - 135);
        QTRY_COMPARE(toasts[2]->y(), H - 240);
        NyTest::flushDeletes();
        QVERIFY(toasts[0].isNull());

        QPointer<NyEventWidget> next =
            manager()->AddEvent(NyHtmlSanitizer::escape(QStringLiteral("again")), QString(), nullptr,
                                QStringLiteral("fourth"), false, false);
        // With two toasts left, a new one takes the third slot, H - 345.
        QCOMPARE(next->y(), H - 345);
    }

    void clickingTheMiddleOneMovesOnlyTheTopOne()
    {
        const auto toasts = raiseThree();
        QStringList clicks;
        connect(toasts[1].data(), &NyEventWidget::eventClick, this,
                [&](NyEventWidget& toast) { clicks.append(toast.getTitle()); });
        // (100, 80) lies inside the 200 by 100 toast; the click reports the toast and closes it.
        QTest::mouseClick(toasts[1].data(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 80));
        QCOMPARE(clicks, QStringList{ QStringLiteral("second") });
        QVERIFY(!toasts[1]->isVisible());
        QCOMPARE(manager()->eventWidgets, (QVector<NyEventWidget*>{ toasts[0].data(), toasts[2].data() }));
        QTRY_COMPARE(toasts[2]->y(), H - 240);
        // Only the toast above the closed one moves; the lowest stays where it was.
        QCOMPARE(toasts[0]->y(), H - 135);
    }

    void closeButtonClosesWithoutAClick()
    {
        QPointer<NyEventWidget> toast =
            manager()->AddEvent(NyHtmlSanitizer::escape(QStringLiteral("text")), QString(), nullptr,
                                QStringLiteral("t"), false, false);
        int clicks = 0;
        int closes = 0;
        connect(toast.data(), &NyEventWidget::eventClick, this, [&] { ++clicks; });
        connect(toast.data(), &NyEventWidget::timeout, this, [&] { ++closes; });
        // The close button closes through timeout and is not reported as a click.
        QTest::mouseClick(toast->closeButton, Qt::LeftButton);
        QCOMPARE(clicks, 0);
        QCOMPARE(closes, 1);
        QVERIFY(!toast->isVisible());
        QVERIFY(manager()->eventWidgets.isEmpty());
    }

    void toastClosedWhileSlidingInStopsAtOnce()
    {
        QPointer<NyEventWidget> toast =
            manager()->AddEvent(NyHtmlSanitizer::escape(QStringLiteral("text")), QString(), nullptr,
                                QStringLiteral("t"), false, false);
        // Finished before its slide-in ends; no move item may still refer to it afterwards.
        toast->Finish();
        QVERIFY(manager()->eventWidgets.isEmpty());
        for (NyMoveItem* move : NyMoveManager::instance()->getMoves())
            QVERIFY(move->getWidget() != toast.data());
        NyTest::flushDeletes();
        QVERIFY(toast.isNull());
    }

    void findEventComparesTheTitleExactly()
    {
        NyEventWidget* toast =
            manager()->AddEvent(NyHtmlSanitizer::escape(QStringLiteral("text")), QString(), nullptr,
                                QStringLiteral("Bob@localhost"), false, false);
        // The title is matched exactly and case-sensitively; a different case or a prefix finds
        // nothing.
        QCOMPARE(manager()->FindEvent(QStringLiteral("Bob@localhost")), toast);
        QVERIFY(!manager()->FindEvent(QStringLiteral("bob@localhost")));
        QVERIFY(!manager()->FindEvent(QStringLiteral("Bob")));
        toast->Finish();
        // A finished toast is no longer found.
        QVERIFY(!manager()->FindEvent(QStringLiteral("Bob@localhost")));
    }

    void keepAndClearTitle_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::addColumn<bool>("clearTitle");
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("recordTitle");
        QTest::newRow("not kept") << false << false << 0 << QString();
        QTest::newRow("kept") << true << false << 1 << QStringLiteral("Welcome");
        QTest::newRow("kept, title cleared") << true << true << 1 << QString();
    }

    void keepAndClearTitle()
    {
        QFETCH(bool, keep);
        QFETCH(bool, clearTitle);
        QFETCH(int, records);
        QFETCH(QString, recordTitle);
        int created = 0;
        // Counts eventCreated, which fires only when a record is kept.
        connect(manager(), &NyEventManager::eventCreated, this, [&] { ++created; });
        NyEventWidget* toast = manager()->AddEvent(NyHtmlSanitizer::escape(QStringLiteral("Welcome to Nyvora")),
                                                   QStringLiteral("pic.png"), nullptr, QStringLiteral("Welcome"),
                                                   clearTitle, keep);
        // The toast shows the title even when the record's copy is cleared.
        QCOMPARE(toast->getTitle(), QStringLiteral("Welcome"));
        QCOMPARE(created, records);
        QCOMPARE(manager()->events.size(), records);
        if (records) {
            NyEvent* record = manager()->events.first();
            QCOMPARE(record->title, recordTitle);
            QCOMPARE(record->description.html(), QStringLiteral("Welcome to Nyvora"));
            QCOMPARE(record->iconPath, QStringLiteral("pic.png"));
        }
    }

    void recordOutlivesItsToastAndRemovingItClosesOnlyItsOwn()
    {
        // A and B keep records; C is a toast only.
        manager()->AddEvent(NyHtmlSanitizer::escape(QStringLiteral("a")), QString(), nullptr, QStringLiteral("A"),
                            false, true);
        QPointer<NyEventWidget> other =
            manager()->AddEvent(NyHtmlSanitizer::escape(QStringLiteral("b")), QString(), nullptr, QStringLiteral("B"),
                                false, true);
        QPointer<NyEventWidget> plain =
            manager()->AddEvent(NyHtmlSanitizer::escape(QStringLiteral("c")), QString(), nullptr, QStringLiteral("C"),
                                false, false);
        QPointer<NyEvent> first = manager()->events.at(0);
        QPointer<NyEvent> second = manager()->events.at(1);

        // The first toast has gone; its record stays.
        manager()->eventWidgets.first()->Finish();
        QCOMPARE(manager()->events.size(), 2);

        // Removing A's record leaves B's record and the two toasts that were still open.
        manager()->RemoveEvent(first);
        QCOMPARE(manager()->events, QVector<NyEvent*>{ second.data() });
        QCOMPARE(manager()->eventWidgets, (QVector<NyEventWidget*>{ other.data(), plain.data() }));

        // Removing B's record also closes B's toast, while C's toast, which has no record, stays.
        manager()->RemoveEvent(second);
        QVERIFY(manager()->events.isEmpty());
        QCOMPARE(manager()->eventWidgets, QVector<NyEventWidget*>{ plain.data() });
        // A record that is not the manager's is ignored.
        manager()->RemoveEvent(second);
        // Removed records and their toasts are deleted later; the toast without a record is still
        // alive.
        NyTest::flushDeletes();
        QVERIFY(first.isNull());
        QVERIFY(second.isNull());
        QVERIFY(other.isNull());
        QVERIFY(plain);
    }

    // A flood of toasts: five are on the screen; the others wait, as their
    // texts only (no window is made for them yet), and come one by one as
    // earlier ones close, with their clicks connected then.
    void atMostFiveToastsShowTheOthersWait()
    {
        QVector<QPointer<NyEventWidget>> toasts;
        QStringList clicked;
        // Eight toasts, each given a receiver and a click callback that records the clicked
        // toast's title.
        for (int i = 0; i < 8; ++i)
            toasts.append(manager()->AddEvent(NyHtmlSanitizer::escape(QStringLiteral("hello")), QString(), nullptr,
                                              QStringLiteral("t%1").arg(i), false, false,
                                              {this, [&](NyEventWidget& toast) { clicked.append(toast.getTitle()); }}));
        QCOMPARE(manager()->eventWidgets.size(), NyEventManager::maxShownToasts);
        QCOMPARE(manager()->waitingToasts(), 3);
        // Waiting toasts have no window yet, so AddEvent returns null for t5 to t7.
        for (int i = 5; i < 8; ++i)
            QVERIFY(toasts[i].isNull());
        const QWidgetList windows = QApplication::topLevelWidgets();
        // Exactly five toast windows exist among all top-level widgets.
        QCOMPARE(std::count_if(windows.cbegin(), windows.cend(),
                               [](QWidget* window) { return qobject_cast<NyEventWidget*>(window) != nullptr; }),
                 NyEventManager::maxShownToasts);
        // A waiting toast counts, so that the same one is not raised twice.
        QVERIFY(!manager()->FindEvent(QStringLiteral("t7")));
        QVERIFY(manager()->HasEvent(QStringLiteral("t7")));

        // Each close pulls in one waiting toast: two close, two arrive, one still waits.
        toasts[0]->Finish();
        toasts[1]->Finish();
        QCOMPARE(manager()->eventWidgets.size(), NyEventManager::maxShownToasts);
        QCOMPARE(manager()->waitingToasts(), 1);
        // Pulled-in toasts are appended, so t5 and t6 sit at indices 3 and 4.
        NyEventWidget* fifth = manager()->eventWidgets.at(3);
        NyEventWidget* sixth = manager()->eventWidgets.at(4);
        QCOMPARE(fifth->getTitle(), QStringLiteral("t5"));
        QVERIFY(fifth->isVisible());
        QVERIFY(fifth->timer.isActive());
        // The stack comes down and the new ones take the top places.
        QTRY_COMPARE(toasts[2]->y(), H - 135);
        // t6 is in the fifth slot: H - 135 - 4 * 105, that is H - 555.
        QTRY_COMPARE(sixth->y(), H - 135 - 4 * 105);
        QTRY_COMPARE(sixth->x(), W - 205);
        QTest::mouseClick(sixth, Qt::LeftButton, Qt::NoModifier, QPoint(100, 80));
        // The click callback given at creation was connected when t6 was shown, so it runs now.
        QCOMPARE(clicked, QStringList{ QStringLiteral("t6") });
        // Closing t6 pulls the last waiting toast, t7, in at the end.
        QCOMPARE(manager()->eventWidgets.last()->getTitle(), QStringLiteral("t7"));
        QCOMPARE(manager()->waitingToasts(), 0);
    }

    // The whole stack moves with one step per tick of the global tick: a
    // closing toast starts no animation of its own for those above it.
    void theStackMovesOnTheGlobalTick()
    {
        QVector<QPointer<NyEventWidget>> toasts;
        for (int i = 0; i < 5; ++i)
            toasts.append(manager()->AddEvent(NyHtmlSanitizer::escape(QStringLiteral("hello")), QString(), nullptr,
                                              QStringLiteral("s%1").arg(i), false, false));
        for (const QPointer<NyEventWidget>& toast : toasts)
            [&] { QTRY_COMPARE(toast->x(), W - 205); }();
        // Closing the lowest of five must not create a move item for the four above it.
        toasts[0]->Finish();
        QVERIFY(NyMoveManager::instance()->getMoves().isEmpty());
        const int before = toasts[4]->y();
        // Advancing the global tick by 10 moves the stack down, so y grows.
        NyGlobalController::instance()->tick.advance(10);
        QVERIFY(toasts[4]->y() > before);
        // The top toast ends in the fourth slot: H - 135 - 3 * 105, that is H - 450.
        QTRY_COMPARE(toasts[4]->y(), H - 135 - 3 * 105);
        QVERIFY(NyMoveManager::instance()->getMoves().isEmpty());
    }

    // The newest records stay; the dropped ones leave with their waiting
    // toasts, are announced and counted until the next clearing.
    void theNewestRecordsStay()
    {
        int deleted = 0;
        int announced = 0;
        connect(manager(), &NyEventManager::eventDeleted, this, [&] { ++deleted; });
        connect(manager(), &NyEventManager::eventsDropped, this, [&](int count) { announced = count; });
        // Seven more than the limit: records "0" to "6" are dropped and "7" becomes the oldest
        // kept.
        const int total = NyEventManager::maxRecords + 7;
        for (int i = 0; i < total; ++i)
            manager()->AddEvent(NyHtmlSanitizer::escape(QString::number(i)), QString(), nullptr, QStringLiteral("r"),
                                false, true);
        QCOMPARE(manager()->events.size(), NyEventManager::maxRecords);
        QCOMPARE(manager()->events.first()->description.html(), QStringLiteral("7"));
        QCOMPARE(manager()->events.last()->description.html(), QString::number(total - 1));
        QCOMPARE(manager()->droppedEvents(), 7);
        QCOMPARE(deleted, 7);
        // eventsDropped carries the running count, 7 after the flood.
        QCOMPARE(announced, 7);
        // The dropped records' waiting toasts went with them; those on the
        // screen end their lives as they would.
        QCOMPARE(manager()->eventWidgets.size(), NyEventManager::maxShownToasts);
        // Dropped records 0 to 4 still have their toasts on screen, while 5 and 6 lost their
        // waiting toasts. That leaves total - 5 - 2 waiting toasts, one per kept record:
        // maxRecords.
        QCOMPARE(manager()->waitingToasts(), NyEventManager::maxRecords);

        manager()->Clear();
        QCOMPARE(manager()->droppedEvents(), 0);
        // Clear resets the count and announces 0.
        QCOMPARE(announced, 0);
    }

    // A question still waiting for its answer is found by its text and
    // identity, so that the same request is not asked twice.
    void aWaitingQuestionIsFound()
    {
        QVERIFY(!manager()->FindConfirm(NyHtmlSanitizer::escape(QStringLiteral("bob wants to be your friend")),
                                        nullptr));
        manager()->AddConfirm(this, NyHtmlSanitizer::escape(QStringLiteral("bob wants to be your friend")),
                              QStringLiteral("1onConfirm(NyConfirmEvent &)"), QString(), QString(), nullptr,
                              QStringLiteral("New contact: "), false);
        // A plain record with a different text, checked below so that only confirm records match.
        manager()->AddEvent(NyHtmlSanitizer::escape(QStringLiteral("carl wants to be your friend")), QString(),
                            nullptr, QString(), false, true);
        NyConfirmEvent* question =
            manager()->FindConfirm(NyHtmlSanitizer::escape(QStringLiteral("bob wants to be your friend")), nullptr);
        QVERIFY(question);
        // The question is the first record, as it was added before the plain one.
        QCOMPARE(question, manager()->events.first());
        // A plain record with such a text is no question.
        QVERIFY(!manager()->FindConfirm(NyHtmlSanitizer::escape(QStringLiteral("carl wants to be your friend")),
                                        nullptr));
        // Once removed, the question is no longer found, so the same request could be asked again.
        manager()->RemoveEvent(question);
        QVERIFY(!manager()->FindConfirm(NyHtmlSanitizer::escape(QStringLiteral("bob wants to be your friend")),
                                        nullptr));
    }

    void clearEmptiesBothListsInPlace()
    {
        const auto toasts = raiseThree();
        manager()->AddEvent(NyHtmlSanitizer::escape(QStringLiteral("one")), QString(), nullptr, QString(), false,
                            true);
        manager()->AddConfirm(this, NyHtmlSanitizer::escape(QStringLiteral("two")),
                              QStringLiteral("1onConfirm(NyConfirmEvent &)"), QString(), QString(), nullptr,
                              QString(), false);
        // Copied before Clear, which empties the manager's list in place.
        const QVector<NyEvent*> records = manager()->events;
        QVector<NyEvent*> deleted;
        connect(manager(), &NyEventManager::eventDeleted, this, [&](NyEvent& record) { deleted.append(&record); });
        const int topY = toasts[2]->y();

        manager()->Clear();
        // eventDeleted fired once per record, in list order.
        QCOMPARE(deleted, records);
        QVERIFY(manager()->eventWidgets.isEmpty());
        QVERIFY(manager()->events.isEmpty());
        // Clear closes every toast without sliding the stack, so the top toast has not moved.
        QCOMPARE(toasts[2]->y(), topY);
        NyTest::flushDeletes();
        for (const QPointer<NyEventWidget>& toast : toasts)
            QVERIFY(toast.isNull());
        // Clearing a confirm record never answers it.
        QCOMPARE(confirms, 0);
    }
};

NY_TEST_MAIN(tst_NyEventManager)
#include "tst_NyEventManager.moc"
