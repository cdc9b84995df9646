/*
 * Checks the room model of one conference server: where a room's user count places it, how a later
 * report of the same name in another case replaces the earlier one, the case-blind name filter,
 * the list height for each row size and the joined marks. One profile, recording manager and
 * account are built once for the whole run and shared by every test. Each test builds its own
 * model on a server against that account. Rows are read back through DisplayRole, which carries
 * the room's record pointer.
 */
#include "NyModelFixture.h"
#include "NyRoomBrowserTestSupport.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"

#include "chatrooms/NyChatRoom_model.h"
#include "conversations/NyConversationController.h"
#include "model/NyContactController.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "shell/rooms/NyChatController.h"
#include "shell/rooms/NyChatList_controller.h"
#include "shell/rooms/NyChatRoom_data.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Two servers, so that a joined mark on one server can be shown not to reach the same room name on
// the other.
const QString serverA = QStringLiteral("conference.a.example");
const QString serverB = QStringLiteral("conference.b.example");

// The room names of the model's rows, top to bottom.
QStringList rowNames(const NyChatRoom_model& model)
{
    // Walks the model's visible rows only, so the filter tests can compare it with the rows they
    // expect to stay shown.
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names.append(qvariant_cast<NyChatRoom_data*>(model.data(model.index(row), Qt::DisplayRole))->getName());
    return names;
}

}

// The rooms of one conference server: order by users, one room per name,
// the name filter, the height of the rows and the joined marks.
class tst_NyChatRoom_model : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<NyGlobalUser> profile;
    std::unique_ptr<NyRoomBrowserTest::RecordingManager> manager;
    std::unique_ptr<NyRoomBrowserTest::Account> account;

private Q_SLOTS:
    void initTestCase()
    {
        NyModelFixture::prepare();
        NyServiceTest::startViews();
        profile = std::make_unique<NyGlobalUser>();
        manager = std::make_unique<NyRoomBrowserTest::RecordingManager>();
        account = std::make_unique<NyRoomBrowserTest::Account>(manager.get(), profile->mainMasterUser,
                                                               QStringLiteral("bob@localhost"));
    }

    // The account and manager are released and their deferred deletes flushed before the
    // controllers are killed; a second flush collects what the kills leave.
    void cleanupTestCase()
    {
        account.reset();
        manager.reset();
        NyTest::flushDeletes();
        NyChatController::kill();
        NyConversationController::kill();
        profile.reset();
        NyContactController::kill();
        NyTest::flushDeletes();
    }

    void init()
    {
        // heightFollowsTheViewMode changes the shared profile's mode, so every test starts again
        // from mode 1, where a row is 36 high.
        profile->chatViewMode = 1;
    }

    void countPositions_data()
    {
        QTest::addColumn<QVector<uint>>("counts");
        QTest::addColumn<uint>("count");
        QTest::addColumn<int>("position");
        // Traced on 10, 5, 5, 2: a count of 5 lands at 1, before both fives; 3 lands at 3, after
        // them; 1 lands at 4, past the end; 10 and 11 both land at 0.
        const QVector<uint> list = { 10, 5, 5, 2 };
        QTest::newRow("before the equal ones") << list << 5u << 1;
        QTest::newRow("after every larger one") << list << 1u << 4;
        QTest::newRow("first") << list << 11u << 0;
        QTest::newRow("equal to the first") << list << 10u << 0;
        QTest::newRow("between") << list << 3u << 3;
        QTest::newRow("empty list") << QVector<uint>() << 7u << 0;
    }

    void countPositions()
    {
        QFETCH(QVector<uint>, counts);
        QFETCH(uint, count);
        QFETCH(int, position);
        // The records live in owned while getCountPos reads them through raw pointers; each is
        // named after its own count.
        std::vector<std::unique_ptr<NyChatRoom_data>> owned;
        QVector<NyChatRoom_data*> rooms;
        for (uint users : counts) {
            owned.push_back(std::make_unique<NyChatRoom_data>(QString::number(users), QString(), users, nullptr));
            rooms.append(owned.back().get());
        }
        // getCountPos is a static member of NyChatController and needs no model.
        QCOMPARE(NyChatController::getCountPos(rooms, count), position);
    }

    // A new room goes before the rooms with as many users; a room reported
    // again in another letter case replaces the earlier one wherever it was.
    void roomsStaySortedAndUnique()
    {
        NyChatRoom_model model(account.get(), serverA);
        model.addRoom(QStringLiteral("ten"), QStringLiteral("10"), 10);
        model.addRoom(QStringLiteral("five"), QStringLiteral("5"), 5);
        model.addRoom(QStringLiteral("also5"), QStringLiteral("5"), 5);
        model.addRoom(QStringLiteral("new5"), QStringLiteral("5"), 5);
        // ten goes first; each new 5 is placed ahead of the fives already there, so new5, the last
        // added, comes before also5 and five.
        QCOMPARE(rowNames(model), QStringList({ "ten", "new5", "also5", "five" }));

        model.addRoom(QStringLiteral("room"), QStringLiteral("first"), 1);
        model.addRoom(QStringLiteral("ROOM"), QStringLiteral("second"), 7);
        // ROOM with 7 users drops the earlier room from the end and is placed after ten, before
        // the fives, under its new spelling.
        QCOMPARE(rowNames(model), QStringList({ "ten", "ROOM", "new5", "also5", "five" }));
        NyChatRoom_data* room = model.findRoom(QStringLiteral("Room"));
        QVERIFY(room);
        QCOMPARE(room->getDescription(), QStringLiteral("second"));
        QCOMPARE(room->getParticipants(), 7u);
        // Five entries: the replaced room leaves the registry rather than staying as a sixth.
        QCOMPARE(NyChatList_controller::instance()->getEntries().size(), 5);

        // Clearing the model also empties the registry.
        model.clear();
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(NyChatList_controller::instance()->getEntries().isEmpty());
    }

    // The filter hides by name, without regard to case, and reports a match.
    void filter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QStringList>("shown");
        // An empty filter shows every row yet reports no match.
        QTest::newRow("empty shows all") << "" << false << QStringList({ "xaby", "Lobby", "hall" });
        QTest::newRow("no match hides all") << "zzz" << false << QStringList();
        QTest::newRow("capitals find lower case") << "AB" << true << QStringList({ "xaby" });
        QTest::newRow("several") << "l" << true << QStringList({ "Lobby", "hall" });
    }

    void filter()
    {
        QFETCH(QString, text);
        QFETCH(bool, found);
        QFETCH(QStringList, shown);
        NyChatRoom_model model(account.get(), serverA);
        model.addRoom(QStringLiteral("xaby"), QString(), 9);
        model.addRoom(QStringLiteral("Lobby"), QString(), 5);
        model.addRoom(QStringLiteral("hall"), QString(), 2);
        QSignalSpy heights(&model, &NyChatRoom_model::refreshHeight);
        QCOMPARE(model.setFilter(text), found);
        QCOMPARE(rowNames(model), shown);
        // The reported height is the shown rows times 36: for example, "l" keeps Lobby and hall,
        // giving 72.
        QCOMPARE(heights.last().at(0).toUInt(), uint(shown.size() * 36));
        QCOMPARE(NyChatList_controller::instance()->visibleRoomCount(), uint(shown.size()));
    }

    // A room that arrives under a filter is hidden unless it matches.
    void roomsArrivingUnderAFilter()
    {
        NyChatRoom_model model(account.get(), serverA);
        // The filter is set before any room arrives, so each room is checked as it is added.
        model.setFilter(QStringLiteral("game"));
        model.addRoom(QStringLiteral("chess"), QString(), 3);
        model.addRoom(QStringLiteral("Games"), QString(), 2);
        QCOMPARE(rowNames(model), QStringList({ "Games" }));
        // chess stays in the model, and findRoom still finds it; it is only hidden.
        QVERIFY(model.findRoom(QStringLiteral("chess"))->isHidden());
    }

    // The list is as tall as its shown rows at the profile's row size.
    void heightFollowsTheViewMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<uint>("height");
        // Three rows each: 3 × 52 = 156 for large, 3 × 20 = 60 for small, 3 × 36 = 108 for medium;
        // mode 7 falls back to medium.
        QTest::newRow("large") << 2 << 156u;
        QTest::newRow("small") << 0 << 60u;
        QTest::newRow("medium") << 1 << 108u;
        QTest::newRow("any other") << 7 << 108u;
    }

    void heightFollowsTheViewMode()
    {
        QFETCH(int, mode);
        QFETCH(uint, height);
        NyChatRoom_model model(account.get(), serverA);
        for (const char* name : { "a", "b", "c" })
            model.addRoom(QString::fromLatin1(name), QString(), 1);
        QSignalSpy heights(&model, &NyChatRoom_model::refreshHeight);
        profile->chatViewMode = mode;
        model.refresh();
        QCOMPARE(heights.last().at(0).toUInt(), height);
        // The picture is 4 smaller than a row: 156 / 3 - 4 = 48 for large, 32 for medium, 16 for
        // small.
        const int side = int(height / 3) - 4;
        QCOMPARE(model.getRoomPicture().size(), QSize(side, side));
        // Every record shows the one shared picture.
        QCOMPARE(model.findRoom(QStringLiteral("b"))->getPicture(), &model.getRoomPicture());
    }

    void dataOutsideTheRows()
    {
        NyChatRoom_model model(account.get(), serverA);
        model.addRoom(QStringLiteral("only"), QString(), 1);
        // DisplayRole and EditRole both answer for a row, DecorationRole does not, and index 1
        // lies past the single row.
        QVERIFY(model.data(model.index(0), Qt::DisplayRole).isValid());
        QVERIFY(model.data(model.index(0), Qt::EditRole).isValid());
        QVERIFY(!model.data(model.index(0), Qt::DecorationRole).isValid());
        QVERIFY(!model.data(model.index(1), Qt::DisplayRole).isValid());
        QCOMPARE(model.data(model.index(0), Qt::DisplayRole).typeName(), "NyChatRoom_data*");
    }

    // A null record changes nothing; a stranger's record is not deleted.
    void removingRecords()
    {
        NyChatRoom_model model(account.get(), serverA);
        model.addRoom(QStringLiteral("mine"), QString(), 1);
        // The spy counts model resets, which a removal is expected to cause.
        QSignalSpy resets(&model, &NyChatRoom_model::modelReset);
        model.removeRoom(nullptr);
        // A null record returns before any reset.
        QCOMPARE(resets.count(), 0);
        NyChatRoom_data stranger(QStringLiteral("stranger"), QString(), 2, nullptr);
        model.removeRoom(&stranger);
        // A record the model never held still resets the model.
        QCOMPARE(resets.count(), 1);
        // The stranger is read after the call, so the model must not have deleted it.
        QCOMPARE(stranger.getName(), QStringLiteral("stranger"));
        // Lookup ignores case, so MINE finds the room added as mine.
        model.removeRoom(model.findRoom(QStringLiteral("MINE")));
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.findRoom(QStringLiteral("mine")));
    }

    // A room is marked joined by its whole address: the same room name on
    // another server of the account stays unmarked.
    void joinedByFullAddress()
    {
        NyChatRoom_model onA(account.get(), serverA);
        NyChatRoom_model onB(account.get(), serverB);
        onA.addRoom(QStringLiteral("lobby"), QString(), 3);
        onA.addRoom(QStringLiteral("top"), QString(), 9);
        onB.addRoom(QStringLiteral("lobby"), QString(), 3);
        QSignalSpy changedA(&onA, &NyChatRoom_model::dataChanged);
        QSignalSpy changedB(&onB, &NyChatRoom_model::dataChanged);

        // The address is opened with other letter cases than the room and server were added with.
        account->OnConversationOpen(QStringLiteral("Lobby@") + serverA.toUpper(), CONV_CHAT);
        QVERIFY(onA.findRoom(QStringLiteral("lobby"))->isJoined());
        QVERIFY(!onB.findRoom(QStringLiteral("lobby"))->isJoined());
        QCOMPARE(changedA.count(), 1);
        // lobby is row 1 because top, with 9 users, sorts ahead of it.
        QCOMPARE(changedA.first().at(0).value<QModelIndex>().row(), 1);
        QCOMPARE(changedB.count(), 0);

        // A room that arrives while it is open comes marked.
        onA.addRoom(QStringLiteral("LOBBY"), QString(), 4);
        QVERIFY(onA.findRoom(QStringLiteral("lobby"))->isJoined());
        onB.addRoom(QStringLiteral("LOBBY"), QString(), 4);
        QVERIFY(!onB.findRoom(QStringLiteral("lobby"))->isJoined());

        // Closing by the lowercase address takes the mark off again.
        account->CloseChat(QStringLiteral("lobby@") + serverA);
        QVERIFY(!onA.findRoom(QStringLiteral("lobby"))->isJoined());
        NyTest::flushDeletes();
    }

    // A reported name that would make another address is never marked.
    void oddNamesAreNeverMarked()
    {
        NyChatRoom_model model(account.get(), serverA);
        // The room name itself contains an @ and another server, so joining it on serverA would
        // produce a different address.
        model.addRoom(QStringLiteral("x@") + serverB, QString(), 3);
        // This opens exactly the address that the odd name would join, and it still must not mark
        // the room.
        account->OnConversationOpen(QStringLiteral("x@") + serverB + QLatin1Char('@') + serverA, CONV_CHAT);
        QVERIFY(!model.findRoom(QStringLiteral("x@") + serverB)->isJoined());
        account->CloseAllChat();
        NyTest::flushDeletes();
    }
};

NY_TEST_MAIN(tst_NyChatRoom_model)
#include "tst_NyChatRoom_model.moc"
