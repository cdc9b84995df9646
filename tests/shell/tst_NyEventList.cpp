/*
 * Exercises the page that lists the event manager's records as rows. A Host widget stands in for
 * the page's container: it takes the page's add, insert and remove requests into a vertical
 * layout, so tests can read the rows in display order. Each test adds records through the
 * NyEventManager singleton, builds the page with CreatePage, and compares page.items, the host's
 * rows and the manager's lists. Receiver collects the confirm and cancel callbacks of confirm
 * records, tagged yes or no with the record's description. cleanup kills the manager and flushes
 * deferred deletions, so every test starts with no records.
 */
#include "NyBidiTestSupport.h"
#include "NyTestSupport.h"

#include "core/NyHtmlSanitizer.h"
#include "look/NyMessageDocument.h"
#include "look/NyStyle.h"
#include "shell/NyConfirmEvent.h"
#include "shell/NyConfirmWidget.h"
#include "shell/NyEvent.h"
#include "shell/NyEventItemWidget.h"
#include "shell/NyEventList.h"
#include "shell/NyEventManager.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/text/NyInfoWidget.h"
#include "widgets/text/NyParagraphWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QPointer>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QTest>

namespace {

// A page host that keeps the rows in a column, in the page's order.
class Host : public QWidget
{
    Q_OBJECT
public:
    Host()
    {
        // The layout is owned by the host; the fixed size gives rows a width to lay out in.
        column = new QVBoxLayout(this);
        resize(300, 600);
    }

    // Layout items without a widget, such as spacers, are skipped, so only row widgets and the
    // dropped line are returned.
    QVector<QWidget*> rows() const
    {
        QVector<QWidget*> result;
        for (int i = 0; i < column->count(); ++i)
            if (QWidget* widget = column->itemAt(i)->widget())
                result.append(widget);
        return result;
    }

    QVBoxLayout* column;

public Q_SLOTS:
    void onAddWidget(QWidget& widget, int stretch, Qt::Alignment alignment)
    {
        // Reparenting makes the host own the row; show is needed because a child added to an
        // already visible parent stays hidden until shown.
        widget.setParent(this);
        column->addWidget(&widget, stretch, alignment);
        widget.show();
    }
    void onInsertWidget(uint index, QWidget& widget, int stretch, Qt::Alignment alignment)
    {
        widget.setParent(this);
        // QBoxLayout takes an int index; the page chooses the position.
        column->insertWidget(int(index), &widget, stretch, alignment);
        widget.show();
    }
    // Only takes the widget out of the layout; it is neither deleted nor reparented here.
    void onRemoveWidget(QWidget& widget) { column->removeWidget(&widget); }
    // Does nothing, so a clear request leaves the layout as it is.
    void onClear() {}
};

// Takes the answers of confirm events.
class Receiver : public QObject
{
    Q_OBJECT
public:
    QStringList answers;

public Q_SLOTS:
    void onConfirmAccountAdd(NyConfirmEvent& event)
    {
        // The escaped test text has no markup, so its html reads as the plain sentence the test
        // expects.
        answers.append(QStringLiteral("yes:") + event.description.html());
    }
    void onCancelAccountAdd(NyConfirmEvent& event) { answers.append(QStringLiteral("no:") + event.description.html()); }
};

QString shownText(NyEventItemWidget* row)
{
    // Plain text of the row's paragraph document, which ignores any formatting the description
    // carried.
    return row->description->paragraph->document()->toPlainText();
}

}

class tst_NyEventList : public QObject
{
    Q_OBJECT

private:
    // Looked up on each call because cleanup kills the singleton.
    NyEventManager* manager() { return NyEventManager::instance(); }

    // Pass an empty confirmSlot to get a confirm record whose yes answer reaches no slot. Returns
    // null if the newest record is not a confirm.
    NyConfirmEvent* raiseConfirm(Receiver& receiver, const QString& confirmSlot = QStringLiteral("1onConfirmAccountAdd(NyConfirmEvent &)"))
    {
        manager()->AddConfirm(&receiver,
                              NyHtmlSanitizer::escape(QStringLiteral("bob@localhost wants to be your friend")),
                              confirmSlot, QStringLiteral("1onCancelAccountAdd(NyConfirmEvent &)"), QString(),
                              nullptr, QStringLiteral("New contact: "), false);
        return qobject_cast<NyConfirmEvent*>(manager()->events.last());
    }

private Q_SLOTS:
    void initTestCase() { NyStyle::instance()->init(); }

    void cleanup()
    {
        NyEventManager::kill();
        NyTest::flushDeletes();
    }

    void newestFirstAndFollowingNewRecordsWhileShown()
    {
        // The final true is the same argument the manager tests pass to keep a record, so each
        // call adds a record as well as a toast.
        for (const char* text : { "one", "two", "three" })
            manager()->AddEvent(NyHtmlSanitizer::escape(QLatin1String(text)), QString(), nullptr, QStringLiteral("T"),
                                false, true);
        Host host;
        NyEventList page;
        QVector<NyEvent*> updates;
        // Collects each eventUpdate; rows built by CreatePage itself are expected to announce
        // nothing.
        connect(&page, &NyEventList::eventUpdate, this, [&](NyEvent& record) { updates.append(&record); });
        page.CreatePage(&host, nullptr);
        host.show();
        QCOMPARE(page.items.size(), 3);
        QStringList order;
        for (QWidget* row : host.rows())
            order.append(shownText(static_cast<NyEventItemWidget*>(row)));
        // The host shows the newest record first, the reverse of the order they were added.
        QCOMPARE(order, (QStringList{ "three", "two", "one" }));
        QCOMPARE(updates.size(), 0);

        manager()->AddEvent(NyHtmlSanitizer::escape(QStringLiteral("four")), QString(), nullptr, QString(), false,
                            true);
        // A record added while the page is shown is announced once and placed on top.
        QCOMPARE(updates.size(), 1);
        QCOMPARE(updates.first(), manager()->events.last());
        QCOMPARE(shownText(static_cast<NyEventItemWidget*>(host.rows().first())), QStringLiteral("four"));

        // Not shown: the page follows nothing, and shows the record next time on top.
        page.DeletePage(nullptr);
        QVERIFY(page.items.isEmpty());
        QVERIFY(host.rows().isEmpty());
        manager()->AddEvent(NyHtmlSanitizer::escape(QStringLiteral("five")), QString(), nullptr, QString(), false,
                            true);
        QCOMPARE(updates.size(), 1);
        page.CreatePage(&host, nullptr);
        QCOMPARE(shownText(static_cast<NyEventItemWidget*>(host.rows().first())), QStringLiteral("five"));
        // Records stay with the manager whether or not a page is shown: four added earlier plus
        // "five".
        QCOMPARE(manager()->events.size(), 5);
    }

    void titleLine_data()
    {
        // Passed to AddEvent as its title-clearing argument; titleShown is the expected visibility
        // of the title line.
        QTest::addColumn<bool>("clearTitle");
        QTest::addColumn<bool>("titleShown");
        QTest::addColumn<QString>("title");
        QTest::newRow("titled") << false << true << QStringLiteral("User deleted");
        QTest::newRow("title cleared") << true << false << QStringLiteral("User deleted");
        // Another person's address or nick as the title: its direction
        // marks never move the colon after it.
        QTest::newRow("an override in the title") << false << true << QChar(0x202E) + QStringLiteral("bob@localhost");
    }

    void titleLine()
    {
        QFETCH(bool, clearTitle);
        QFETCH(bool, titleShown);
        QFETCH(QString, title);
        manager()->AddEvent(NyHtmlSanitizer::escape(QStringLiteral("bob deleted.")), QString(), nullptr, title,
                            clearTitle, true);
        Host host;
        NyEventList page;
        page.CreatePage(&host, nullptr);
        host.show();
        NyEventItemWidget* row = page.items.first();
        QCOMPARE(row->titleText->isVisible(), titleShown);
        if (titleShown) {
            const QString shown = row->titleText->getText();
            // The shown title ends in a space and colon, and the bidi check is given the range
            // covering those two final characters.
            QVERIFY(shown.endsWith(QStringLiteral(" :")));
            QVERIFY(shown.contains(title));
            QVERIFY(NyBidiTest::readsInOrder(shown, shown.size() - 2, shown.size()));
        }
        // The title's content never leaks into the description line.
        QCOMPARE(shownText(row), QStringLiteral("bob deleted."));
    }

    void otherPeoplesTextIsCleaned()
    {
        // clean() is applied to untrusted HTML; the script's text and the remote image must be
        // gone, while the bold markup survives.
        manager()->AddEvent(NyHtmlSanitizer::clean(QStringLiteral(
                                "hi<script>alert(1)</script><img src=\"http://example.org/x.png\"> <b>there</b>")),
                            QString(), nullptr, QStringLiteral("bob@localhost"), false, true);
        Host host;
        NyEventList page;
        page.CreatePage(&host, nullptr);
        NyParagraphWidget* paragraph = page.items.first()->description->paragraph;
        const QString html = paragraph->document()->toHtml();
        QVERIFY(!html.contains(QLatin1String("alert")));
        QVERIFY(!html.contains(QLatin1String("example.org")));
        // "hi" and "there" remain, joined by the space that followed the removed image.
        QCOMPARE(paragraph->document()->toPlainText(), QStringLiteral("hi there"));
        // QTextDocument writes bold as a font-weight style, so this shows the <b> element was
        // kept.
        QVERIFY(html.contains(QLatin1String("font-weight")));
    }

    void answers_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("answer");
        QTest::newRow("yes") << true << QStringLiteral("yes:bob@localhost wants to be your friend");
        QTest::newRow("no") << false << QStringLiteral("no:bob@localhost wants to be your friend");
    }

    void answers()
    {
        QFETCH(bool, yes);
        QFETCH(QString, answer);
        Receiver receiver;
        // Watched through QPointer to prove the record is deleted once deferred deletions run.
        QPointer<NyConfirmEvent> record = raiseConfirm(receiver);
        Host host;
        NyEventList page;
        page.CreatePage(&host, nullptr);
        host.show();
        QPointer<NyEventItemWidget> row = page.items.first();
        // A confirm record must get a NyConfirmWidget row with yes and no buttons.
        auto* confirmRow = qobject_cast<NyConfirmWidget*>(row.data());
        QVERIFY(confirmRow);
        QCOMPARE(confirmRow->yesButton->textWidget->getText(), QStringLiteral("Yes"));
        QCOMPARE(confirmRow->noButton->textWidget->getText(), QStringLiteral("No"));

        QTest::mouseClick(yes ? confirmRow->yesButton : confirmRow->noButton, Qt::LeftButton);
        // Exactly one callback ran, and it was the one matching the clicked button.
        QCOMPARE(receiver.answers, QStringList{ answer });
        QVERIFY(page.items.isEmpty());
        QVERIFY(host.rows().isEmpty());
        QVERIFY(manager()->events.isEmpty());
        // The toast of the record has gone with it.
        QVERIFY(manager()->eventWidgets.isEmpty());
        // The row and the record are deleted later, so the QPointers only read null after the
        // flush.
        NyTest::flushDeletes();
        QVERIFY(row.isNull());
        QVERIFY(record.isNull());
    }

    void confirmWithoutConfirmSlotOnlyCloses()
    {
        Receiver receiver;
        // No confirm slot at all; the yes button must still exist and still close the record.
        raiseConfirm(receiver, QString());
        Host host;
        NyEventList page;
        page.CreatePage(&host, nullptr);
        auto* confirmRow = qobject_cast<NyConfirmWidget*>(page.items.first());
        QVERIFY(confirmRow->yesButton && confirmRow->noButton);
        QTest::mouseClick(confirmRow->yesButton, Qt::LeftButton);
        // The click reached no slot, yet the record and its row were removed.
        QVERIFY(receiver.answers.isEmpty());
        QVERIFY(page.items.isEmpty());
        QVERIFY(manager()->events.isEmpty());
    }

    void hoverCloseButtonClosesWithoutAnswer()
    {
        Receiver receiver;
        raiseConfirm(receiver);
        // A confirm record followed by a plain one; the click below must remove only the confirm.
        manager()->AddEvent(NyHtmlSanitizer::escape(QStringLiteral("plain")), QString(), nullptr, QStringLiteral("T"),
                            false, true);
        Host host;
        NyEventList page;
        page.CreatePage(&host, nullptr);
        host.show();
        // Hover events are delivered only once the window is mapped.
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        NyEventItemWidget* row = page.items.first();
        QVERIFY(qobject_cast<NyConfirmWidget*>(row));
        // The close button is made only on hover, so it does not exist yet.
        QVERIFY(!row->closeButton);

        NyTest::enter(*row);
        QPointer<NyButtonWidget> close = row->closeButton;
        QVERIFY(close);
        QVERIFY(close->isVisible());
        // Top-right corner with a 2-pixel margin: x is the row width minus the button width minus
        // 2, and y is 2.
        QCOMPARE(close->pos(), QPoint(row->width() - close->width() - 2, 2));
        NyTest::enter(*row);
        // A second enter adds no second close button: yes, no and close make 3.
        QCOMPARE(row->findChildren<NyButtonWidget*>().size(), 3);

        NyTest::leave(*row);
        // Leaving drops the pointer at once; the widget itself is deleted later, as the flush
        // shows.
        QVERIFY(!row->closeButton);
        NyTest::flushDeletes();
        QVERIFY(close.isNull());

        NyTest::enter(*row);
        QVERIFY(row->closeButton);
        QTest::mouseClick(row->closeButton, Qt::LeftButton);
        // The close button removes the confirm record without answering it; the plain record and
        // its row remain.
        QVERIFY(receiver.answers.isEmpty());
        QCOMPARE(page.items.size(), 1);
        QCOMPARE(manager()->events.size(), 1);
        QCOMPARE(manager()->events.first()->description.html(), QStringLiteral("plain"));
    }

    void clickingARowDoesNothing()
    {
        Receiver receiver;
        raiseConfirm(receiver);
        Host host;
        NyEventList page;
        page.CreatePage(&host, nullptr);
        host.show();
        // (5, 5) is inside the row and clear of its buttons; clicking there must neither answer
        // nor remove the confirm.
        QTest::mouseClick(page.items.first(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(receiver.answers.isEmpty());
        QCOMPARE(page.items.size(), 1);
        QCOMPARE(manager()->events.size(), 1);
    }

    // A record its maker keeps (a count of waiting messages): its row follows
    // the record's new text, and a click on the row reaches the maker.
    void aKeptRecordFollowsItsMaker()
    {
        // KeepEvent returns the record to its maker, who changes it later; it is also appended to
        // the manager's list.
        NyEvent* record = manager()->KeepEvent(NyHtmlSanitizer::escape(QStringLiteral("1 waiting")), QString(), nullptr, QString());
        QVERIFY(record);
        QCOMPARE(manager()->events.last(), record);
        int activated = 0;
        connect(record, &NyEvent::eventActivated, this, [&activated](NyEvent&) { ++activated; });
        Host host;
        NyEventList page;
        page.CreatePage(&host, nullptr);
        host.show();
        NyEventItemWidget* row = page.items.first();
        // Changing the kept record's description updates the already built row in place.
        record->setDescription(NyHtmlSanitizer::clean(QStringLiteral("2,000 <b>waiting</b>")));
        QCOMPARE(shownText(row), QStringLiteral("2,000 waiting"));
        QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        // The click reaches the maker through the record's eventActivated signal once, and the row
        // stays.
        QCOMPARE(activated, 1);
        QCOMPARE(page.items.size(), 1);
    }

    // A flood keeps the newest records: the page loses the rows of the
    // dropped ones while it is shown, and says below the rows how many older
    // events were dropped.
    void droppedRecordsLeaveThePageWhichCountsThem()
    {
        Host host;
        NyEventList page;
        page.CreatePage(&host, nullptr);
        host.show();
        // The dropped line does not exist until something has been dropped.
        QVERIFY(!page.droppedLine);
        int updates = 0;
        connect(&page, &NyEventList::eventUpdate, this, [&] { ++updates; });
        // Three more than the limit, so records "0", "1" and "2" are dropped.
        const int total = NyEventManager::maxRecords + 3;
        for (int i = 0; i < total; ++i)
            manager()->AddEvent(NyHtmlSanitizer::escape(QString::number(i)), QString(), nullptr, QStringLiteral("T"),
                                false, true);
        // The rows of a flood come over the next passes of the event loop.
        QVERIFY(page.items.size() < NyEventManager::maxRecords);
        QTRY_COMPARE(page.items.size(), NyEventManager::maxRecords);
        // Each row put on top is announced once; rows of records dropped
        // before their turn are never made.
        QVERIFY(updates >= NyEventManager::maxRecords && updates <= total);
        // Saved to check that rebuilding the page announces nothing new.
        const int announced = updates;
        const QVector<QWidget*> rows = host.rows();
        // The newest record, total - 1, is on top; the second-last row holds "3", the oldest kept
        // record, and the dropped line sits below it.
        QCOMPARE(shownText(static_cast<NyEventItemWidget*>(rows.first())), QString::number(total - 1));
        QCOMPARE(shownText(static_cast<NyEventItemWidget*>(rows.at(rows.size() - 2))), QStringLiteral("3"));
        QVERIFY(page.droppedLine);
        QVERIFY(page.droppedLine->isVisible());
        QCOMPARE(page.droppedLine->getText(), QStringLiteral("Older events dropped: 3"));
        QCOMPARE(host.rows().last(), page.droppedLine);

        // Shown again, the page still says it.
        page.DeletePage(nullptr);
        // DeletePage leaves no dropped line behind.
        QVERIFY(!page.droppedLine);
        page.CreatePage(&host, nullptr);
        QCOMPARE(page.droppedLine->getText(), QStringLiteral("Older events dropped: 3"));
        QTRY_COMPARE(page.items.size(), NyEventManager::maxRecords);
        // Rows rebuilt from kept records are not announced again.
        QCOMPARE(updates, announced);
        // A log-out clears the records and the count.
        manager()->Clear();
        QVERIFY(page.items.isEmpty());
        // The dropped line stays in place but is hidden once the count is cleared.
        QVERIFY(page.droppedLine->isHidden());
        page.DeletePage(nullptr);
    }

    // A record's text is cut to the row's limit before it is laid out.
    void aLongRecordIsCut()
    {
        // 250000 copies of 'w' followed by a sentence; the cut is expected to fall inside the run
        // of 'w' as long as descriptionLimit is below 250000.
        manager()->AddEvent(NyHtmlSanitizer::escape(QString(250000, u'w') + QStringLiteral(" wants to be your friend")),
                            QString(), nullptr, QStringLiteral("T"), false, true);
        Host host;
        NyEventList page;
        page.CreatePage(&host, nullptr);
        QCOMPARE(shownText(page.items.first()),
                 QString(NyEventItemWidget::descriptionLimit, u'w') + QChar(0x2026));
        page.DeletePage(nullptr);
    }
};

NY_TEST_MAIN(tst_NyEventList)
#include "tst_NyEventList.moc"
