/*
 * Runs each test against one group room, "lobby", on a test account whose owner is a coloured
 * master identity. initTestCase must run first: it prepares the model fixture and contact
 * controller, builds the identity and account, and routes every own-name alert into the alerts
 * vector. init then clears the alerts and has the chat controller add the room. cleanup deletes
 * the room and flushes pending deletes, so the next test starts with no members and no history.
 * The Added helper records the sender and cleaned text of each chatMessageAdded, so a test can
 * check what the room announced for one addMessage call.
 */
#include "NyModelFixture.h"
#include "NyTestAccount.h"
#include "NyTestSupport.h"

#include "core/NyHtmlSanitizer.h"
#include "model/NyChat.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyMasterUser.h"
#include "model/NyMessageMarkup.h"
#include "shell/rooms/NyChatController.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

const QString roomName = QStringLiteral("lobby@conference.localhost");

// What chatMessageAdded carried.
struct Added
{
    // The lambda captures this, and the connection's context is the member QObject, so the
    // connection ends when the Added goes out of scope at the end of a test and never writes into
    // a destroyed object.
    explicit Added(NyChat* room)
    {
        QObject::connect(room, &NyChat::chatMessageAdded, &context,
                         [this](NyUser* sender, const QString&, const NySafeHtml& html, convMessageType) {
                             senders.append(sender);
                             texts.append(html);
                         });
    }
    QObject context;
    QVector<NyUser*> senders;
    // The text as the room announced it to its rows, which messagesAreCleanedOnEntry cleans a
    // second time to show it is already clean.
    QVector<NySafeHtml> texts;
};

}

// A joined room: its members, its history, the sender and look of its
// messages and the own-name alert.
class tst_NyChat : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<NyMasterUser> identity;
    // Holds a raw pointer to identity, so identity must outlive it; cleanupTestCase resets the
    // account, and identity goes only with the test object.
    std::unique_ptr<NyTestAccount> account;
    NyChat* room = nullptr;
    // Rooms passed to the alert seam, one entry per alert; cleared in init, so a test counts only
    // its own alerts.
    QVector<NyChat*> alerts;

private Q_SLOTS:
    void initTestCase()
    {
        NyModelFixture::prepare();
        NyContactController::instance()->Creating();
        identity = std::make_unique<NyMasterUser>();
        identity->setColor(QColor(58, 177, 222));
        account = std::make_unique<NyTestAccount>(identity.get());
        // The seam captures this; cleanupTestCase clears it so the lambda is not called after the
        // test object is gone.
        NyChat::setAlertSeam([this](NyChat& alerted) { alerts.append(&alerted); });
    }

    void init()
    {
        alerts.clear();
        // A new room for each test; cleanup deletes it under the same account and name.
        room = NyChatController::instance()->addChat(account.get(), roomName);
    }

    void cleanup()
    {
        NyChatController::instance()->deleteChat(account.get(), roomName);
        // Only after this flush is a removed member's QPointer null, as
        // removingAMemberAndAStranger checks.
        NyTest::flushDeletes();
    }

    void cleanupTestCase()
    {
        NyChat::setAlertSeam({});
        // The chat controller made the rooms with this account, so it is killed before the account
        // is reset.
        NyChatController::kill();
        account.reset();
        NyContactController::kill();
    }

    // A second report of a member keeps the first nick and adds nothing.
    void memberReportedTwiceIsAddedOnce()
    {
        int added = 0;
        QObject context;
        connect(room, &NyChat::chatUserAdded, &context, [&added](NyContactUser&) { ++added; });
        NyContactUser* first = room->AddUser(QStringLiteral("dave"), QStringLiteral("Dave"));
        // Same nick, other display name: the existing member comes back, no second chatUserAdded,
        // and the first name "Dave" stays.
        NyContactUser* second = room->AddUser(QStringLiteral("dave"), QStringLiteral("Other"));
        QCOMPARE(second, first);
        QCOMPARE(added, 1);
        QCOMPARE(first->getLogin(), roomName + QStringLiteral("/dave"));
        QCOMPARE(first->getNick(), QStringLiteral("Dave"));
        QCOMPARE(first->getContactType(), CONTACT_CHAT);
        QCOMPARE(first->getStatus(), Online);
        // A member's colour is one of the style's palette colours.
        QVERIFY(NyStyle::instance()->palette.contains(first->getColor()));
        // Member logins are compared exactly.
        QVERIFY(!room->getUser(roomName + QStringLiteral("/Dave")));
    }

    void removingAMemberAndAStranger()
    {
        NyContactUser* member = room->AddUser(QStringLiteral("dave"), QString());
        QPointer<NyContactUser> guard(member);
        int removed = 0;
        QObject context;
        connect(room, &NyChat::chatUserRemoved, &context, [&removed](NyContactUser&) { ++removed; });
        // An unknown nick removes nothing and emits no chatUserRemoved.
        room->removeUser(QStringLiteral("nobody"));
        QCOMPARE(removed, 0);
        room->removeUser(QStringLiteral("dave"));
        QCOMPARE(removed, 1);
        QVERIFY(room->getUsers().isEmpty());
        NyTest::flushDeletes();
        QVERIFY(!guard);
    }

    // Members come and go, and a renamed member is reported gone under its
    // old nick and new under the new one: lookups by login find exactly the
    // present members, nicks differing in case are different members, and
    // the list keeps the order of arrival.
    void lookupsFollowArrivalsAndDepartures_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");

        // Each step "+nick" adds and "-nick" removes a member; present is the expected order of
        // getUsers, and absent are nicks whose logins must not resolve.
        QTest::newRow("removed from the middle")
            << QStringList { "+dave", "+erin", "+frank", "-erin" } << QStringList { "dave", "frank" }
            << QStringList { "erin" };
        // A member who leaves and comes back is placed after those still present, not in the old
        // place.
        QTest::newRow("back after leaving goes last")
            << QStringList { "+dave", "+erin", "+frank", "-dave", "+dave" }
            << QStringList { "erin", "frank", "dave" } << QStringList {};
        QTest::newRow("renamed")
            << QStringList { "+dave", "+erin", "-dave", "+davide" } << QStringList { "erin", "davide" }
            << QStringList { "dave" };
        // A rename that changes only case leaves the old spelling and an upper-case one
        // unresolved: lookups are exact.
        QTest::newRow("renamed in case only")
            << QStringList { "+dave", "+erin", "-dave", "+Dave" } << QStringList { "erin", "Dave" }
            << QStringList { "dave", "DAVE" };
        QTest::newRow("two nicks differing in case")
            << QStringList { "+dave", "+Dave", "-dave" } << QStringList { "Dave" } << QStringList { "dave" };
        // Removing dave a second time finds nobody and changes nothing.
        QTest::newRow("everyone gone")
            << QStringList { "+dave", "+erin", "-erin", "-dave", "-dave" } << QStringList {}
            << QStringList { "dave", "erin" };
    }

    void lookupsFollowArrivalsAndDepartures()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        const QString prefix = roomName + QLatin1Char('/');
        for (const QString& step : steps) {
            if (step.startsWith(QLatin1Char('+')))
                room->AddUser(step.mid(1), QString());
            else
                room->removeUser(step.mid(1));
        }
        QStringList order;
        for (NyContactUser* member : room->getUsers())
            order.append(member->getLogin().mid(prefix.size()));
        QCOMPARE(order, present);
        // Lookup by login and the list agree: the member found is the object at the same index.
        for (int i = 0; i < present.size(); ++i)
            QCOMPARE(room->getUser(prefix + present.at(i)), room->getUsers().at(i));
        for (const QString& nick : absent)
            QVERIFY2(!room->getUser(prefix + nick), qPrintable(nick));
        // Only logins of this room name its members.
        QVERIFY(!room->getUser(QStringLiteral("other@conference.localhost/") + present.value(0, "dave")));
    }

    void destroyingTheRoomDeletesItsMembers()
    {
        QPointer<NyContactUser> member = room->AddUser(QStringLiteral("erin"), QString());
        QSignalSpy closed(NyChatController::instance(), &NyChatController::chatDeleted);
        // Deleting an existing room reports success, and its members go with it once deletes are
        // flushed.
        QVERIFY(NyChatController::instance()->deleteChat(account.get(), roomName));
        NyTest::flushDeletes();
        QVERIFY(!member);
        // Adds the room again so room is not left dangling and cleanup has a room to delete.
        room = NyChatController::instance()->addChat(account.get(), roomName);
    }

    void historyKeepsAtMost501Entries()
    {
        // Fills the history with 501 entries, "0" to "500".
        for (int i = 0; i < 501; ++i)
            room->addMessage(QStringLiteral("x"), QString::number(i), CONV_MESSAGE_RECEIVED);
        QCOMPARE(room->getHistory().size(), 501);
        // The 502nd entry drops the oldest, "0", so "1" comes first and "new" last.
        room->addMessage(QStringLiteral("x"), QStringLiteral("new"), CONV_MESSAGE_RECEIVED);
        QCOMPARE(room->getHistory().size(), 501);
        QCOMPARE(room->getHistory().first(), QStringLiteral("1"));
        QCOMPARE(room->getHistory().last(), QStringLiteral("new"));
    }

    // A room joined again gets the server's recent history and its subject
    // line once more. Each entry: "who|text|seconds|kind", seconds after
    // t0 the time the server gives (empty: the message comes as it is
    // written, about 100 s after t0), kind "r" a message, "s" the
    // library's system line; a line "again" is the room joined again. The
    // room then shows these texts.
    void replayedHistoryShowsOnce_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("shown");
        // "three" and "four" carry no server time, so they are stamped as they arrive, about 100 s
        // after t0.
        const QStringList first { "ann|one|0|r", "bob|two|10|r", "|topic set|5|s", "ann|three||r", "bob|four||r" };
        // Every replayed entry was shown before, so only "again" is added, although "three" and
        // "four" now come with server times of 20 and 25 s.
        QTest::newRow("the same history again")
            << first + QStringList { "again", "ann|one|0|r", "bob|two|10|r", "ann|three|20|r", "bob|four|25|r",
                                     "|topic set|5|s" }
            << QStringList { "one", "two", "topic set", "three", "four", "again" };
        // "five" at 60 s was never shown, so it follows the rejoin line.
        QTest::newRow("written while away, after the shown ones")
            << first + QStringList { "again", "ann|one|0|r", "bob|two|10|r", "ann|three|20|r", "bob|four|25|r",
                                     "ann|five|60|r", "|topic set|5|s" }
            << QStringList { "one", "two", "topic set", "three", "four", "again", "five" };
        // Said again while away: the same sender and text, a later time.
        QTest::newRow("the same words written again")
            << first + QStringList { "again", "ann|one|0|r", "bob|two|10|r", "ann|three|20|r", "bob|four|25|r",
                                     "ann|one|30|r", "|topic set|5|s" }
            << QStringList { "one", "two", "topic set", "three", "four", "again", "one" };
        // "one" from bob differs in sender and "two" at 900 s differs in time from the shown
        // entries, so both show again.
        QTest::newRow("another sender, another time")
            << first + QStringList { "again", "bob|one|0|r", "ann|two|900|r" }
            << QStringList { "one", "two", "topic set", "three", "four", "again", "one", "two" };
        QTest::newRow("a new subject")
            << first + QStringList { "again", "|topic changed|40|s" }
            << QStringList { "one", "two", "topic set", "three", "four", "again", "topic changed" };
        // bob's "four" is dropped as shown before, but the two alike "ok" entries of the replay
        // both show: they are not matched against each other.
        QTest::newRow("alike twice while away")
            << first + QStringList { "again", "bob|four|25|r", "ann|ok|50|r", "ann|ok|50|r" }
            << QStringList { "one", "two", "topic set", "three", "four", "again", "ok", "ok" };
        // Joined once, alike messages of the history all show.
        QTest::newRow("no rejoin") << QStringList { "ann|one|0|r", "ann|one|0|r" }
                                   << QStringList { "one", "one" };
    }

    void replayedHistoryShowsOnce()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, shown);
        // Placing t0 100 s back makes untimed messages land about 100 s after it, and every given
        // time falls before the present.
        const QDateTime t0 = QDateTime::currentDateTimeUtc().addSecs(-100);
        for (const QString& line : lines) {
            if (line == QLatin1String("again")) {
                // Marks the start of a replay before the system line, so the later entries are
                // compared with what was already shown while the "again" line itself is kept.
                room->historyReplayStarts();
                room->addMessage(QString(), QStringLiteral("again"), CONV_MESSAGE_SYSTEM);
                continue;
            }
            const QStringList part = line.split(QLatin1Char('|'));
            // An empty seconds field gives an invalid QDateTime, meaning the server gave no time.
            const QDateTime sent = part.at(2).isEmpty() ? QDateTime() : t0.addSecs(part.at(2).toInt());
            room->addMessage(part.at(0), part.at(1),
                             part.at(3) == QLatin1String("s") ? CONV_MESSAGE_SYSTEM : CONV_MESSAGE_RECEIVED, sent);
        }
        QCOMPARE(QStringList(room->getHistory().cbegin(), room->getHistory().cend()), shown);
    }

    // Who sent a message, and whether it alerts: the login's local part in
    // the text of a member's message (received or system), in any case.
    void sendersAndAlerts_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("type");
        // Expected sender of the announced message: 0 none, 1 the identity, 2 the member dave.
        QTest::addColumn<int>("sender"); // 0 none, 1 identity, 2 member
        QTest::addColumn<bool>("alert");
        const QString plain = QStringLiteral("<span>hello</span>");
        QTest::newRow("member, plain") << "carol@localhost" << "dave" << plain << int(CONV_MESSAGE_RECEIVED) << 2 << false;
        QTest::newRow("member names me") << "carol@localhost" << "dave" << "<b>hi CaRoL!</b>"
                                         << int(CONV_MESSAGE_RECEIVED) << 2 << true;
        QTest::newRow("system line of a member") << "carol@localhost" << "dave" << "CAROL"
                                                 << int(CONV_MESSAGE_SYSTEM) << 2 << true;
        // Sent by the own nick: the sender is the identity and no alert comes, though the text
        // holds the name.
        QTest::newRow("own message") << "carol@localhost" << "carol" << "carol" << int(CONV_MESSAGE_SENT) << 1 << false;
        // "ghost" is not a member, so the sender is null and its text cannot alert.
        QTest::newRow("stranger") << "carol@localhost" << "ghost" << "carol" << int(CONV_MESSAGE_RECEIVED) << 0 << false;
        // A login that is a tag or style name never alerts on markup alone.
        QTest::newRow("login span, markup") << "span@localhost" << "dave" << plain << int(CONV_MESSAGE_RECEIVED) << 2
                                            << false;
        // The markup written for the message holds the word "color" only in its styling, while the
        // visible text is "hello", so no alert.
        QTest::newRow("login color, markup") << "color@localhost" << "dave"
                                             << NyMessageMarkup::write(QStringLiteral("Arial"), Qt::red, Qt::black,
                                                                       QStringLiteral("hello"))
                                             << int(CONV_MESSAGE_RECEIVED) << 2 << false;
        QTest::newRow("login span, text") << "span@localhost" << "dave" << "<span>span it</span>"
                                          << int(CONV_MESSAGE_RECEIVED) << 2 << true;
        // "amp" appears only inside the entity for the ampersand, not in the text read, so no
        // alert.
        QTest::newRow("escaped text") << "amp@localhost" << "dave" << "a &amp; b" << int(CONV_MESSAGE_RECEIVED) << 2
                                      << false;
        // What a reader sees counts, however the markup spells it.
        const int received = int(CONV_MESSAGE_RECEIVED);
        QTest::newRow("name in a link") << "carol@localhost" << "dave" << "<a href=\"http://x\">ask <u>Carol</u></a>"
                                        << received << 2 << true;
        QTest::newRow("name split by tags") << "carol@localhost" << "dave" << "hi ca<b>r</b><i style='x'>ol</i>!"
                                            << received << 2 << true;
        // Numeric references, decimal and hex, are decoded before matching, and the match ignores
        // case.
        QTest::newRow("name in references") << "carol@localhost" << "dave" << "&#99;a&#X52;ol" << received << 2 << true;
        QTest::newRow("name after a reference") << "carol@localhost" << "dave" << "&lt;carol&gt;" << received << 2
                                                << true;
        // The name sits only in the link target, which a reader does not see.
        QTest::newRow("name in a link target") << "carol@localhost" << "dave" << "<a href=\"http://carol.x/>\">x</a>"
                                               << received << 2 << false;
        // A line break, a non-breaking space or a picture between the halves means the reader sees
        // no whole name.
        QTest::newRow("name cut by a line") << "carol@localhost" << "dave" << "ca<br>rol" << received << 2 << false;
        QTest::newRow("name cut by a space") << "carol@localhost" << "dave" << "ca&nbsp;rol" << received << 2 << false;
        QTest::newRow("name cut by a picture") << "carol@localhost" << "dave"
                                               << "ca<img src=\"nyData/nySmileys/smile.png\">rol" << received << 2
                                               << false;
    }

    void sendersAndAlerts()
    {
        QFETCH(QString, login);
        QFETCH(QString, who);
        QFETCH(QString, html);
        QFETCH(int, type);
        QFETCH(int, sender);
        QFETCH(bool, alert);
        // Each row sets its own login, so the local part that alerts changes per row.
        account->setLogin(login);
        NyContactUser* dave = room->AddUser(QStringLiteral("dave"), QStringLiteral("Dave"));
        // Connected after dave is added, so only the one message is recorded.
        Added added(room);
        room->addMessage(who, html, convMessageType(type));
        QCOMPARE(added.senders.size(), 1);
        // Maps the code to the expected pointer; the cast gives both branches the type NyUser*.
        NyUser* expected = sender == 0 ? nullptr : sender == 1 ? static_cast<NyUser*>(identity.get()) : dave;
        QCOMPARE(added.senders.first(), expected);
        // alerts was cleared in init, so this counts alerts from this message only.
        QCOMPARE(alerts.size(), alert ? 1 : 0);
    }

    // A message is cleaned as it enters the room, whoever sent it: what the
    // room announces to its rows, its entry and its toasts names no file.
    void messagesAreCleanedOnEntry_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<int>("type");
        QTest::newRow("member") << "dave" << int(CONV_MESSAGE_RECEIVED);
        QTest::newRow("stranger") << "ghost" << int(CONV_MESSAGE_RECEIVED);
        QTest::newRow("system line") << "" << int(CONV_MESSAGE_SYSTEM);
        QTest::newRow("own echo") << "carol" << int(CONV_MESSAGE_SENT);
    }

    void messagesAreCleanedOnEntry()
    {
        QFETCH(QString, who);
        QFETCH(int, type);
        room->AddUser(QStringLiteral("dave"), QStringLiteral("Dave"));
        // Each part refers to a file: a style url, a picture, a style import, a linked sheet and a
        // table background.
        const QString html = QStringLiteral("<span style='background: url(/tmp/x.png)'>look</span>"
                                            "<img src='/tmp/x.png'><style>@import url(/tmp/x.css);</style>"
                                            "<link rel='stylesheet' type='text/css' href='/tmp/x.css'>"
                                            "<table background='/tmp/x.png'><tr><td><b>here</b></td></tr></table>");
        Added added(room);
        room->addMessage(who, html, convMessageType(type));
        QCOMPARE(added.texts.size(), 1);
        const QString shown = added.texts.first().html();
        // Cleaning the announced text again changes nothing, so it is already in cleaned form.
        QCOMPARE(shown, NyHtmlSanitizer::clean(shown).html());
        QVERIFY2(shown.contains(QLatin1String("look")) && shown.contains(QLatin1String("<b>here</b>")),
                 qPrintable(shown));
        // Checked ignoring case, none of the file-naming parts survive, while "look" and the bold
        // "here" do.
        for (const char* part : { "url(", "<img", "@import", "<link", "background=", "/tmp/" })
            QVERIFY2(!shown.contains(QLatin1String(part), Qt::CaseInsensitive), qPrintable(shown));
        // The history keeps what came.
        QCOMPARE(room->getHistory().last(), html);
    }

    // A member's look comes from the markup of its messages; the user's own
    // never changes a member.
    void memberLookFromMarkup()
    {
        NyContactUser* dave = room->AddUser(QStringLiteral("dave"), QStringLiteral("Dave"));
        const QString html = NyMessageMarkup::write(QStringLiteral("Liberation Serif"), QColor(0x12, 0x34, 0x56),
                                                    QColor(0x65, 0x43, 0x21), QStringLiteral("hi"));
        room->addMessage(QStringLiteral("dave"), html, CONV_MESSAGE_RECEIVED);
        // The received markup sets dave's colour and text colour to the colours it was written
        // with.
        QCOMPARE(dave->getColor(), QColor(0x12, 0x34, 0x56));
        QCOMPARE(dave->getTextColor(), QColor(0x65, 0x43, 0x21));
        const QString own = NyMessageMarkup::write(QStringLiteral("Arial"), Qt::green, Qt::blue, QStringLiteral("x"));
        // A sent message under dave's nick leaves his colour as it was.
        room->addMessage(QStringLiteral("dave"), own, CONV_MESSAGE_SENT);
        QCOMPARE(dave->getColor(), QColor(0x12, 0x34, 0x56));
    }

    void typedTextSignalsChangesOnly()
    {
        QSignalSpy changed(room, &NyChat::chatMsgUpdated);
        room->setMsg(QStringLiteral("abc"));
        room->setMsg(QStringLiteral("abc"));
        room->setMsg(QStringLiteral("ab"));
        // Three calls, two signals: the repeated "abc" changes nothing and emits nothing.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(room->getMsg(), QStringLiteral("ab"));
        // The short name is the part of the room name before the "@"; the room's colour is the
        // identity's.
        QCOMPARE(room->getShortName(), QStringLiteral("lobby"));
        QCOMPARE(room->getColor(), identity->getColor());
    }
};

NY_TEST_MAIN(tst_NyChat)
#include "tst_NyChat.moc"
