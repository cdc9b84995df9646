// NY_SCREENSHOTS: sheetOfAConversation
#include "NyConversationRows.h"
#include "NyTestSupport.h"

#include "conversations/messages/NyConversationModel.h"
#include "conversations/messages/NyConversationView_widget.h"
#include "model/NyConversation.h"
#include "model/messages/NyInfoItem.h"
#include "model/messages/NyMessageItem.h"
#include "model/messages/NyTimeItem.h"

#include <QPointer>
#include <QScrollArea>
#include <QTextDocumentFragment>
#include <QVBoxLayout>
#include <QTest>


// The rows of a conversation as its messages come: time rows, grouping,
// system lines, the two live bubbles and the limit of 251 rows.
class tst_NyConversationModel : public QObject
{
    Q_OBJECT

    NyConversationRows::World world;
    NyConversation* conversation = nullptr;
    std::unique_ptr<NyConversationView_widget> view;

    // Reads through the current view each time, so it follows a view that a test has replaced; it
    // must not be called while `view` is empty.
    NyConversationModel* model() { return view->conversationModel(); }

    // One letter per row: T time, I information, M a message bubble with
    // its side and its top and bottom spacing, then the live bubbles, in
    // lower case while hidden.
    QString rows()
    {
        QStringList shown;
        NyConversationModel* m = model();
        // Rows are read straight from the model's list, in the order they sit there, so a test
        // sees the same sequence the view lays out.
        for (NyBaseItem* row : std::as_const(m->items)) {
            // The live bubbles are matched by identity before any type check, since the own bubble
            // is itself a message item and would otherwise be written as an M row.
            if (row == m->typingItem())
                shown.append(row->isHidden() ? QStringLiteral("typing") : QStringLiteral("TYPING"));
            else if (row == m->ownItem())
                shown.append(row->isHidden() ? QStringLiteral("own") : QStringLiteral("OWN"));
            else if (qobject_cast<NyTimeItem*>(row))
                shown.append(QStringLiteral("T"));
            else if (qobject_cast<NyInfoItem*>(row))
                shown.append(QStringLiteral("I"));
            else if (auto* message = qobject_cast<NyMessageItem*>(row))
                shown.append(QStringLiteral("M%1 %2/%3")
                                 .arg(message->side())
                                 .arg(message->topSpacing())
                                 .arg(message->bottomSpacing()));
        }
        // Three received messages within a minute come out as "T, M2 2/0, M2 1/0, M2 1/5, typing,
        // own": side 2, the first of a group with top spacing 2, the rest with 1, and only the
        // last with bottom spacing 5.
        return shown.join(QStringLiteral(", "));
    }

    static QString plain(NyMessageItem* row)
    {
        // Markup is stripped and the text trimmed, so a check compares only the words of a row,
        // such as "message 17.".
        return QTextDocumentFragment::fromHtml(row->text().text()).toPlainText().trimmed();
    }

    // "r", "s" or "y" (received, sent, system line) at a time of day, on
    // the first day of the tests or, after "2/", on the next one.
    void play(const QStringList& events)
    {
        for (const QString& event : events) {
            // "r@9:05:20.000" splits into "r" and "9:05:20.000"; an event without "@" has no
            // second part and cannot be played.
            const QStringList parts = event.split(QLatin1Char('@'));
            // "2/0:00:40.000" gives "2" and "0:00:40.000"; without a slash only the time is there.
            const QStringList when = parts.at(1).split(QLatin1Char('/'));
            // The format needs the milliseconds, so "r@9:05:20" gives an invalid time and fails
            // the check below.
            const QTime time = QTime::fromString(when.last(), QStringLiteral("h:mm:ss.zzz"));
            // A failure returns from play only; the test is already marked failed, and its later
            // checks still run.
            QVERIFY2(time.isValid(), qPrintable(event));
            // With no day given, the message falls on day 1.
            NyConversationRows::setNow(time, when.size() > 1 ? when.first().toInt() : 1);
            const QString kind = parts.at(0);
            // Any kind other than "s" or "y" is played as a received message.
            const convMessageType type = kind == QLatin1String("s") ? CONV_MESSAGE_SENT
                : kind == QLatin1String("y")                       ? CONV_MESSAGE_SYSTEM
                                                                   : CONV_MESSAGE_RECEIVED;
            // The time is part of the text, so every message differs and can be traced back to its
            // event.
            conversation->addMessage(QStringLiteral("bob"), QStringLiteral("message at ") + parts.at(1), type);
        }
    }

private Q_SLOTS:
    void initTestCase() { world.prepare(); }

    void cleanupTestCase() { world.release(); }

    void init()
    {
        // The clock starts at 9:05 on day 1 for tests that add messages without play.
        NyConversationRows::setNow(QTime(9, 5));
        conversation =
            NyConversationController::instance()->OpenConversation(world.account.get(), QStringLiteral("bob@localhost"));
        QVERIFY(conversation);
        view = std::make_unique<NyConversationView_widget>(conversation);
        // A fixed width keeps row heights the same from run to run; totalHeightFollowsTheRows
        // measures at this width and then at 200.
        view->resize(400, 300);
    }

    void cleanup()
    {
        // The view goes before the conversations are closed, so it is never left holding a closed
        // conversation.
        view.reset();
        world.account->CloseAllConversation();
        // Flushing deletes finishes removed rows and closed conversations before the next test
        // opens a new one.
        NyTest::flushDeletes();
    }

    void rowsOfMessages_data()
    {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("expected");
        // Even with no messages there are rows: the two live bubbles, both hidden.
        QTest::newRow("nothing yet") << QStringList() << "typing, own";
        QTest::newRow("three from the partner within a minute")
            << QStringList({ "r@9:05:00.000", "r@9:05:20.000", "r@9:05:59.000" })
            << "T, M2 2/0, M2 1/0, M2 1/5, typing, own";
        // A system line ends a group, so each message around it stands alone with spacing 2/5.
        QTest::newRow("partner, system line, partner")
            << QStringList({ "r@9:05:00.000", "y@9:05:01.000", "r@9:05:02.000" }) << "T, M2 2/5, I, M2 2/5, typing, own";
        // A change of side ends a group: the two sent messages form their own group, 2/0 then 1/5.
        QTest::newRow("change of author")
            << QStringList({ "r@9:05:00.000", "s@9:05:01.000", "s@9:05:02.000", "r@9:05:03.000" })
            << "T, M2 2/5, M1 2/0, M1 1/5, M2 2/5, typing, own";
        // The time row at 9:06:30 comes 90 seconds after the one at 9:05, yet the second message
        // still joins the group with top spacing 1.
        QTest::newRow("a time row does not break a group")
            << QStringList({ "r@9:05:00.000", "r@9:06:30.000" }) << "T, M2 2/0, T, M2 1/5, typing, own";
        // The gap is measured from the last time row, not from the previous message: 9:06:10 is 70
        // s after 9:05:00 and gets a row, though it is only 20 s after 9:05:50; 9:06:50 is 40 s
        // after 9:06:10 and gets none.
        QTest::newRow("a time row at most once a minute")
            << QStringList({ "r@9:05:00.000", "r@9:05:50.000", "r@9:06:10.000", "r@9:06:50.000" })
            << "T, M2 2/0, M2 1/0, T, M2 1/0, M2 1/5, typing, own";
        // A gap of exactly 60000 ms gives no time row; it has to be longer than a minute.
        QTest::newRow("exactly a minute later: no time row")
            << QStringList({ "r@9:05:00.000", "r@9:06:00.000" }) << "T, M2 2/0, M2 1/5, typing, own";
        QTest::newRow("a minute and a millisecond later: a time row")
            << QStringList({ "r@9:05:00.000", "r@9:06:00.001" }) << "T, M2 2/0, T, M2 1/5, typing, own";
        // The first message always gets a time row, whatever its time of day.
        QTest::newRow("first message in the first minute after midnight")
            << QStringList({ "r@0:00:30.000" }) << "T, M2 2/5, typing, own";
        QTest::newRow("first message a minute after midnight")
            << QStringList({ "r@0:01:00.001" }) << "T, M2 2/5, typing, own";
        // Times are compared with their day: 23:59:30 to 0:00:40 the next day is 70 s and gets a
        // row, while 23:59:50 to 0:00:20 is 30 s and gets none.
        QTest::newRow("over midnight, more than a minute")
            << QStringList({ "r@23:59:30.000", "r@2/0:00:40.000" }) << "T, M2 2/0, T, M2 1/5, typing, own";
        QTest::newRow("over midnight, within a minute")
            << QStringList({ "r@23:59:50.000", "r@2/0:00:20.000" }) << "T, M2 2/0, M2 1/5, typing, own";
        // The same time of day on the next day is more than a day apart, not 30 s.
        QTest::newRow("a day later at the same time of day")
            << QStringList({ "r@9:05:00.000", "r@2/9:05:30.000" }) << "T, M2 2/0, T, M2 1/5, typing, own";
        // A system line, too, is preceded by a time row when it is the first row.
        QTest::newRow("a system line alone") << QStringList({ "y@9:05:00.000" }) << "T, I, typing, own";
    }

    void rowsOfMessages()
    {
        QFETCH(QStringList, events);
        QFETCH(QString, expected);
        play(events);
        QCOMPARE(rows(), expected);
        // The first message takes the live bubbles' top spacing away.
        QCOMPARE(model()->typingItem()->topSpacing(), events.isEmpty() ? 5 : 0);
        QCOMPARE(model()->ownItem()->topSpacing(), events.isEmpty() ? 5 : 0);
    }

    // A view made after the first messages (a page is made when first
    // shown) begins with them, as many as it keeps rows for, then follows.
    void aLaterViewBeginsWithTheEarlierMessages_data()
    {
        QTest::addColumn<int>("earlier");
        QTest::newRow("three") << 3;
        QTest::newRow("more than the rows") << NyConversationModel::rowLimit + 20;
    }

    void aLaterViewBeginsWithTheEarlierMessages()
    {
        QFETCH(int, earlier);
        // The view is dropped first, so the messages below arrive with no model listening and the
        // new view must take them from the conversation.
        view.reset();
        // Only message 1 is sent, so with three messages each of them changes side and stands
        // alone at 2/5.
        for (int i = 0; i < earlier; ++i)
            conversation->addMessage(QStringLiteral("bob"), QStringLiteral("message %1.").arg(i),
                                     i == 1 ? CONV_MESSAGE_SENT : CONV_MESSAGE_RECEIVED);
        view = std::make_unique<NyConversationView_widget>(conversation);
        if (earlier == 3)
            QCOMPARE(rows(), QStringLiteral("T, M2 2/5, M1 2/5, M2 2/5, typing, own"));
        // The count includes the two live bubbles.
        QVERIFY(model()->count() <= NyConversationModel::rowLimit + 2);
        int first = -1;
        for (NyBaseItem* row : std::as_const(model()->items))
            if (auto* message = qobject_cast<NyMessageItem*>(row); message && first < 0 && !message->isHidden())
                first = plain(message).section(QLatin1Char(' '), 1).section(QLatin1Char('.'), 0, 0).toInt();
        // Shown whole; the oldest went first, as they would have while the
        // view was there.
        if (earlier == 3)
            QCOMPARE(first, 0);
        else
            QVERIFY(first >= earlier - NyConversationModel::rowLimit && first < earlier - 200);
        QCOMPARE(plain(model()->lastMessageItem()), QStringLiteral("message %1.").arg(earlier - 1));
        // A message that comes after the view was made is added to it as well.
        conversation->addMessage(QStringLiteral("bob"), QStringLiteral("after"), CONV_MESSAGE_RECEIVED);
        QCOMPARE(model()->lastMessageItem()->text().wholeText().contains(QLatin1String("after")), true);
    }

    void theTimeRowShowsTheClock()
    {
        play({ "r@14:00:00.000" });
        auto* time = qobject_cast<NyTimeItem*>(model()->itemAt(0));
        QVERIFY(time);
        // The hour is written without a leading zero, as "7:42" below also shows.
        QCOMPARE(time->text().text(), QStringLiteral("14:00"));
        // A received message is credited to the partner, and a sent one to the account's own
        // identity.
        QCOMPARE(model()->lastMessageItem()->author(), static_cast<NyUser*>(conversation->getContact()));
        play({ "s@14:00:01.000" });
        QCOMPARE(model()->lastMessageItem()->author(), static_cast<NyUser*>(world.identity.get()));
    }

    // A message that waited on the server (offline storage) shows the time
    // it was sent; the next one, live, gets a time row of its own.
    void aLateMessageShowsTheTimeItWasSent()
    {
        NyConversationRows::setNow(QTime(9, 5));
        // This message carries the time it was sent, 7:42, while the clock reads 9:05.
        world.account->OnConversationWriteSent(QStringLiteral("bob@localhost"), QStringLiteral("bob@localhost"),
                                               QStringLiteral("written while you were away"), CONV_IM,
                                               CONV_MESSAGE_RECEIVED, QDateTime(QDate(2024, 3, 1), QTime(7, 42)));
        play({ "r@9:05:10.000" });
        // The late message and the live one form one group even though a time row separates them.
        QCOMPARE(rows(), QStringLiteral("T, M2 2/0, T, M2 1/5, typing, own"));
        QCOMPARE(qobject_cast<NyTimeItem*>(model()->itemAt(0))->text().text(), QStringLiteral("7:42"));
        QCOMPARE(qobject_cast<NyTimeItem*>(model()->itemAt(2))->text().text(), QStringLiteral("9:05"));

        // One sent before the last time row shown gets a row of its own too,
        // however close to it.
        world.account->OnConversationWriteSent(QStringLiteral("bob@localhost"), QStringLiteral("bob@localhost"),
                                               QStringLiteral("also written while you were away"), CONV_IM,
                                               CONV_MESSAGE_RECEIVED, QDateTime(QDate(2024, 3, 1), QTime(9, 5, 5)));
        QCOMPARE(rows(), QStringLiteral("T, M2 2/0, T, M2 1/0, T, M2 1/5, typing, own"));
        QCOMPARE(qobject_cast<NyTimeItem*>(model()->itemAt(4))->text().text(), QStringLiteral("9:05"));
    }

    // 250 rows and a message after more than a minute: the first row goes,
    // a time row and the message come; the next message removes two rows.
    void atMost251Rows()
    {
        QStringList lines;
        for (int i = 0; i < 247; ++i)
            lines.append(QStringLiteral("y@9:05:%1.000").arg(i % 60, 2, 10, QLatin1Char('0')));
        play(lines);
        QCOMPARE(model()->count(), 250);
        QPointer<NyBaseItem> first = model()->itemAt(0);
        QPointer<NyBaseItem> second = model()->itemAt(1);
        QPointer<NyBaseItem> third = model()->itemAt(2);
        QVERIFY(qobject_cast<NyTimeItem*>(first.data()));

        // 9:07:00 is two minutes after the only time row, so a T and an M are added; 252 rows
        // would be too many, so the first row is dropped, leaving 251.
        play({ "r@9:07:00.000" });
        QCOMPARE(model()->count(), 251);
        QVERIFY(!model()->items.contains(first.data()));
        QCOMPARE(model()->itemAt(0), second.data());
        QVERIFY(rows().endsWith(QLatin1String("I, T, M2 2/5, typing, own")));

        // 9:07:10 is within a minute of the 9:07 time row, so only the message is added; the two
        // oldest rows go, leaving 250.
        play({ "r@9:07:10.000" });
        QCOMPARE(model()->count(), 250);
        QVERIFY(!model()->items.contains(second.data()));
        QVERIFY(!model()->items.contains(third.data()));
        QVERIFY(rows().endsWith(QLatin1String("I, T, M2 2/0, M2 1/5, typing, own")));
        // Removed rows are still alive until deletes are flushed; only after that do the guarded
        // pointers turn null.
        NyTest::flushDeletes();
        QVERIFY(!first);
        QVERIFY(!second);
    }

    // The partner's typing bubble sits above the own one; its spacing below
    // depends on whether the own bubble shows.
    void typingBubbleSpacing()
    {
        world.account->OnConversationTyping(QStringLiteral("bob@localhost"), true);
        QCOMPARE(rows(), QStringLiteral("TYPING, own"));
        // With the own bubble hidden, the typing bubble keeps the full spacing of 5 below it.
        QCOMPARE(model()->typingItem()->bottomSpacing(), 5);

        conversation->setInputText(QStringLiteral("hel"));
        QCOMPARE(rows(), QStringLiteral("TYPING, OWN"));
        // With the own bubble below it, the spacing shrinks to 2.
        QCOMPARE(model()->typingItem()->bottomSpacing(), 2);

        conversation->setInputText(QString());
        // The spacing goes back to 5 as soon as the input is empty, although the own bubble stays
        // visible for another second.
        QCOMPARE(model()->typingItem()->bottomSpacing(), 5);

        world.account->OnConversationTyping(QStringLiteral("bob@localhost"), false);
        // The own bubble is still shown here because its hide timer has not yet run out.
        QCOMPARE(rows(), QStringLiteral("typing, OWN"));

        // A received message ends the partner's typing.
        world.account->OnConversationTyping(QStringLiteral("bob@localhost"), true);
        play({ "r@9:05:00.000" });
        QVERIFY(model()->typingItem()->isHidden());
    }

    // Cleared input stays a second before its bubble goes; typing again in
    // that second keeps it.
    void ownBubbleOutlivesTheInputBriefly()
    {
        conversation->setInputText(QStringLiteral("draft"));
        NyMessageItem* own = model()->ownItem();
        QVERIFY(!own->isHidden());
        conversation->setInputText(QString());
        QVERIFY(!own->isHidden());
        QVERIFY(model()->hideTimer().isActive());
        QCOMPARE(model()->hideTimer().interval(), 1000);
        // The hidden-to-be bubble still shows the last text typed, not the empty input.
        QVERIFY(own->textDocument(true)->toPlainText().contains(QLatin1String("draft")));

        conversation->setInputText(QStringLiteral("draft 2"));
        // Typing again stops the timer, so waiting past the second leaves the bubble shown.
        QVERIFY(!model()->hideTimer().isActive());
        QTest::qWait(1100);
        QVERIFY(!own->isHidden());

        conversation->setInputText(QString());
        // Without new input the timer fires once, hides the bubble and does not start again.
        QTRY_VERIFY_WITH_TIMEOUT(own->isHidden(), 2000);
        QVERIFY(!model()->hideTimer().isActive());
    }

    // A sent message hides the own bubble at once, before its row comes.
    void sentMessageReplacesTheOwnBubble()
    {
        conversation->setInputText(QStringLiteral("on its way"));
        conversation->setInputText(QString());
        QVERIFY(model()->hideTimer().isActive());
        bool hiddenBeforeRow = false;
        // The slot runs before the sent message's row is inserted, so it records the state at that
        // moment.
        connect(model(), &QAbstractItemModel::rowsAboutToBeInserted, this,
                [&] { hiddenBeforeRow = model()->ownItem()->isHidden() && !model()->hideTimer().isActive(); });
        play({ "s@9:05:00.000" });
        QVERIFY(hiddenBeforeRow);
        QVERIFY(model()->ownItem()->isHidden());
        QVERIFY(!model()->hideTimer().isActive());
        // The slot holds references to locals of this test, while the model lives on until
        // cleanup, so it must be disconnected here.
        disconnect(model(), nullptr, this, nullptr);
    }

    // A new colour of the identity redraws what is being typed; rows already
    // there keep theirs.
    void colourChangeRedrawsTheOwnBubbleOnly()
    {
        play({ "s@9:05:00.000" });
        const QColor before = world.identity->getColor();
        conversation->setInputText(QStringLiteral("typing on"));
        QCOMPARE(model()->ownItem()->bubbleColor(), before);
        const QColor after(200, 30, 120);
        // Only the bubble being typed in takes the new colour; the sent row keeps the old one.
        world.identity->setColor(after);
        QCOMPARE(model()->ownItem()->bubbleColor(), after);
        QVERIFY(model()->ownItem()->textDocument(true)->toPlainText().contains(QLatin1String("typing on")));
        QCOMPARE(model()->lastMessageItem()->bubbleColor(), before);
        // The identity belongs to the shared world, so its colour is put back for later tests.
        world.identity->setColor(before);
    }

    // The total height follows the rows shown, for the view's width.
    void totalHeightFollowsTheRows()
    {
        view->show();
        play({ "r@9:05:00.000" });
        NyConversationRows::typeOut(model()->items);
        int sum = 0;
        for (NyBaseItem* row : std::as_const(model()->items))
            sum += row->isHidden() ? 0 : row->heightForWidth(view->width());
        QCOMPARE(model()->totalHeight, sum);
        QCOMPARE(view->sizeHint().height(), sum);

        view->resize(200, 300);
        // The new width reaches the rows only after the resize is processed, so this check polls.
        QTRY_COMPARE(model()->lastMessageItem()->measuredWidth(), 200);
        sum = 0;
        for (NyBaseItem* row : std::as_const(model()->items))
            sum += row->isHidden() ? 0 : row->heightForWidth(200);
        QCOMPARE(model()->totalHeight, sum);
    }

    // A picture of the message view for a person to look at: a time row,
    // three grouped bubbles, a system line, an action, and the live bubbles.
    void sheetOfAConversation()
    {
        QWidget window;
        window.setWindowTitle(QStringLiteral("Conversation"));
        window.setAutoFillBackground(true);
        QPalette colours = window.palette();
        colours.setColor(QPalette::Window, QColor(235, 240, 245));
        window.setPalette(colours);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        // The member view is dropped; the one made below belongs to the window and goes with it
        // when the function returns.
        view.reset();
        auto* shown = new NyConversationView_widget(conversation);
        layout->addWidget(shown);
        layout->addStretch(1);
        window.resize(420, 520);
        window.show();

        // Times here have no milliseconds, unlike in play.
        const auto say = [&](const char* at, const QString& text, convMessageType type) {
            NyConversationRows::setNow(QTime::fromString(QString::fromLatin1(at), QStringLiteral("h:mm:ss")));
            conversation->addMessage(QStringLiteral("bob"), text, type);
        };
        NyContactUser* bob = conversation->getContact();
        bob->setColor(QColor(250, 210, 90));
        say("9:05:00", bob->formatMessage(QStringLiteral("Hello! Are you there? :-)")), CONV_MESSAGE_RECEIVED);
        say("9:05:10", bob->formatMessage(QStringLiteral("I have the pictures of Sunday.")), CONV_MESSAGE_RECEIVED);
        say("9:05:20", bob->formatMessage(QStringLiteral("Shall I send them now, or would you rather wait until "
                                                         "tonight when you are home?")),
            CONV_MESSAGE_RECEIVED);
        say("9:05:30", QStringLiteral("bob@localhost is now away"), CONV_MESSAGE_SYSTEM);
        say("9:05:40", world.identity->formatMessage(QStringLiteral("/me waves from the train")), CONV_MESSAGE_SENT);
        say("9:05:50", world.identity->formatMessage(QStringLiteral("Now is fine ;-)")), CONV_MESSAGE_SENT);
        world.account->OnConversationTyping(QStringLiteral("bob@localhost"), true);
        conversation->setInputText(QStringLiteral("Thanks a lot"));
        // Index 5 is the action: the time row, three grouped bubbles and the system line come
        // first.
        NyConversationRows::typeOut(shown->conversationModel()->items);

        QCOMPARE(qobject_cast<NyTimeItem*>(shown->conversationModel()->itemAt(0))->text().text(),
                 QStringLiteral("9:05"));
        QVERIFY(shown->conversationModel()->itemAt(5) && qobject_cast<NyMessageItem*>(shown->conversationModel()->itemAt(5))->isAction());
        QVERIFY(NyTest::saveScreenshot(window, QStringLiteral("conversation_view")));
        // The draft is cleared before cleanup closes the conversation.
        conversation->setInputText(QString());
    }
};

NY_TEST_MAIN(tst_NyConversationModel)
#include "tst_NyConversationModel.moc"
