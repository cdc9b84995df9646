/*
 * Tests the "Add chats" menu page. Each test builds a Browser with accounts of two identities and
 * shows the menu in a pop-up beside a fixed anchor widget. It types room names, presses Ok or
 * Cancel, then reads each account's saved chats. init makes a fresh Browser and cleanup undoes
 * everything in a fixed order, so no room or page outlives its test. Each test shows the same menu
 * object twice, so the second showing checks that the page and its account choice are built again.
 */
#include "NyModelFixture.h"
#include "NyRoomBrowserTestSupport.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"

#include "contacts/menus/NyContactAddChat_menuList.h"
#include "conversations/NyConversationController.h"
#include "model/NyChatContact.h"
#include "model/NyContactController.h"
#include "services/NyServiceController.h"
#include "shell/forms/NyRegisterUserWidget.h"
#include "shell/rooms/NyChatController.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/text/NyTextWidget.h"

#include <QComboBox>
#include <QTextEdit>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace NyRoomBrowserTest;

namespace {

// Keeps the order getChats gives, so a comparison with an expected list also checks the order.
QStringList savedNames(const NyServiceInterpreter* account)
{
    QStringList names;
    for (const NyChatContact* room : account->getChats())
        names.append(room->getName());
    return names;
}

}

// "Add chats": names with an at-sign become saved rooms of the chosen
// connected XMPP account of the identity; nothing else is saved.
class tst_NyContactAddChat_menuList : public QObject
{
    Q_OBJECT

private:
    // Holds the profile, its second identity and every account a test adds; rebuilt by init for
    // each test.
    std::unique_ptr<Browser> browser;
    // The widget every pop-up is placed beside; sized and shown once for the whole test case.
    QWidget anchor;
    // Made anew by each showMenu; cleanup deletes its page before resetting it.
    std::unique_ptr<NyContextualView> view;

    void showMenu(NyContactAddChat_menuList& menu)
    {
        view = std::make_unique<NyContextualView>(nullptr);
        view->setPage(&menu);
        view->showAt(anchor, 0, 0);
        QVERIFY(menu.shown);
    }

    // Types the text, presses "Ok" and reports whether the menu asked to close.
    bool typeAndConfirm(NyContactAddChat_menuList& menu, const QString& text)
    {
        // The spy exists before the click, so a close emitted during the Ok handler is counted.
        QSignalSpy closed(&menu, &NyMenuList::closeMenu);
        menu.getEntry()->getTextBox()->setPlainText(text);
        click(*menu.getEntry()->getOkButton());
        // Only exactly one close counts as closing; none or two both give false.
        return closed.count() == 1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        NyModelFixture::prepare();
        NyServiceTest::startViews();
        anchor.resize(200, 40);
        anchor.show();
    }

    void cleanupTestCase()
    {
        NyServiceTest::stopViews();
    }

    void init()
    {
        browser = std::make_unique<Browser>();
    }

    void cleanup()
    {
        // The page goes through the view first, and pending deletions are flushed, before the
        // accounts are touched.
        if (view)
            view->deletePage(nullptr);
        view.reset();
        NyTest::flushDeletes();
        // Accounts outside a protocol manager do not leave the room registry
        // on their own.
        for (const auto& each : browser->accounts)
            each->unregisterChats();
        // Dropped only after every account has left the room registry, then deletions are flushed
        // again.
        browser.reset();
        NyTest::flushDeletes();
    }

    // The choice lists the identity's connected XMPP accounts only; the
    // names go to the chosen one, lower case, and a word without an at-sign
    // is skipped.
    void savesNamesWithAnAtSign_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("saved");
        QTest::newRow("semicolon, line feed, word")
            << "Room1@conf.x;room2@conf.x\nword" << QStringList({ "room1@conf.x", "room2@conf.x" });
        QTest::newRow("word between names") << "a@conf.x word b@conf.x" << QStringList({ "a@conf.x", "b@conf.x" });
        QTest::newRow("same name twice, any case") << "Dup@Conf.X dup@conf.x" << QStringList({ "dup@conf.x" });
        // No at-sign anywhere, so nothing is saved and bob's list stays empty.
        QTest::newRow("only words") << "lobby ; hall" << QStringList();
        QTest::newRow("empty") << "" << QStringList();
    }

    void savesNamesWithAnAtSign()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, saved);
        NyMasterUser* identity = browser->profile.mainMasterUser;
        // off never goes online and must be left out; other is online but belongs to the second
        // identity, so it must be left out too.
        Account* off = browser->addAccount(identity, QStringLiteral("off@localhost"), {});
        Account* ann = browser->addAccount(identity, QStringLiteral("ann@localhost"), {});
        Account* bob = browser->addAccount(identity, QStringLiteral("bob@elsewhere.org"), {});
        Account* other = browser->addAccount(browser->second, QStringLiteral("carol@localhost"), {});
        ann->goOnline();
        bob->goOnline();
        other->goOnline();

        NyContactAddChat_menuList menu(identity);
        QCOMPARE(menu.menuTitle, QStringLiteral("Add chats"));
        showMenu(menu);
        // ann comes before bob, the order they were added; bob's different host does not exclude
        // him.
        QCOMPARE(menu.getAccounts(), QVector<NyServiceInterpreter*>({ ann, bob }));
        QComboBox* choice = menu.getAccountCombo();
        QCOMPARE(choice->count(), 2);
        QCOMPARE(choice->itemText(0), QStringLiteral("ann"));
        QCOMPARE(choice->itemText(1), QStringLiteral("bob"));
        QCOMPARE(menu.getEntry()->getTitleText()->getText(), QStringLiteral("Room names:\n"));
        QVERIFY(!menu.getEntry()->getCloseButton()->isVisibleTo(menu.getEntry()));

        // Index 1 is bob, so every name must land on bob and on no other account.
        choice->setCurrentIndex(1);
        QVERIFY(typeAndConfirm(menu, text));
        QCOMPARE(savedNames(bob), saved);
        for (const NyChatContact* room : bob->getChats())
            QVERIFY(room->isDeletable());
        QVERIFY(ann->getChats().isEmpty());
        QVERIFY(off->getChats().isEmpty());
        QVERIFY(other->getChats().isEmpty());

        // Typing the same names again in capitals adds nothing.
        view->deletePage(nullptr);
        NyTest::flushDeletes();
        showMenu(menu);
        menu.getAccountCombo()->setCurrentIndex(1);
        int added = 0;
        // Counts rooms bob announces during the second confirm; the case-insensitive match must
        // add none.
        connect(bob, &NyServiceInterpreter::serviceChatAdded, this, [&added](NyChatContact&) { ++added; });
        QVERIFY(typeAndConfirm(menu, text.toUpper()));
        QCOMPARE(added, 0);
        QCOMPARE(savedNames(bob), saved);
    }

    // With the identity's only XMPP account disconnected the choice is
    // empty, "Ok" still closes and nothing is saved; "Cancel" saves nothing.
    void savesNothingWithoutAccount()
    {
        // ann is never put online, so the choice has no entry.
        Account* ann = browser->addAccount(browser->profile.mainMasterUser, QStringLiteral("ann@localhost"), {});
        NyContactAddChat_menuList menu(browser->profile.mainMasterUser);
        showMenu(menu);
        QCOMPARE(menu.getAccountCombo()->count(), 0);
        // Ok still closes with no account to save into, and the name is dropped.
        QVERIFY(typeAndConfirm(menu, QStringLiteral("room@conf.x")));
        QVERIFY(ann->getChats().isEmpty());

        // The next showing offers the account connected since.
        view->deletePage(nullptr);
        NyTest::flushDeletes();
        // ann connects between showings; the new page must list it.
        ann->goOnline();
        showMenu(menu);
        QCOMPARE(menu.getAccountCombo()->count(), 1);
        QSignalSpy closed(&menu, &NyMenuList::closeMenu);
        menu.getEntry()->getTextBox()->setPlainText(QStringLiteral("room@conf.x"));
        // Cancel closes the menu and discards the typed name.
        click(*menu.getEntry()->getCancelButton());
        QCOMPARE(closed.count(), 1);
        QVERIFY(ann->getChats().isEmpty());
    }
};

NY_TEST_MAIN(tst_NyContactAddChat_menuList)
#include "tst_NyContactAddChat_menuList.moc"
