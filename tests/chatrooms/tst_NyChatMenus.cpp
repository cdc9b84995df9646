/*
 * Tests the menu of one open room and the menu that closes every room by showing each in a
 * contextual view anchored to a plain widget, clicking its rows and checking the account's saved
 * chat list, the closes the recording manager logged and the chat registry. init gives each test a
 * fresh manager, two accounts numbered 1 and 2 and one open room on account 1, while the identity
 * and the controller singletons live for the whole case. The menu's rows exist only while it is
 * shown, so every test opens it before reading or clicking a row.
 */
#include "NyChatTestSupport.h"
#include "NyModelFixture.h"
#include "NyTestSupport.h"

#include "chatrooms/NyChatAction_menuList.h"
#include "chatrooms/NyGlobalChat_menuList.h"
#include "model/NyChat.h"
#include "model/NyContactController.h"
#include "model/NyMasterUser.h"
#include "shell/rooms/NyChatController.h"
#include "widgets/boxes/NySeparatorWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/text/NyTextWidget.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using NyChatTest::RecordingManager;
using NyChatTest::RoomAccount;
using NyChatTest::savedNames;

namespace {

// Several tests save or remove this room under other letter cases, which shows that the saved list
// is matched without regard to case.
const QString roomName = QStringLiteral("Room@conf.example");

// Shows a menu in a pop-up as the views that own one do, and releases the
// pop-up when it hides.
class Opener : public QObject
{
    Q_OBJECT
public:
    Opener()
    {
        // The anchor is shown at a fixed place so that showAt has a real on-screen position to put
        // the pop-up against.
        anchor.setGeometry(100, 100, 120, 40);
        anchor.show();
    }

    void open(NyPageList& menu)
    {
        // Each open builds a new view parented to the opener, so a view that is never hidden is
        // still destroyed with the opener.
        view = new NyContextualView(this);
        view->placement = 2;
        view->setPage(&menu);
        view->showAt(anchor, 0, 0);
    }

    // False both once the pointer is cleared and while a view still exists but is hidden.
    bool isOpen() const { return view && view->isVisible(); }

    QWidget anchor;
    QPointer<NyContextualView> view;

public Q_SLOTS:
    void onViewHidden(NyContextualView& hidden)
    {
        // deleteLater rather than delete, because the view that is hiding is the one that sent the
        // call.
        hidden.deleteLater();
        view = nullptr;
    }
};

void click(QWidget& widget)
{
    // Press and release at a point inside the row's corner, so the row itself receives the whole
    // click.
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
}

}

// The menu of one open room and the menu that leaves every room.
class tst_NyChatMenus : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<NyMasterUser> identity;
    std::unique_ptr<RecordingManager> manager;
    std::unique_ptr<RoomAccount> account;
    std::unique_ptr<RoomAccount> other;
    // Owned by the chat controller, not by the test.
    NyChat* room = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        NyModelFixture::prepare();
        NyContactController::instance()->Creating();
        identity = std::make_unique<NyMasterUser>();
    }

    void init()
    {
        manager = std::make_unique<RecordingManager>();
        account = std::make_unique<RoomAccount>(manager.get(), identity.get(), 1);
        other = std::make_unique<RoomAccount>(manager.get(), identity.get(), 2);
        room = NyChatController::instance()->addChat(account.get(), roomName);
    }

    void cleanup()
    {
        // The accounts are dropped before the manager because both were built with a pointer to
        // it.
        account.reset();
        other.reset();
        manager.reset();
        // Runs the deferred deletions now, so that QPointer checks and the next test do not see
        // widgets from this one.
        NyTest::flushDeletes();
    }

    void cleanupTestCase()
    {
        identity.reset();
        NyChatController::kill();
        NyContactController::kill();
    }

    void savedRowFollowsTheSavedList_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("picture");
        // An empty name means nothing is saved; the last two rows show that a case difference
        // still counts as saved, while a different room does not.
        QTest::newRow("not saved") << QString() << "Add to chat list" << "nyData/nyIcon/iconAdd.png";
        QTest::newRow("saved") << roomName << "Remove from chat list" << "nyData/nyIcon/iconRemove.png";
        QTest::newRow("saved in another case") << "room@CONF.example" << "Remove from chat list"
                                               << "nyData/nyIcon/iconRemove.png";
        QTest::newRow("another room saved") << "hall@conf.example" << "Add to chat list"
                                            << "nyData/nyIcon/iconAdd.png";
    }

    void savedRowFollowsTheSavedList()
    {
        QFETCH(QString, saved);
        QFETCH(QString, text);
        QFETCH(QString, picture);
        if (!saved.isEmpty())
            account->addChat(saved, true);
        NyChatAction_menuList menu(room);
        Opener opener;
        opener.open(menu);
        QVERIFY(menu.getSavedItem());
        QCOMPARE(menu.getSavedItem()->text->getText(), text);
        QCOMPARE(menu.getSavedItem()->picture->path, picture);
        QCOMPARE(menu.getCloseItem()->text->getText(), QStringLiteral("Close chat"));
        QVERIFY(menu.getCloseItem()->picture->isHidden());
        QVERIFY(menu.menuTitle.isEmpty());
        // The two rows are split by exactly one separator.
        QCOMPARE(opener.view->findChildren<NySeparatorWidget*>().size(), 1);

        // Hiding releases the rows; the next showing builds them afresh.
        QPointer<NyStandardItemWidget> firstRow = menu.getSavedItem();
        // hideView clears the menu's row pointer at once, but the widget itself goes only after
        // the deferred deletes run.
        opener.view->hideView();
        QVERIFY(!menu.getSavedItem());
        NyTest::flushDeletes();
        QVERIFY(!firstRow);
        opener.open(menu);
        QCOMPARE(menu.getSavedItem()->text->getText(), text);
        opener.view->hideView();
    }

    void addingSavesOnce()
    {
        NyChatAction_menuList menu(room);
        Opener opener;
        opener.open(menu);
        // Another view saves the room while the menu is open.
        account->addChat(QStringLiteral("ROOM@conf.example"), false);
        QSignalSpy added(account.get(), &NyServiceInterpreter::serviceChatAdded);
        click(*menu.getSavedItem());
        QVERIFY(!opener.isOpen());
        QCOMPARE(added.count(), 0);
        QCOMPARE(savedNames(*account), QStringList { "ROOM@conf.example" });

        // Once the entry is removed, the same row adds the room under the room's own name, on this
        // account only.
        account->removeChat(account->findChat(roomName));
        opener.open(menu);
        click(*menu.getSavedItem());
        QCOMPARE(added.count(), 1);
        QCOMPARE(savedNames(*account), QStringList { roomName });
        QVERIFY(account->findChat(roomName)->isDeletable());
        QVERIFY(savedNames(*other).isEmpty());
    }

    void removingKeepsTheRoomOpen()
    {
        // Saved under a different case, so the row reads Remove; clicking it empties the list but
        // leaves the open room registered.
        account->addChat(QStringLiteral("room@conf.EXAMPLE"), true);
        NyChatAction_menuList menu(room);
        Opener opener;
        opener.open(menu);
        click(*menu.getSavedItem());
        QVERIFY(!opener.isOpen());
        QVERIFY(savedNames(*account).isEmpty());
        QCOMPARE(NyChatController::instance()->findChat(account.get(), roomName), room);
    }

    // The room leaves at once, without waiting for the library.
    void closingLeavesTheRoom()
    {
        QPointer<NyChat> watched = room;
        {
            NyChatAction_menuList menu(room);
            Opener opener;
            opener.open(menu);
            QSignalSpy closed(account.get(), &NyServiceInterpreter::serviceChat_closed);
            click(*menu.getCloseItem());
            QVERIFY(!opener.isOpen());
            QCOMPARE(closed.count(), 1);
            // The manager logs each close as the account number, a space and the room name.
            QCOMPARE(manager->closes, QStringList { "1 " + roomName });
            QVERIFY(NyChatController::instance()->getChats().isEmpty());
        }
        NyTest::flushDeletes();
        QVERIFY(!watched);
    }

    void closingAllWithoutRooms()
    {
        // With no rooms left, Close all still hides the menu and sends nothing.
        NyChatController::instance()->deleteChat(account.get(), roomName);
        NyGlobalChat_menuList menu;
        Opener opener;
        opener.open(menu);
        QCOMPARE(menu.getCloseItem()->text->getText(), QStringLiteral("Close all chats"));
        click(*menu.getCloseItem());
        QVERIFY(!opener.isOpen());
        QVERIFY(manager->closes.isEmpty());
    }

    // Each room goes to its own account, in registry order.
    void closingAllOnTwoAccounts()
    {
        // The registry now holds account 1's room from init, then account 2's room, then the hall
        // on account 1, and the expected closes follow that order.
        NyChatController::instance()->addChat(other.get(), roomName);
        NyChatController::instance()->addChat(account.get(), QStringLiteral("hall@conf.example"));
        QSignalSpy otherClosed(other.get(), &NyServiceInterpreter::serviceChat_closed);
        NyGlobalChat_menuList menu;
        Opener opener;
        opener.open(menu);
        click(*menu.getCloseItem());
        QVERIFY(!opener.isOpen());
        QCOMPARE(manager->closes, (QStringList { "1 " + roomName, "2 " + roomName, "1 hall@conf.example" }));
        QCOMPARE(otherClosed.count(), 1);
        QVERIFY(NyChatController::instance()->getChats().isEmpty());
    }

    // A menu that goes while shown takes its rows with it.
    void destroyedWhileShown()
    {
        // The opener is declared outside the block so that the view outlives the menu and its
        // rows.
        Opener opener;
        QPointer<NyStandardItemWidget> row;
        {
            NyChatAction_menuList menu(room);
            opener.open(menu);
            row = menu.getCloseItem();
            QVERIFY(row);
        }
        NyTest::flushDeletes();
        QVERIFY(!row);
        // The view may already be gone or hidden by now, so it is hidden only if it still exists.
        if (opener.view)
            opener.view->hideView();
    }
};

NY_TEST_MAIN(tst_NyChatMenus)
#include "tst_NyChatMenus.moc"
