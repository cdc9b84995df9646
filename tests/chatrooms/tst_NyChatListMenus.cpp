/*
 * Tests the three footer menus of the room browser, each opened by clicking its button on the
 * browser page. The service views are started once for the whole case. Every test gets a new
 * Browser whose profile has a main identity and a second one. Accounts are added to either
 * identity and brought online by hand. cleanup releases the browser, runs deferred deletes and
 * requires that no view is left open.
 */
#include "NyModelFixture.h"
#include "NyRoomBrowserTestSupport.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"

#include "chatrooms/NyChatListAdd_menuList.h"
#include "chatrooms/NyChatListStart_menuList.h"
#include "chatrooms/NyChatListView_menuList.h"
#include "chatrooms/NyChatRoom_list.h"
#include "chatrooms/NyChatServer_list.h"
#include "chatrooms/NyJoinChat_widget.h"
#include "conversations/NyConversationController.h"
#include "model/NyContactController.h"
#include "services/NyServiceController.h"
#include "shell/forms/NyRegisterUserWidget.h"
#include "shell/rooms/NyChatController.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QTextEdit>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace NyRoomBrowserTest;

namespace {

// The one server given to bob in the view and createChat tests.
const QString server = QStringLiteral("a.example");

}

// The room browser's menus: "Add server", "View" and "Create chat".
class tst_NyChatListMenus : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Browser> browser;

    // Opens the menu of a footer button and returns it.
    template <class Menu>
    Menu* open(NyButtonWidget* button, Menu* menu)
    {
        click(*button);
        return menu->shown ? menu : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        NyModelFixture::prepare();
        // Started once here and stopped once in cleanupTestCase.
        NyServiceTest::startViews();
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
        browser.reset();
        NyTest::flushDeletes();
        // Each test must leave no view open once its browser is gone.
        QVERIFY(openViews().isEmpty());
    }

    // The choice lists the profile's connected XMPP accounts of every
    // identity; names typed go to the chosen account only, in lower case.
    void addServer()
    {
        Account* ann = browser->addAccount(browser->profile.mainMasterUser, QStringLiteral("ann@localhost"), {});
        Account* bob = browser->addAccount(browser->profile.mainMasterUser, QStringLiteral("bob@localhost"), {});
        Account* carol = browser->addAccount(browser->second, QStringLiteral("carol@localhost"), {});
        // ann stays offline. The choice lists only bob and carol, carol coming from the second
        // identity.
        bob->goOnline();
        carol->goOnline();
        browser->show();
        NyChatListAdd_menuList* menu = open(browser->page().getServerButton(), browser->page().getAddMenu());
        QVERIFY(menu);
        QCOMPARE(menu->menuTitle, QStringLiteral("Add server"));
        QCOMPARE(menu->getAccounts(), QVector<NyServiceInterpreter*>({ bob, carol }));
        QComboBox* choice = menu->getAccountCombo();
        QCOMPARE(choice->count(), 2);
        QCOMPARE(choice->itemText(0), QStringLiteral("bob"));
        QCOMPARE(choice->itemText(1), QStringLiteral("carol"));
        QCOMPARE(menu->getEntry()->getTitleText()->getText(), QStringLiteral("Server names:\n"));
        QVERIFY(!menu->getEntry()->getCloseButton()->isVisibleTo(menu->getEntry()));

        choice->setCurrentIndex(1);
        QSignalSpy closed(menu, &NyMenuList::closeMenu);
        // Surrounding spaces are dropped and the names are split at whitespace and lower-cased: "
        // New.Server x " gives "new.server" and "x".
        menu->getEntry()->getTextBox()->setPlainText(QStringLiteral(" New.Server x "));
        click(*menu->getEntry()->getOkButton());
        QCOMPARE(closed.count(), 1);
        QCOMPARE(carol->getChatServers(), QVector<QString>({ "new.server", "x" }));
        QVERIFY(bob->getChatServers().isEmpty());
        QVERIFY(ann->getChatServers().isEmpty());
        // The browser shows the new servers in carol's section.
        QCOMPARE(browser->page().serverListOf(carol)->getServers(), QVector<QString>({ "new.server", "x" }));
        // Deferred deletes run so the previous showing of the menu is gone before it is opened
        // again.
        NyTest::flushDeletes();

        // The same name again adds nothing; "Cancel" adds nothing.
        menu = open(browser->page().getServerButton(), browser->page().getAddMenu());
        QVERIFY(menu);
        menu->getAccountCombo()->setCurrentIndex(1);
        // "x" is already saved for carol, so the count stays at 2.
        menu->getEntry()->getTextBox()->setPlainText(QStringLiteral("x"));
        click(*menu->getEntry()->getOkButton());
        QCOMPARE(carol->getChatServers().size(), 2);
        NyTest::flushDeletes();
        menu = open(browser->page().getServerButton(), browser->page().getAddMenu());
        // The choice is left at its first entry, bob, and Cancel adds nothing to bob.
        menu->getEntry()->getTextBox()->setPlainText(QStringLiteral("y"));
        click(*menu->getEntry()->getCancelButton());
        QVERIFY(!menu->shown);
        QVERIFY(bob->getChatServers().isEmpty());
    }

    // Without a connected XMPP account every name is ignored and "Ok" closes.
    void addServerWithoutAccounts()
    {
        Account* ann = browser->addAccount(browser->profile.mainMasterUser, QStringLiteral("ann@localhost"), {});
        browser->show();
        NyChatListAdd_menuList* menu = open(browser->page().getServerButton(), browser->page().getAddMenu());
        QVERIFY(menu);
        // The only account, ann, is offline, so the choice is empty.
        QCOMPARE(menu->getAccountCombo()->count(), 0);
        menu->getEntry()->getTextBox()->setPlainText(QStringLiteral("lost.example"));
        click(*menu->getEntry()->getOkButton());
        QVERIFY(!menu->shown);
        QVERIFY(ann->getChatServers().isEmpty());
    }

    // "View" shows the current size selected; "Large chats" redraws every
    // list with large rows before the menu closes.
    void view()
    {
        Account* bob = browser->addAccount(browser->profile.mainMasterUser, QStringLiteral("bob@localhost"), { server });
        bob->goOnline();
        browser->show();
        for (const char* name : { "a", "b", "c" })
            bob->OnAccountAddChat(server, QString::fromLatin1(name), QString(), 2);
        QListView* list = browser->page().serverListOf(bob)->getRoomLists().first()->getView();
        // Medium rows are 36 pixels: 3 rooms give 108.
        QCOMPARE(list->height(), 3 * 36);

        NyChatListView_menuList* menu = open(browser->page().getViewButton(), browser->page().getViewMenu());
        QVERIFY(menu);
        QCOMPARE(menu->menuTitle, QStringLiteral("View"));
        QVERIFY(!menu->getSmallItem()->isSelected());
        QVERIFY(menu->getMediumItem()->isSelected());
        QVERIFY(!menu->getLargeItem()->isSelected());
        int heightAtClose = -1;
        QObject context;
        // The context object limits the connection to this test. The lambda records the list
        // height at the moment the menu closes.
        connect(menu, &NyMenuList::closeMenu, &context, [&] { heightAtClose = list->height(); });
        click(*menu->getLargeItem());
        QCOMPARE(browser->profile.chatViewMode, 2);
        // Large rows are 52 pixels, 156 for 3 rooms, already at close time: the lists are redrawn
        // before the menu closes.
        QCOMPARE(heightAtClose, 3 * 52);
        QVERIFY(!menu->shown);
        NyTest::flushDeletes();

        menu = open(browser->page().getViewButton(), browser->page().getViewMenu());
        QVERIFY(menu->getLargeItem()->isSelected());
        QVERIFY(!menu->getMediumItem()->isSelected());
        click(*menu->getSmallItem());
        QCOMPARE(browser->profile.chatViewMode, 0);
        // Small rows are 20 pixels: 3 rooms give 60.
        QCOMPARE(list->height(), 3 * 20);
    }

    // "Create chat" shows the join form open and without its title row;
    // closing the form closes the menu, and each showing starts afresh.
    void createChat()
    {
        Account* bob = browser->addAccount(browser->profile.mainMasterUser, QStringLiteral("bob@localhost"), { server });
        bob->goOnline();
        browser->show();
        NyChatListStart_menuList* menu = open(browser->page().getCreateButton(), browser->page().getStartMenu());
        QVERIFY(menu);
        QCOMPARE(menu->menuTitle, QStringLiteral("Create chat"));
        NyJoinChat_widget* form = menu->getForm();
        QVERIFY(form && form->isOpen());
        QVERIFY(form->isVisible());
        // The menu shows the form without its title row and without its own join-chat button.
        QVERIFY(!form->getTitleRow()->isVisibleTo(form));
        QVERIFY(!form->getJoinChatButton());
        QSignalSpy closed(menu, &NyMenuList::closeMenu);
        click(*form->getCancelButton());
        QCOMPARE(closed.count(), 1);
        // Closing the menu releases its form; the next showing builds a new one.
        QVERIFY(!menu->getForm());
        NyTest::flushDeletes();

        menu = open(browser->page().getCreateButton(), browser->page().getStartMenu());
        QVERIFY(menu->getForm()->isOpen());
        QVERIFY(!menu->getForm()->getTitleRow()->isVisibleTo(menu->getForm()));

        // A join from the form closes the menu as well.
        menu->getForm()->getRoomEdit()->setText(QStringLiteral("lobby"));
        // bob's one server is preselected in the form.
        QCOMPARE(menu->getForm()->getServerCombo()->currentText(), server);
        click(*menu->getForm()->getJoinButton());
        QCOMPARE(bob->joined, QStringList({ QStringLiteral("lobby@") + server }));
        QVERIFY(!menu->shown);
    }

    // A profile without an XMPP account gets an empty, closed form.
    void createChatWithoutAccounts()
    {
        browser->show();
        NyChatListStart_menuList* menu = open(browser->page().getCreateButton(), browser->page().getStartMenu());
        QVERIFY(menu);
        QVERIFY(!menu->getForm()->isOpen());
        QVERIFY(!menu->getForm()->getJoinChatButton());
        // With no XMPP account, the form lists nothing.
        QCOMPARE(menu->getForm()->count(), 0);
    }
};

NY_TEST_MAIN(tst_NyChatListMenus)
#include "tst_NyChatListMenus.moc"
