/*
 * Tests the process-wide registry of open chat rooms, reached through
 * NyChatController::instance(). It covers the static helpers for sorted position and short name,
 * opening and closing a room through a test account, per-account lookup, bulk closing, selection,
 * and removing a saved room. init gives each test a fresh RecordingManager and two accounts
 * numbered 1 and 2. cleanup destroys them and then requires the registry to be empty, so every
 * test must leave no room open. The identity outlives all tests, and the singletons are killed
 * only after it.
 */
#include "NyChatTestSupport.h"
#include "NyModelFixture.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"

#include "model/NyChat.h"
#include "model/NyChatContact.h"
#include "model/NyContactController.h"
#include "model/NyMasterUser.h"
#include "shell/rooms/NyChatController.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using NyChatTest::RecordingManager;
using NyChatTest::RoomAccount;

namespace {

// The rooms one registry signal carried, by name, in order. The signals
// carry a reference, which QSignalSpy cannot keep.
class RoomSignals : public QObject
{
public:
    // A template, so one helper serves chatAdded, chatDeleted and chatSelected alike: any registry
    // signal whose argument is NyChat&.
    template <typename Signal>
    explicit RoomSignals(Signal signal)
    {
        // The helper is the connection context, so recording stops when it goes out of scope at
        // the end of the test.
        connect(NyChatController::instance(), signal, this, [this](NyChat& chat) {
            names.append(chat.getName());
            // Receivers may still read the room: it is gone from the list only.
            stillListed.append(NyChatController::instance()->getChats().contains(&chat));
        });
    }
    QStringList names;
    // Runs parallel to names. Entry i tells whether room i was still in getChats() when its signal
    // fired.
    QVector<bool> stillListed;
};

// Turns a room list into names, so results compare as plain string lists.
QStringList roomNames(const QVector<NyChat*>& chats)
{
    QStringList names;
    for (NyChat* chat : chats)
        names.append(chat->getName());
    return names;
}

// An account whose close request never reaches the registry.
class StubbornAccount : public RoomAccount
{
public:
    using RoomAccount::RoomAccount;
    // Only counts the request and never passes it on, so the registry never hears of the close
    // from this account.
    void CloseChat(QString) override { ++asked; }
    int asked = 0;
};

}

// The registry of open rooms: ordering helpers, the road of a room from its
// opening to its closing, and closing in bulk.
class tst_NyChatController : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<NyMasterUser> identity;
    std::unique_ptr<RecordingManager> manager;
    std::unique_ptr<RoomAccount> first;
    std::unique_ptr<RoomAccount> second;

private Q_SLOTS:
    void initTestCase()
    {
        NyModelFixture::prepare();
        NyServiceTest::startViews();
        identity = std::make_unique<NyMasterUser>();
    }

    void init()
    {
        // A fresh manager per test makes manager->closes start empty each time.
        manager = std::make_unique<RecordingManager>();
        first = std::make_unique<RoomAccount>(manager.get(), identity.get(), 1);
        second = std::make_unique<RoomAccount>(manager.get(), identity.get(), 2);
    }

    void cleanup()
    {
        // The accounts go before the manager they were built with. The check after flushDeletes
        // then requires every room from the test to be gone from the registry.
        first.reset();
        second.reset();
        manager.reset();
        NyTest::flushDeletes();
        QVERIFY(NyChatController::instance()->getChats().isEmpty());
    }

    void cleanupTestCase()
    {
        identity.reset();
        // Runs after the identity is destroyed, so the singletons are the last things ended.
        NyChatController::kill();
        NyContactController::kill();
    }

    void chatPosition_data()
    {
        QTest::addColumn<QStringList>("saved");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("position");
        // Names compare case-insensitively, and a new name goes after equal ones. For example,
        // "abc" falls between "a" and "abcd" at 1, and "BOB" goes after both "Bob" and "bob" at 2.
        QTest::newRow("strict prefix sorts first") << QStringList { "a", "abcd" } << "abc" << 1;
        QTest::newRow("after equal names") << QStringList { "Bob", "bob" } << "BOB" << 2;
        QTest::newRow("empty list") << QStringList {} << "room" << 0;
        QTest::newRow("empty name first") << QStringList { "a", "b" } << "" << 0;
        QTest::newRow("after a shorter name") << QStringList { "ab" } << "abc" << 1;
        QTest::newRow("before a longer name") << QStringList { "abc" } << "ab" << 0;
        QTest::newRow("last") << QStringList { "a@x", "b@x" } << "c@x" << 2;
        QTest::newRow("middle, case ignored") << QStringList { "Alpha", "charlie" } << "BRAVO" << 1;
        // "é" sorts after "z" because its code unit is higher, which puts it at 1.
        QTest::newRow("code units, not locale") << QStringList { "z" } << QString::fromUtf8("é") << 1;
    }

    void chatPosition()
    {
        QFETCH(QStringList, saved);
        QFETCH(QString, name);
        QFETCH(int, position);
        QVector<NyChatContact*> list;
        for (const QString& savedName : saved)
            list.append(new NyChatContact(first.get(), savedName, true));
        QCOMPARE(NyChatController::getChatPos(list, name), position);
    }

    void shortName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shortName");
        // The short name is the text before the first "@": "a@b@c" gives "a", "@s" gives "", and a
        // name without "@" is kept whole.
        QTest::newRow("room and server") << "r@s" << "r";
        QTest::newRow("no at-sign") << "r" << "r";
        QTest::newRow("two at-signs") << "a@b@c" << "a";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("server only") << "@s" << "";
    }

    void shortName()
    {
        QFETCH(QString, name);
        QFETCH(QString, shortName);
        QCOMPARE(NyChatController::getShortName(name), shortName);
    }

    // The user's own close leaves the registry at once; the library's later
    // report of the same close changes nothing.
    void openAndCloseARoom()
    {
        RoomSignals added(&NyChatController::chatAdded);
        RoomSignals deleted(&NyChatController::chatDeleted);
        QSignalSpy opened(first.get(), &NyServiceInterpreter::serviceChat_opened);
        QSignalSpy closed(first.get(), &NyServiceInterpreter::serviceChat_closed);

        // Opening a chat-type conversation registers the room under the name as given. The lookup
        // on the next lines ignores case but not the account.
        first->OnConversationOpen(QStringLiteral("Room@Conf.example"), CONV_CHAT);
        QCOMPARE(added.names, QStringList { "Room@Conf.example" });
        QCOMPARE(added.stillListed, QVector<bool> { true });
        QCOMPARE(opened.count(), 1);
        QPointer<NyChat> room = NyChatController::instance()->findChat(first.get(), QStringLiteral("ROOM@conf.EXAMPLE"));
        QVERIFY(room);
        QVERIFY(!NyChatController::instance()->findChat(second.get(), QStringLiteral("Room@Conf.example")));

        // The user's close removes the room before chatDeleted fires, so receivers no longer find
        // it listed. The manager records the account number with the name as passed. The QPointer
        // shows the object itself is still alive.
        first->CloseChat(QStringLiteral("room@conf.example"));
        QCOMPARE(deleted.names, QStringList { "Room@Conf.example" });
        QCOMPARE(deleted.stillListed, QVector<bool> { false });
        QCOMPARE(closed.count(), 1);
        QCOMPARE(manager->closes, QStringList { "1 room@conf.example" });
        QVERIFY(NyChatController::instance()->getChats().isEmpty());
        QVERIFY(room);

        // The library's report of the same close finds nothing and emits nothing. The room object
        // ends only once pending deletions run.
        first->OnConversationClose(QStringLiteral("Room@Conf.example"), CONV_CHAT);
        QCOMPARE(deleted.names.size(), 1);
        QCOMPARE(closed.count(), 1);
        QCOMPARE(added.names.size(), 1);
        NyTest::flushDeletes();
        QVERIFY(!room);
    }

    void deletingARoomThatIsNotOpen()
    {
        RoomSignals deleted(&NyChatController::chatDeleted);
        NyChatController::instance()->addChat(first.get(), QStringLiteral("lobby@s"));
        // An unknown name, or the right name on another account, returns false and emits nothing.
        // The last call matches "lobby@s" despite the case.
        QVERIFY(!NyChatController::instance()->deleteChat(first.get(), QStringLiteral("other@s")));
        QVERIFY(!NyChatController::instance()->deleteChat(second.get(), QStringLiteral("lobby@s")));
        QVERIFY(deleted.names.isEmpty());
        QCOMPARE(NyChatController::instance()->getChats().size(), 1);
        QVERIFY(NyChatController::instance()->deleteChat(first.get(), QStringLiteral("LOBBY@S")));
    }

    // Two rooms of one name on two accounts are two rooms; each account
    // finds, lists and closes its own.
    void roomsBelongToTheirAccount()
    {
        NyChatController* registry = NyChatController::instance();
        registry->addChat(first.get(), QStringLiteral("a@s"));
        registry->addChat(second.get(), QStringLiteral("a@s"));
        registry->addChat(first.get(), QStringLiteral("b@s"));
        // Each account lists only its own rooms, in the order they were added.
        QCOMPARE(roomNames(registry->getAccountChats(first.get())), (QStringList { "a@s", "b@s" }));
        QCOMPARE(roomNames(registry->getAccountChats(second.get())), QStringList { "a@s" });
        QVERIFY(registry->findChat(first.get(), "a@s") != registry->findChat(second.get(), "a@s"));

        QSignalSpy firstClosed(first.get(), &NyServiceInterpreter::serviceChat_closed);
        QSignalSpy secondClosed(second.get(), &NyServiceInterpreter::serviceChat_closed);
        registry->closeAllChats();
        // Bulk closing asks each room's account in registry order. Each account then reports its
        // own closes.
        QCOMPARE(manager->closes, (QStringList { "1 a@s", "2 a@s", "1 b@s" }));
        QCOMPARE(firstClosed.count(), 2);
        QCOMPARE(secondClosed.count(), 1);
        QCOMPARE(secondClosed.at(0).at(0).toString(), QStringLiteral("a@s"));
        QVERIFY(registry->getChats().isEmpty());

        // With the registry empty, a second bulk close asks nothing of anyone.
        registry->closeAllChats();
        QCOMPARE(manager->closes.size(), 3);
    }

    // A room its account would not close still leaves: closing all ends.
    void closingAllEndsWhenAnAccountDoesNotClose()
    {
        StubbornAccount stubborn(manager.get(), identity.get(), 3);
        RoomSignals deleted(&NyChatController::chatDeleted);
        NyChatController::instance()->addChat(&stubborn, QStringLiteral("stuck@s"));
        NyChatController::instance()->addChat(first.get(), QStringLiteral("free@s"));
        NyChatController::instance()->closeAllChats();
        // The account is asked once and never closes, yet the room is still removed, with both
        // deletions signalled in registry order.
        QCOMPARE(stubborn.asked, 1);
        QCOMPARE(deleted.names, (QStringList { "stuck@s", "free@s" }));
        QVERIFY(NyChatController::instance()->getChats().isEmpty());
    }

    void selectingARoom()
    {
        RoomSignals selected(&NyChatController::chatSelected);
        NyChatController::instance()->addChat(first.get(), QStringLiteral("Lobby@s"));
        // Only the first call names an open room of that account, ignoring case. The other account
        // and the unknown name select nothing.
        NyChatController::instance()->SelectChat(first.get(), QStringLiteral("lobby@S"));
        NyChatController::instance()->SelectChat(second.get(), QStringLiteral("lobby@s"));
        NyChatController::instance()->SelectChat(first.get(), QStringLiteral("other@s"));
        QCOMPARE(selected.names, QStringList { "Lobby@s" });
    }

    // The saved room goes; the open room of that name stays open.
    void removingASavedRoom()
    {
        NyChatController::instance()->addChat(first.get(), QStringLiteral("Lobby@s"));
        first->addChat(QStringLiteral("lobby@s"), true);
        second->addChat(QStringLiteral("lobby@s"), true);
        QSignalSpy removed(first.get(), &NyServiceInterpreter::serviceChatRemoved);
        // An unknown name removes nothing. The next call matches despite the case and removes only
        // the first account's saved room, leaving the open room in the registry.
        NyChatController::instance()->removeChatContact(QStringLiteral("other@s"), first.get());
        QCOMPARE(removed.count(), 0);
        NyChatController::instance()->removeChatContact(QStringLiteral("LOBBY@s"), first.get());
        QCOMPARE(removed.count(), 1);
        QVERIFY(NyChatTest::savedNames(*first).isEmpty());
        QCOMPARE(NyChatTest::savedNames(*second), QStringList { "lobby@s" });
        QVERIFY(NyChatController::instance()->findChat(first.get(), QStringLiteral("lobby@s")));
        NyChatController::instance()->removeChatContact(QStringLiteral("lobby@s"), nullptr);
    }
};

NY_TEST_MAIN(tst_NyChatController)
#include "tst_NyChatController.moc"
