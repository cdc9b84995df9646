#include "NyModelFixture.h"
#include "NyRoomBrowserTestSupport.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"

#include "conversations/NyConversationController.h"
#include "model/NyChat.h"
#include "model/NyChatContact.h"
#include "model/NyContactController.h"
#include "services/NyServiceController.h"
#include "shell/NyConfirmItemList.h"
#include "shell/rooms/NyChatController.h"
#include "shell/rooms/NyChatList_widget.h"
#include "shell/rooms/NyChat_menuList.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/text/NyTextWidget.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace NyRoomBrowserTest;

namespace {

const QString roomName = QStringLiteral("Lounge@conf.example");

}

// The entry of a saved room: its layouts, its joined mark, the double click,
// the "+" menu and the delete confirmation.
class tst_NyChatList_widget : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Browser> browser;
    Account* account = nullptr;
    NyChatContact* room = nullptr;

    std::unique_ptr<NyChatList_widget> shownEntry(int mode, const QSize& size = QSize(0, 0))
    {
        auto entry = std::make_unique<NyChatList_widget>(room);
        entry->setSizeMode(mode);
        entry->setIconSize(size);
        entry->updateLayout();
        entry->resize(300, 60);
        entry->show();
        return entry;
    }

private Q_SLOTS:
    void initTestCase()
    {
        NyModelFixture::prepare();
        NyServiceTest::startViews();
    }

    void cleanupTestCase()
    {
        NyServiceTest::stopViews();
    }

    void init()
    {
        browser = std::make_unique<Browser>();
        account = browser->addAccount(browser->profile.mainMasterUser, QStringLiteral("ann@localhost"), {});
        room = account->addChat(roomName, true);
        QVERIFY(room);
    }

    void cleanup()
    {
        disconnect(account, nullptr, this, nullptr);
        NyChatController::instance()->deleteChat(account, roomName);
        NyTest::flushDeletes();
        QVERIFY(openViews().isEmpty());
        // Accounts outside a protocol manager do not leave the room registry
        // on their own.
        for (const auto& each : browser->accounts)
            each->unregisterChats();
        browser.reset();
        NyTest::flushDeletes();
    }

    // Mode and picture size come from the entry's own settings, else from
    // the identity's contact photo size and detail level.
    void layout_data()
    {
        QTest::addColumn<int>("photo");
        QTest::addColumn<int>("askedMode");
        QTest::addColumn<QSize>("askedSize");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("picture");
        QTest::newRow("identity at 48") << 48 << -1 << QSize(0, 0) << 2 << 48;
        QTest::newRow("identity at 32") << 32 << -1 << QSize(0, 0) << 1 << 32;
        QTest::newRow("identity at 16") << 16 << -1 << QSize(0, 0) << 0 << 16;
        QTest::newRow("suggestion") << 48 << 0 << QSize(16, 16) << 0 << 16;
        QTest::newRow("asked mode 2 at 20") << 32 << 2 << QSize(20, 20) << 2 << 20;
    }

    void layout()
    {
        QFETCH(int, photo);
        QFETCH(int, askedMode);
        QFETCH(QSize, askedSize);
        QFETCH(int, mode);
        QFETCH(int, picture);
        browser->profile.mainMasterUser->setPhotoSize(photo, photo);
        auto entry = shownEntry(askedMode, askedSize);
        QCOMPARE(entry->sizeMode(), mode);
        QCOMPARE(entry->getRoomPicture()->sizeHint(), QSize(picture, picture));
        QCOMPARE(entry->getJoinedMark()->sizeHint(), QSize(16, 16));
        QCOMPARE(entry->getShortNameText()->getText(), QStringLiteral("Lounge"));
        QCOMPARE(entry->getFullNameText()->getText(), roomName);
        const bool twoLines = mode != 0;
        QCOMPARE(entry->getFullNameText()->isVisible(), twoLines);
        QCOMPARE(entry->getShortNameText()->getFont().bold(), twoLines);
        if (twoLines) {
            QCOMPARE(entry->getFullNameText()->getColor(), NyTextWidget::softTextPseudoColor);
            // The full name stands below the short name.
            QVERIFY(entry->getFullNameText()->mapTo(entry.get(), QPoint(0, 0)).y()
                    > entry->getShortNameText()->mapTo(entry.get(), QPoint(0, 0)).y());
        }
        // Laying out again keeps one picture and one name in the line.
        entry->updateLayout();
        QCOMPARE(entry->sizeMode(), mode);
        QVERIFY(entry->getRoomPicture()->isVisible());
    }

    // One line: the joined mark takes the picture's place while the room is
    // open. Two lines: the picture stays and the mark shows beside the name.
    void joinedMark_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("one line") << 0;
        QTest::newRow("two lines") << 2;
    }

    void joinedMark()
    {
        QFETCH(int, mode);
        auto entry = shownEntry(mode);
        QVERIFY(!entry->isJoined());
        QVERIFY(entry->getRoomPicture()->isVisible());
        QVERIFY(!entry->getJoinedMark()->isVisible());

        NyChatController::instance()->addChat(account, roomName.toLower());
        QVERIFY(entry->isJoined());
        QVERIFY(entry->getJoinedMark()->isVisible());
        QCOMPARE(entry->getRoomPicture()->isVisible(), mode != 0);

        NyChatController::instance()->deleteChat(account, roomName);
        QVERIFY(!entry->isJoined());
        QVERIFY(entry->getRoomPicture()->isVisible());
        QVERIFY(!entry->getJoinedMark()->isVisible());

        // An entry made while its room is open starts joined.
        NyChatController::instance()->addChat(account, roomName);
        auto late = shownEntry(mode);
        QVERIFY(late->isJoined());
        QVERIFY(late->getJoinedMark()->isVisible());
    }

    // A double click joins through a connected account and selects the room
    // when it is open; a disconnected account sends nothing.
    void doubleClick()
    {
        auto entry = shownEntry(0);
        int clicked = 0;
        connect(entry.get(), &NyChatList_widget::chatClicked, this, [&clicked](NyChatList_widget&) { ++clicked; });
        QVector<NyChat*> selected;
        connect(NyChatController::instance(), &NyChatController::chatSelected, entry.get(),
                [&selected](NyChat& chat) { selected.append(&chat); });
        QTest::mouseDClick(entry.get(), Qt::LeftButton);
        QVERIFY(account->joined.isEmpty());
        QVERIFY(browser->manager.joins.isEmpty());
        QVERIFY(selected.isEmpty());
        QCOMPARE(clicked, 1);

        account->goOnline();
        QTest::mouseDClick(entry.get(), Qt::LeftButton);
        QCOMPARE(account->joined, QStringList({ roomName }));
        QCOMPARE(clicked, 2);
        QVERIFY(selected.isEmpty());

        // Open already: the join is asked again and the room is selected.
        NyChat* open = NyChatController::instance()->addChat(account, roomName);
        QTest::mouseDClick(entry.get(), Qt::LeftButton);
        QCOMPARE(selected, QVector<NyChat*>({ open }));
    }

    // "+" exists only under the pointer, also while the menu is open; the
    // menu is titled with the short name and offers the two rows.
    void menu()
    {
        auto entry = shownEntry(1);
        QVERIFY(!entry->getMoreButton());
        NyTest::enter(*entry);
        NyButtonWidget* more = entry->getMoreButton();
        QVERIFY(more);
        QCOMPARE(more->textWidget->getText(), QStringLiteral("+"));
        QVERIFY(more->isVisible());
        click(*more);
        NyContextualView* view = entry->getMenuView();
        QVERIFY(view && view->isVisible());
        QCOMPARE(view->title, QStringLiteral("Lounge"));
        NyChat_menuList* menu = entry->getMenu();
        QVERIFY(menu->shown);
        QCOMPARE(menu->getJoinItem()->text->getText(), QStringLiteral("Join chat"));
        QCOMPARE(menu->getDeleteItem()->text->getText(), QStringLiteral("Delete chat"));
        // A second click while the menu is open opens nothing more.
        entry->onMoreClicked();
        QCOMPARE(openViews().size(), 1);
        NyTest::leave(*entry);
        QVERIFY(!entry->getMoreButton());

        // "Join chat" closes the menu and joins through the connected account.
        account->goOnline();
        click(*menu->getJoinItem());
        QVERIFY(!menu->shown);
        QCOMPARE(account->joined, QStringList({ roomName }));
        NyTest::flushDeletes();
        QVERIFY(!entry->getMenuView());
    }

    // "Delete chat" asks inside the entry; "x" keeps the room, "Delete"
    // removes it from the account.
    void deleteConfirmation()
    {
        auto entry = shownEntry(2);
        int removed = 0;
        connect(account, &NyServiceInterpreter::serviceChatRemoved, this, [&removed](NyChatContact&) { ++removed; });
        entry->onMoreClicked();
        click(*entry->getMenu()->getDeleteItem());
        QVERIFY(!entry->getMenu()->shown);
        NyConfirmItemList* confirm = entry->getConfirmPage();
        QCOMPARE(entry->page(), static_cast<NyPageList*>(confirm));
        QVERIFY(!entry->mainLine()->isVisible());
        QCOMPARE(confirm->questionText->getText(), roomName);
        QCOMPARE(confirm->yesButton->textWidget->getText(), QStringLiteral("Delete"));
        QCOMPARE(confirm->noButton->textWidget->getText(), QStringLiteral("x"));

        click(*confirm->noButton);
        QVERIFY(entry->mainLine()->isVisible());
        QVERIFY(!entry->page());
        QCOMPARE(account->getChats().size(), 1);
        QCOMPARE(removed, 0);

        entry->onDeleteChat();
        click(*entry->getConfirmPage()->yesButton);
        QCOMPARE(removed, 1);
        QVERIFY(account->getChats().isEmpty());
        QVERIFY(entry->mainLine()->isVisible());
        QPointer<NyChatContact> gone(room);
        NyTest::flushDeletes();
        QVERIFY(!gone);
        QVERIFY(!entry->getRoom());
        // An entry whose room went does nothing on a double click.
        QTest::mouseDClick(entry.get(), Qt::LeftButton);
        QVERIFY(account->joined.isEmpty());
        room = nullptr;
    }

    // The place of a new entry keeps the entries in lower-case name order,
    // equal names after the existing ones.
    void itemPos_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("position");
        const QStringList three { "alpha@x", "Beta@x", "delta@x" };
        QTest::newRow("empty") << QStringList() << "a@x" << 0;
        QTest::newRow("first") << three << "Aardvark@x" << 0;
        QTest::newRow("between, case ignored") << three << "CHARLIE@x" << 2;
        QTest::newRow("equal goes after") << three << "beta@X" << 2;
        QTest::newRow("last") << three << "zulu@x" << 3;
        QTest::newRow("prefix goes before the longer") << three << "alp@x" << 0;
    }

    void itemPos()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, name);
        QFETCH(int, position);
        std::vector<std::unique_ptr<NyChatList_widget>> entries;
        QVector<NyChatList_widget*> list;
        for (const QString& each : names) {
            NyChatContact* saved = account->addChat(each, true);
            QVERIFY(saved);
            entries.push_back(std::make_unique<NyChatList_widget>(saved));
            list.append(entries.back().get());
        }
        QCOMPARE(NyChatController::getItemPos(list, name), position);
    }
};

NY_TEST_MAIN(tst_NyChatList_widget)
#include "tst_NyChatList_widget.moc"
