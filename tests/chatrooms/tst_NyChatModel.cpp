#include "NyChatTestSupport.h"
#include "NyModelFixture.h"
#include "NyTestSupport.h"

#include "chatrooms/NyChatModel.h"
#include "chatrooms/NyChatView_widget.h"
#include "chatrooms/NyUserName_item.h"
#include "app/NyGlobalController.h"
#include "core/NyHtmlSanitizer.h"
#include "look/NyMessageDocument.h"
#include "core/NyRemoteText.h"
#include "look/NyStyle.h"
#include "model/NyChat.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyMasterUser.h"
#include "model/messages/NyInfoItem.h"
#include "model/messages/NyMessageItem.h"
#include "model/messages/NyTimeItem.h"
#include "shell/rooms/NyChatController.h"
#include "widgets/text/NyTextBrowser_widget.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTest>

#include <memory>

using NyChatTest::RecordingManager;
using NyChatTest::RoomAccount;

namespace {

const QString roomName = QStringLiteral("lobby@conf.example");

qint64 fakeNow = 0;
qint64 fakeClock()
{
    return fakeNow;
}

// One line per row: its kind, and what tells rows of that kind apart.
QStringList describe(NyChatModel& model)
{
    QStringList rows;
    for (int i = 0; i < model.count(); ++i) {
        NyBaseItem* item = model.itemAt(i);
        if (item == model.getLiveBubble())
            rows << QStringLiteral("live%1").arg(item->isHidden() ? " hidden" : "");
        else if (qobject_cast<NyTimeItem*>(item))
            rows << QStringLiteral("time");
        else if (qobject_cast<NyInfoItem*>(item))
            rows << QStringLiteral("info");
        else if (auto* header = qobject_cast<NyUserName_item*>(item))
            rows << QStringLiteral("header %1 %2").arg(header->getNick()).arg(header->getSide());
        else if (auto* bubble = qobject_cast<NyMessageItem*>(item))
            rows << QStringLiteral("bubble %1 %2/%3").arg(bubble->side()).arg(bubble->topSpacing()).arg(bubble->bottomSpacing());
        else
            rows << QStringLiteral("?");
    }
    return rows;
}

NyMessageItem* bubbleAt(NyChatModel& model, int row)
{
    return qobject_cast<NyMessageItem*>(model.itemAt(row));
}

}

// The rows of a room's messages: time rows, nick headers on alternating
// sides, grouped bubbles, system lines, the row cap and the live bubble.
class tst_NyChatModel : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<NyMasterUser> identity;
    std::unique_ptr<RecordingManager> manager;
    std::unique_ptr<RoomAccount> account;
    NyChat* room = nullptr;
    std::unique_ptr<NyChatView_widget> view;

    NyChatModel& model() { return view->getModel(); }

    void receive(const QString& nick, const QString& text = QStringLiteral("hello"))
    {
        room->addMessage(nick, QStringLiteral("<span>%1</span>").arg(text), CONV_MESSAGE_RECEIVED);
    }

private Q_SLOTS:
    void initTestCase()
    {
        NyModelFixture::prepare();
        NyGlobalController::instance()->tick.stop();
        NyContactController::instance()->Creating();
        NyChatModel::clock = fakeClock;
        identity = std::make_unique<NyMasterUser>();
        identity->setNick(QStringLiteral("me"));
        identity->setColor(QColor(58, 177, 222));
    }

    void init()
    {
        fakeNow = 1000000;
        manager = std::make_unique<RecordingManager>();
        account = std::make_unique<RoomAccount>(manager.get(), identity.get(), 1);
        room = NyChatController::instance()->addChat(account.get(), roomName);
        room->AddUser(QStringLiteral("A"), QString());
        room->AddUser(QStringLiteral("B"), QString());
        view = std::make_unique<NyChatView_widget>(room);
        view->resize(400, 300);
        // The live bubble's empty first text is typed out, as every
        // bubble's, in one step of the global tick.
        NyGlobalController::instance()->tick.advance(100);
        NyGlobalController::instance()->tick.advance(100);
    }

    void cleanup()
    {
        view.reset();
        account.reset();
        manager.reset();
        NyTest::flushDeletes();
    }

    void cleanupTestCase()
    {
        identity.reset();
        NyChatController::kill();
        NyContactController::kill();
    }

    void startsWithTheHiddenLiveBubble()
    {
        QCOMPARE(describe(model()), QStringList { "live hidden" });
        NyMessageItem* live = model().getLiveBubble();
        QCOMPARE(live->author(), static_cast<NyUser*>(identity.get()));
        QCOMPARE(live->side(), 1);
        QCOMPARE(live->widthMargin(), 0);
        QCOMPARE(live->topSpacing(), 5);
        QCOMPARE(live->bottomSpacing(), 5);
        // The room's history before the list was made is not replayed.
        receive(QStringLiteral("A"));
        NyChatView_widget later(room);
        QCOMPARE(describe(later.getModel()), QStringList { "live hidden" });
    }

    void headersSidesAndGroups_data()
    {
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("A, A, B") << QStringList { "A", "A", "B" }
                                 << QStringList { "time", "header A 2", "bubble 2 2/0", "bubble 2 1/5", "header B 1",
                                                  "bubble 1 2/5", "live hidden" };
        QTest::newRow("own, then A") << QStringList { "me:sent", "A" }
                                     << QStringList { "time", "header me 1", "bubble 1 2/5", "header A 2",
                                                      "bubble 2 2/5", "live hidden" };
        QTest::newRow("a system line splits A") << QStringList { "A", "-:system", "A" }
                                                << QStringList { "time", "header A 2", "bubble 2 2/5", "info",
                                                                 "header A 2", "bubble 2 2/5", "live hidden" };
        QTest::newRow("A, B, A alternate") << QStringList { "A", "B", "A" }
                                           << QStringList { "time", "header A 2", "bubble 2 2/5", "header B 1",
                                                            "bubble 1 2/5", "header A 2", "bubble 2 2/5",
                                                            "live hidden" };
        QTest::newRow("nick case counts") << QStringList { "A", "a:stranger" }
                                          << QStringList { "time", "header A 2", "bubble 2 2/5", "header a 1",
                                                           "bubble 1 2/5", "live hidden" };
    }

    void headersSidesAndGroups()
    {
        QFETCH(QStringList, messages);
        QFETCH(QStringList, rows);
        for (const QString& message : messages) {
            const QString nick = message.section(QLatin1Char(':'), 0, 0);
            const QString kind = message.section(QLatin1Char(':'), 1);
            const convMessageType type = kind == QLatin1String("sent") ? CONV_MESSAGE_SENT
                : kind == QLatin1String("system")                     ? CONV_MESSAGE_SYSTEM
                                                                      : CONV_MESSAGE_RECEIVED;
            room->addMessage(nick, QStringLiteral("<span>text</span>"), type);
        }
        QCOMPARE(describe(model()), rows);
        // The live bubble has no space above once messages precede it.
        QCOMPARE(model().getLiveBubble()->topSpacing(), 0);
    }

    // A sender the room does not know is shown under its nick all the same.
    void unknownSenderIsAnonymous()
    {
        receive(QStringLiteral("ghost"));
        NyMessageItem* bubble = bubbleAt(model(), 2);
        QCOMPARE(bubble->author(), model().getAnonymousSender());
        QCOMPARE(model().getAnonymousSender()->getNick(), QStringLiteral("ghost"));
        receive(QStringLiteral("A"));
        QCOMPARE(bubbleAt(model(), 4)->author(),
                 static_cast<NyUser*>(room->getUser(roomName + QStringLiteral("/A"))));
    }

    // Whatever another occupant sends reaches its row as the room cleaned
    // it, and the nick header never reads a nick as markup.
    void occupantsTextIsSanitised()
    {
        room->AddUser(QStringLiteral("<img src='file:///etc/passwd'>"), QString());
        room->addMessage(QStringLiteral("<img src='file:///etc/passwd'>"),
                         QStringLiteral("<span>hi<img src='http://tracker.example/x.png'><script>alert(1)</script>"
                                        "<a href='javascript:alert(1)'>x</a></span>"),
                         CONV_MESSAGE_RECEIVED);
        room->addMessage(QString(), QStringLiteral("<img src='/etc/motd'>topic <b>changed</b>"), CONV_MESSAGE_SYSTEM);
        auto* header = qobject_cast<NyUserName_item*>(model().itemAt(1));
        QCOMPARE(header->getNick(), QStringLiteral("<img src='file:///etc/passwd'>"));
        const QString bubble = bubbleAt(model(), 2)->text().wholeText();
        QVERIFY(bubble.contains(QStringLiteral("hi")));
        QVERIFY(!bubble.contains(QStringLiteral("<img"), Qt::CaseInsensitive));
        QVERIFY(!bubble.contains(QStringLiteral("script"), Qt::CaseInsensitive));
        QVERIFY(!bubble.contains(QStringLiteral("javascript"), Qt::CaseInsensitive));
        const QString info = qobject_cast<NyInfoItem*>(model().itemAt(3))->text().wholeText();
        QVERIFY(info.contains(QStringLiteral("changed")));
        QVERIFY(!info.contains(QStringLiteral("<img"), Qt::CaseInsensitive));
    }

    // Hostile sizes reach the list whole: a megabyte of text in unclosed
    // markup, deep nesting and the longest nick a server lets through.
    void hostileSizes()
    {
        const QString nick(1023, QLatin1Char('n'));
        room->AddUser(nick, QString());
        room->addMessage(nick, QStringLiteral("<span><b>") + QStringLiteral("word ").repeated((1 << 20) / 5),
                         CONV_MESSAGE_RECEIVED);
        room->addMessage(QStringLiteral("A"), QStringLiteral("<b>").repeated(2000) + QStringLiteral("deep"),
                         CONV_MESSAGE_RECEIVED);
        room->addMessage(QString(), QStringLiteral("<i>").repeated(2000) + QStringLiteral("notice"),
                         CONV_MESSAGE_SYSTEM);
        QCOMPARE(describe(model()),
                 (QStringList { "time", QStringLiteral("header %1 2").arg(nick), "bubble 2 2/5", "header A 1",
                                "bubble 1 2/5", "info", "live hidden" }));
        QVERIFY(bubbleAt(model(), 2)->text().wholeText().size() >= (1 << 20));
        QVERIFY(bubbleAt(model(), 4)->text().wholeText().contains(QStringLiteral("deep")));
        model().setWidth(400);
        QVERIFY(model().totalHeight > 0);
    }

    // A time row comes when more than a minute has passed since the last
    // time row, not since the last message.
    void timeRows()
    {
        receive(QStringLiteral("A"));
        fakeNow += 40000;
        receive(QStringLiteral("B"));
        fakeNow += 20000;
        receive(QStringLiteral("A"));
        fakeNow += 1;
        receive(QStringLiteral("B"));
        fakeNow += 60001;
        receive(QStringLiteral("B"));
        QCOMPARE(describe(model()),
                 (QStringList { "time", "header A 2", "bubble 2 2/5", "header B 1", "bubble 1 2/5", "header A 2",
                                "bubble 2 2/5", "time", "header B 1", "bubble 1 2/0", "time", "bubble 1 1/5",
                                "live hidden" }));
    }

    // The whole time counts, not the time of day: a message a day later at
    // the same time gets a time row, and so does one after the clock went
    // back. A time row shows the time of its message.
    void timeRowsAcrossDaysAndClockChanges()
    {
        const qint64 day = 24 * 60 * 60 * 1000;
        receive(QStringLiteral("A"));
        fakeNow += day;
        receive(QStringLiteral("A"));
        fakeNow -= 5 * 60 * 1000;
        receive(QStringLiteral("A"));
        fakeNow += 1000;
        receive(QStringLiteral("A"));
        QCOMPARE(describe(model()),
                 (QStringList { "time", "header A 2", "bubble 2 2/0", "time", "bubble 2 1/0", "time", "bubble 2 1/0",
                                "bubble 2 1/5", "live hidden" }));
        auto* last = qobject_cast<NyTimeItem*>(model().itemAt(5));
        QVERIFY(last);
        QCOMPARE(last->text().text(),
                 QDateTime::fromMSecsSinceEpoch(fakeNow - 1000).time().toString(QStringLiteral("h:mm")));
    }

    void rowCap_data()
    {
        QTest::addColumn<int>("present");
        QTest::addColumn<int>("removed");
        QTest::newRow("250 rows: the oldest goes") << 250 << 1;
        QTest::newRow("249 rows: nothing goes") << 249 << 0;
    }

    void rowCap()
    {
        QFETCH(int, present);
        QFETCH(int, removed);
        // Alternating senders add a header and a bubble each; a system line
        // adds one row.
        int i = 0;
        while (model().count() < present - (present % 2 ? 1 : 0))
            receive(i++ % 2 ? QStringLiteral("A") : QStringLiteral("B"));
        if (model().count() < present)
            room->addMessage(QString(), QStringLiteral("notice"), CONV_MESSAGE_SYSTEM);
        QCOMPARE(model().count(), present);
        QPointer<NyBaseItem> oldest = model().itemAt(0);
        QPointer<NyBaseItem> second = model().itemAt(1);

        // A minute later, from someone new: a time row, a header, a bubble.
        fakeNow += 60001;
        receive(QStringLiteral("C"));
        QCOMPARE(model().count(), 252);
        QCOMPARE(model().itemAt(0), removed ? second.data() : oldest.data());
        QCOMPARE(model().itemAt(model().count() - 1), static_cast<NyBaseItem*>(model().getLiveBubble()));
        NyTest::flushDeletes();
        QCOMPARE(oldest.isNull(), removed == 1);

        // However long the room talks, the list stays within the cap.
        for (int n = 0; n < 400; ++n) {
            if (n % 50 == 0)
                fakeNow += 60001;
            receive(n % 3 ? QStringLiteral("A") : QStringLiteral("B"));
            QVERIFY(model().count() <= 252);
        }
        QCOMPARE(model().itemAt(model().count() - 1), static_cast<NyBaseItem*>(model().getLiveBubble()));
    }

    // What the user types shows at the end of the list in the identity's
    // bubble; it goes a second after the input empties, unless typing
    // resumes first, and at once when the user's message arrives.
    void liveBubble()
    {
        receive(QStringLiteral("A"));
        NyMessageItem* live = model().getLiveBubble();
        room->setMsg(QStringLiteral("typing <b>"));
        QVERIFY(!live->isHidden());
        NyMessageItem reference(identity.get(), NySafeHtml(), 1, nullptr);
        NyGlobalController::instance()->tick.advance(100);
        NyGlobalController::instance()->tick.advance(100);
        reference.setMessage(NyHtmlSanitizer::clean(identity->formatMessage(QStringLiteral("typing <b>"))), false);
        QCOMPARE(live->text().wholeText(), reference.text().wholeText());
        QVERIFY(live->text().wholeText().contains(QStringLiteral("typing &lt;b&gt;")));
        QCOMPARE(model().itemAt(model().count() - 1), static_cast<NyBaseItem*>(live));

        room->setMsg(QString());
        QVERIFY(!live->isHidden());
        QVERIFY(model().getHideTimer().isActive());
        QCOMPARE(model().getHideTimer().interval(), 1000);
        room->setMsg(QStringLiteral("again"));
        QVERIFY(!model().getHideTimer().isActive());
        QVERIFY(!live->isHidden());

        room->setMsg(QString());
        QTRY_VERIFY_WITH_TIMEOUT(live->isHidden(), 3000);

        room->setMsg(QStringLiteral("sent now"));
        QVERIFY(!live->isHidden());
        room->addMessage(QStringLiteral("me"), identity->formatMessage(QStringLiteral("sent now")), CONV_MESSAGE_SENT);
        QVERIFY(live->isHidden());
        QVERIFY(!model().getHideTimer().isActive());
    }

    // The identity's look changes while the user types: the live bubble
    // takes the new colours and picture.
    void liveBubbleFollowsTheIdentity()
    {
        room->setMsg(QStringLiteral("hello"));
        NyMessageItem* live = model().getLiveBubble();
        QCOMPARE(live->bubbleColor(), QColor(58, 177, 222));
        identity->setColor(QColor(255, 123, 4));
        QCOMPARE(live->bubbleColor(), QColor(255, 123, 4));
        identity->setColor(QColor(58, 177, 222));
        QCOMPARE(live->bubbleColor(), QColor(58, 177, 222));
        room->setMsg(QString());
    }

    // The list's height is the sum of its visible rows, announced only on a change.
    void heightFollowsTheRows()
    {
        receive(QStringLiteral("A"));
        receive(QStringLiteral("B"));
        QSignalSpy layouts(&model(), &QAbstractItemModel::layoutChanged);
        model().setWidth(400);
        int sum = 0;
        for (int i = 0; i < model().count(); ++i)
            if (!model().itemAt(i)->isHidden())
                sum += model().itemAt(i)->heightForWidth(400);
        QCOMPARE(model().totalHeight, sum);
        const int announced = int(layouts.count());
        model().setWidth(400);
        QCOMPARE(int(layouts.count()), announced);
        room->setMsg(QStringLiteral("typing"));
        model().setWidth(400);
        QVERIFY(model().totalHeight > sum);
        room->setMsg(QString());
    }

    // A long text from an occupant, or in a system line: the room keeps it
    // whole; its row lays out no more than the first shownLength
    // characters, then a line saying that the message goes on, so that the
    // layout costs the same whatever was sent; its lines end where the line
    // breaker finds a place at once, never by cutting a word wherever it
    // must (which costs the layout seconds); and what the user copies from
    // the row is the message as it came: a selection that reaches the mark
    // takes the rest of the message with it.
    void aLongTextIsCutAndBrokenForDisplayOnly_data()
    {
        QTest::addColumn<bool>("system");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<bool>("cut");
        const QString word(100000, u'w');
        const int limit = NyMessageDocument::shownLength;
        QTest::newRow("100,000-character word") << false << word << word << true;
        QTest::newRow("word in a system line")
            << true << QStringLiteral("The topic is: ") + word << QStringLiteral("The topic is: ") + word << true;
        const QString words = QStringList(5000, QStringLiteral("fish &amp; chips")).join(QStringLiteral(", "));
        QTest::newRow("many words, markup") << false << QStringLiteral("<b>%1</b>").arg(words)
                                            << QStringList(5000, QStringLiteral("fish & chips")).join(QStringLiteral(", "))
                                            << true;
        QTest::newRow("as long as is shown") << false << QString(limit, u'w') << QString(limit, u'w') << false;
        QTest::newRow("one more") << false << QString(limit + 1, u'w') << QString(limit + 1, u'w') << true;
    }

    void aLongTextIsCutAndBrokenForDisplayOnly()
    {
        QFETCH(bool, system);
        QFETCH(QString, html);
        QFETCH(QString, plain);
        QFETCH(bool, cut);
        if (system)
            room->addMessage(QString(), html, CONV_MESSAGE_SYSTEM);
        else
            receive(QStringLiteral("A"), html);
        QCOMPARE(room->getHistory().last(), system ? html : QStringLiteral("<span>%1</span>").arg(html));
        model().setWidth(400);
        NyMessageItem* bubble = nullptr;
        NyInfoItem* info = nullptr;
        NyBaseItem* row = nullptr;
        for (int i = 0; i < model().count() && !row; ++i) {
            NyBaseItem* item = model().itemAt(i);
            if (system && (info = qobject_cast<NyInfoItem*>(item)))
                row = item;
            else if (!system && item != model().getLiveBubble() && (bubble = qobject_cast<NyMessageItem*>(item)))
                row = item;
        }
        QVERIFY(row);
        NyMessageDocument* document = system ? info->textDocument(false) : bubble->textDocument(false);
        const int width = int(document->textWidth());

        const QString mark = NyMessageDocument::shownMark();
        const QString shown = NyRemoteText::withoutBreaks(document->toPlainText());
        if (cut) {
            QVERIFY(shown.endsWith(QLatin1Char('\n') + mark));
            const QString part = shown.chopped(mark.size() + 1);
            QVERIFY(part.size() >= NyMessageDocument::shownLength - 1);
            QVERIFY(part.size() <= NyMessageDocument::shownLength);
            QVERIFY(plain.startsWith(part));
        } else {
            QCOMPARE(shown, plain);
        }
        QCOMPARE(document->isCut(), cut);
        // What is laid out is bounded, marks and all.
        QVERIFY(document->characterCount()
                < NyMessageDocument::shownLength * (1 + 1.0 / NyRemoteText::breakChunk) + mark.size() + 8);
        int lines = 0;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, block.text());
            QTextLayout* layout = block.layout();
            for (int i = 0; i + 1 < layout->lineCount(); ++i, ++lines) {
                const QTextLine line = layout->lineAt(i);
                QVERIFY(line.naturalTextWidth() <= width);
                breaks.setPosition(line.textStart() + line.textLength());
                QVERIFY2(breaks.isAtBoundary(), qPrintable(QStringLiteral("line %1").arg(i)));
            }
        }
        QVERIFY(lines > 20);

        // Copied as the user copies: from the browser the row lends.
        row->onEnter();
        QImage image(400, row->heightForWidth(400), QImage::Format_ARGB32);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        row->draw(&painter, option, QModelIndex());
        painter.end();
        NyTextBrowser_widget* browser = system ? info->text().textBrowser : bubble->text().textBrowser;
        QVERIFY(browser);
        browser->selectAll();
        browser->copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), plain);

        // From a place inside the text: to the end, or up to another place.
        const QString raw = browser->document()->toRawText();
        const int from = 30;
        const int before = int(raw.left(from).remove(NyRemoteText::breakMark).size());
        QTextCursor cursor(browser->document());
        cursor.setPosition(from);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        browser->setTextCursor(cursor);
        browser->copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), plain.mid(before));
        cursor.setPosition(from + 40, QTextCursor::KeepAnchor);
        browser->setTextCursor(cursor);
        browser->copy();
        const int to = int(raw.left(from + 40).remove(NyRemoteText::breakMark).size());
        QCOMPARE(QGuiApplication::clipboard()->text(), plain.mid(before, to - before));
        row->onLeave();
    }

    // The nick header: a pill on the sender's side and a rule to the other side.
    void nickHeaderDrawing_data()
    {
        QTest::addColumn<int>("side");
        QTest::newRow("left") << 1;
        QTest::newRow("right") << 2;
    }

    void nickHeaderDrawing()
    {
        QFETCH(int, side);
        NyUser sender;
        sender.setNick(QStringLiteral("Alice"));
        NyUserName_item header(&sender, side, nullptr);
        sender.setNick(QStringLiteral("Changed"));
        QCOMPARE(header.getNick(), QStringLiteral("Alice"));
        QFont font = NyTextComponent::defaultFont();
        font.setPointSize(7);
        const int height = header.heightForWidth(300);
        QCOMPARE(height, QFontMetrics(font).height() + 8);
        QCOMPARE(header.heightForWidth(10), height);

        // Drawn on a pixmap, as on the screen.
        QPixmap pixmap(300, height);
        pixmap.fill(Qt::white);
        QPainter painter(&pixmap);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 300, height);
        header.draw(&painter, option, QModelIndex());
        painter.end();
        const QImage image = pixmap.toImage();
        const int middle = height / 2;
        const int pillX = side == 1 ? 5 : 294;
        const int ruleX = side == 1 ? 250 : 50;
        const int farX = side == 1 ? 298 : 1;
        // The pill is dark, the rule is the border colour over white, and
        // the pill's far side stays clear of both.
        QVERIFY(qGray(image.pixel(pillX, middle)) < 160);
        QVERIFY(qGray(image.pixel(ruleX, middle)) < 255);
        QVERIFY(qGray(image.pixel(ruleX, middle)) > 160);
        QCOMPARE(image.pixel(ruleX, middle - 3), qRgb(255, 255, 255));
        QCOMPARE(image.pixel(farX, middle), qRgb(255, 255, 255));
        image.save(NyTest::outputFolder() + QStringLiteral("/NyUserName_item-side%1.png").arg(side));
    }
};

NY_TEST_MAIN(tst_NyChatModel)
#include "tst_NyChatModel.moc"
