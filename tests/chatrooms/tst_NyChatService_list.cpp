#include "NyModelFixture.h"
#include "NyRoomBrowserTestSupport.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"

#include "app/NyGlobalController.h"
#include "chatrooms/NyChatRoom_list.h"
#include "chatrooms/NyChatRoom_model.h"
#include "chatrooms/NyChatServer_list.h"
#include "chatrooms/NyChatServer_menuList.h"
#include "conversations/NyConversationController.h"
#include "model/NyContactController.h"
#include "services/NyServiceController.h"
#include "shell/rooms/NyChatController.h"
#include "shell/rooms/NyChatList_controller.h"
#include "shell/rooms/NyChatRoom_data.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyLineEdit_widget.h"
#include "widgets/controls/NySearchWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/pages/NyListTitle.h"
#include "widgets/text/NyTextWidget.h"

#include <QListView>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace NyRoomBrowserTest;

namespace {

const QString serverA = QStringLiteral("a.example");
const QString serverB = QStringLiteral("b.example");

// An account of no XMPP flavour.
class OtherAccount : public Account
{
public:
    using Account::Account;
    QString ServiceType() override { return QStringLiteral("Windows Live Messenger"); }
};

}

// The room browser: a section per connected account, a closed section per
// server, the title that counts rooms and users, the search and refresh.
class tst_NyChatService_list : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Browser> browser;
    Account* bob = nullptr;

    NyChatServer_list* serversOf(NyServiceInterpreter* account) { return browser->page().serverListOf(account); }

    QStringList serverTitles(NyServiceInterpreter* account)
    {
        QStringList titles;
        for (const NyExpandWidget* section : serversOf(account)->getSections())
            titles.append(titleOf(section));
        return titles;
    }

    QVector<bool> collapsed(NyServiceInterpreter* account)
    {
        QVector<bool> states;
        for (const NyExpandWidget* section : serversOf(account)->getSections())
            states.append(section->isCollapsed());
        return states;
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
        bob = browser->addAccount(browser->profile.mainMasterUser, QStringLiteral("bob@localhost"),
                                  { serverA, serverB });
    }

    void cleanup()
    {
        browser.reset();
        NyTest::flushDeletes();
        QVERIFY(NyChatList_controller::instance()->getEntries().isEmpty());
    }

    // Without a connected account the body is empty and the title bare.
    void noConnectedAccount()
    {
        browser->show();
        QCOMPARE(browser->title(), QStringLiteral("Chats"));
        QVERIFY(browser->page().getSections().isEmpty());
        QVERIFY(browser->manager.refreshes.isEmpty());
        QVERIFY(browser->page().getSearch()->isVisibleTo(browser->widget.get()));
    }

    // An account connected before or after the browser is shown gets its
    // open section with a closed section per server, each asked once.
    void connectedAccountsGetSections_data()
    {
        QTest::addColumn<bool>("connectFirst");
        QTest::newRow("connected before") << true;
        QTest::newRow("connecting while shown") << false;
    }

    void connectedAccountsGetSections()
    {
        QFETCH(bool, connectFirst);
        if (connectFirst)
            bob->goOnline();
        browser->show();
        if (!connectFirst)
            bob->goOnline();
        QCOMPARE(browser->page().getSections().size(), 1);
        const NyExpandWidget* section = browser->page().getSections().first();
        QCOMPARE(titleOf(section), QStringLiteral("Chats for bob@localhost"));
        QVERIFY(!section->isCollapsed());
        QCOMPARE(serverTitles(bob), QStringList({ serverA, serverB }));
        QCOMPARE(collapsed(bob), QVector<bool>({ true, true }));
        QCOMPARE(browser->manager.refreshesOf(bob->getAccountId()), QStringList({ serverA, serverB }));
        QCOMPARE(browser->title(), QStringLiteral("Chats"));
    }

    // The title counts the shown rooms and their users in the right words;
    // a room without users is never listed, and rooms whose server gave no
    // number of users are counted as rooms but add no users to the title.
    void titleCountsRoomsAndUsers_data()
    {
        QTest::addColumn<QVector<uint>>("users");
        QTest::addColumn<QString>("title");
        QTest::newRow("none") << QVector<uint>() << "Chats";
        QTest::newRow("one user") << QVector<uint>({ 1 }) << "1 chat 1 participant";
        QTest::newRow("two rooms") << QVector<uint>({ 2, 1 }) << "2 chats 3 participants";
        QTest::newRow("one room, seven users") << QVector<uint>({ 7 }) << "1 chat 7 participants";
        QTest::newRow("empty room") << QVector<uint>({ 0 }) << "Chats";
        QTest::newRow("empty room beside one") << QVector<uint>({ 0, 4 }) << "1 chat 4 participants";
        QTest::newRow("uncounted room") << QVector<uint>({ unknownUserCount }) << "1 chat";
        QTest::newRow("uncounted rooms") << QVector<uint>({ unknownUserCount, unknownUserCount }) << "2 chats";
        QTest::newRow("uncounted room beside one") << QVector<uint>({ unknownUserCount, 1 }) << "2 chats 1 participant";
    }

    void titleCountsRoomsAndUsers()
    {
        QFETCH(QVector<uint>, users);
        QFETCH(QString, title);
        bob->goOnline();
        browser->show();
        for (int i = 0; i < users.size(); ++i)
            bob->OnAccountAddChat(i % 2 ? serverB : serverA, QStringLiteral("room%1").arg(i), QString(), users.at(i));
        QCOMPARE(browser->title(), title);
        // The header shows it.
        const NyListTitle* header = browser->widget->findChild<NyListTitle*>();
        QVERIFY(header);
        QCOMPARE(header->titleText->getText(), title);
    }

    // Rooms of a server with no section are dropped; the server's title
    // counts its shown rooms.
    void serverTitlesCountTheirRooms()
    {
        bob->goOnline();
        browser->show();
        bob->OnAccountAddChat(serverA, QStringLiteral("lobby"), QStringLiteral("Lobby"), 3);
        bob->OnAccountAddChat(serverA, QStringLiteral("hall"), QStringLiteral("Hall"), 2);
        bob->OnAccountAddChat(QStringLiteral("unknown.example"), QStringLiteral("x"), QString(), 9);
        QCOMPARE(serverTitles(bob), QStringList({ serverA + QStringLiteral(" 2"), serverB }));
        QCOMPARE(NyChatList_controller::instance()->getEntries().size(), 2);
        // The server's name is compared without regard to case.
        bob->OnAccountAddChat(serverB.toUpper(), QStringLiteral("garden"), QString(), 1);
        QCOMPARE(serverTitles(bob), QStringList({ serverA + QStringLiteral(" 2"), serverB + QStringLiteral(" 1") }));
        // Rooms stay out of sight until the user opens the server.
        QCOMPARE(collapsed(bob), QVector<bool>({ true, true }));
    }

    // A server that gave no list says so in its section's title, until it
    // is asked again ("Refresh") or one of its rooms comes after all.
    void aServerWithoutAnswerSaysSo()
    {
        bob->goOnline();
        browser->show();
        bob->OnAccountChatNoAnswer(serverB.toUpper());
        QCOMPARE(serverTitles(bob), QStringList({ serverA, serverB + QStringLiteral(" did not answer") }));
        bob->OnAccountChatNoAnswer(QStringLiteral("unknown.example"));
        QCOMPARE(serverTitles(bob), QStringList({ serverA, serverB + QStringLiteral(" did not answer") }));
        click(*browser->page().getRefreshButton());
        QCOMPARE(serverTitles(bob), QStringList({ serverA, serverB }));
        bob->OnAccountChatNoAnswer(serverB);
        bob->OnAccountAddChat(serverB, QStringLiteral("garden"), QString(), 1);
        QCOMPARE(serverTitles(bob), QStringList({ serverA, serverB + QStringLiteral(" 1") }));
        QCOMPARE(browser->title(), QStringLiteral("1 chat 1 participant"));
    }

    // A server whose whole list held no room says so in its section's
    // title (rooms with no one in them are left out, and it says that too),
    // until it is asked again; rooms hidden by a search are rooms all the
    // same. Each room is "name users".
    void aServerWithoutRoomsSaysSo_data()
    {
        QTest::addColumn<QStringList>("rooms");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("title");
        QTest::newRow("no room") << QStringList() << QString() << serverB + QStringLiteral(" has no rooms");
        QTest::newRow("only rooms with no one")
            << QStringList { "attic 0", "cellar 0" } << QString()
            << serverB + QStringLiteral(" has no rooms with anyone in them");
        QTest::newRow("a room with people") << QStringList { "attic 0", "garden 2" } << QString()
                                            << serverB + QStringLiteral(" 1");
        QTest::newRow("every room hidden by a search") << QStringList { "garden 2" } << "zzz" << serverB;
    }

    void aServerWithoutRoomsSaysSo()
    {
        QFETCH(QStringList, rooms);
        QFETCH(QString, search);
        QFETCH(QString, title);
        bob->goOnline();
        browser->show();
        browser->page().getSearch()->lineEdit->setText(search);
        for (const QString& room : std::as_const(rooms))
            bob->OnAccountAddChat(serverB, room.section(QLatin1Char(' '), 0, 0), QString(),
                                  room.section(QLatin1Char(' '), 1).toUInt());
        bob->OnAccountChatListed(serverB.toUpper());
        bob->OnAccountChatListed(QStringLiteral("unknown.example"));
        QCOMPARE(serverTitles(bob), QStringList({ serverA, title }));
        click(*browser->page().getRefreshButton());
        QCOMPARE(serverTitles(bob), QStringList({ serverA, serverB }));
    }

    // What the servers said follows a switch of language, and back.
    void serverAnswersFollowTheLanguage()
    {
        NyGlobalController* controller = NyGlobalController::instance();
        controller->clearTranslatorVector();
        controller->loadTranslators();
        controller->setLanguageIndex(0);
        bob->goOnline();
        browser->show();
        bob->OnAccountChatNoAnswer(serverA);
        bob->OnAccountChatListed(serverB);
        const QStringList english = { serverA + QStringLiteral(" did not answer"),
                                      serverB + QStringLiteral(" has no rooms") };
        QCOMPARE(serverTitles(bob), english);
        controller->setLanguageIndex(1);
        QCOMPARE(serverTitles(bob), QStringList({ serverA + QStringLiteral(" n'a pas répondu"),
                                                  serverB + QStringLiteral(" n'a aucun salon") }));
        controller->setLanguageIndex(0);
        QCOMPARE(serverTitles(bob), english);
        controller->clearTranslatorVector();
    }

    // A search opens exactly the servers holding a match; clearing it
    // closes them all. Typing anywhere in the browser types into the search.
    void searchOpensTheMatchingServers()
    {
        bob->goOnline();
        browser->show();
        bob->OnAccountAddChat(serverA, QStringLiteral("lobby"), QString(), 3);
        bob->OnAccountAddChat(serverA, QStringLiteral("hall"), QString(), 2);
        bob->OnAccountAddChat(serverB, QStringLiteral("garden"), QString(), 1);
        QTest::keyClick(browser->widget.get(), Qt::Key_L);
        QCOMPARE(browser->page().getSearch()->lineEdit->text(), QStringLiteral("l"));
        QCOMPARE(collapsed(bob), QVector<bool>({ false, true }));
        QCOMPARE(serverTitles(bob), QStringList({ serverA + QStringLiteral(" 2"), serverB }));
        QCOMPARE(browser->title(), QStringLiteral("2 chats 5 participants"));
        QTest::keyClick(browser->page().getSearch()->lineEdit, Qt::Key_O);
        QCOMPARE(serverTitles(bob), QStringList({ serverA + QStringLiteral(" 1"), serverB }));
        QCOMPARE(browser->title(), QStringLiteral("1 chat 3 participants"));

        // A room that arrives under the search is hidden unless it matches;
        // its server does not open by itself.
        bob->OnAccountAddChat(serverB, QStringLiteral("loft"), QString(), 4);
        QCOMPARE(collapsed(bob), QVector<bool>({ false, true }));
        QCOMPARE(serverTitles(bob), QStringList({ serverA + QStringLiteral(" 1"), serverB + QStringLiteral(" 1") }));

        browser->page().getSearch()->lineEdit->clear();
        QCOMPARE(collapsed(bob), QVector<bool>({ true, true }));
        QCOMPARE(browser->title(), QStringLiteral("4 chats 10 participants"));
    }

    // "Refresh" empties every server of every connected account and asks
    // each server again.
    void refreshAsksEveryServerAgain()
    {
        Account* carol = browser->addAccount(browser->second, QStringLiteral("carol@localhost"), { serverA });
        bob->goOnline();
        carol->goOnline();
        browser->show();
        bob->OnAccountAddChat(serverA, QStringLiteral("lobby"), QString(), 3);
        carol->OnAccountAddChat(serverA, QStringLiteral("lobby"), QString(), 3);
        QCOMPARE(browser->title(), QStringLiteral("2 chats 6 participants"));
        browser->manager.refreshes.clear();
        click(*browser->page().getRefreshButton());
        QCOMPARE(browser->title(), QStringLiteral("Chats"));
        QCOMPARE(serverTitles(bob), QStringList({ serverA, serverB }));
        QCOMPARE(browser->manager.refreshesOf(bob->getAccountId()), QStringList({ serverA, serverB }));
        QCOMPARE(browser->manager.refreshesOf(carol->getAccountId()), QStringList({ serverA }));
    }

    // A server's menu refreshes that server alone, or removes its section.
    void serverMenu()
    {
        bob->goOnline();
        browser->show();
        bob->OnAccountAddChat(serverA, QStringLiteral("lobby"), QString(), 3);
        bob->OnAccountAddChat(serverB, QStringLiteral("garden"), QString(), 1);
        browser->manager.refreshes.clear();
        NyExpandWidget* sectionA = serversOf(bob)->getSections().first();
        NyChatServer_menuList* menu = serversOf(bob)->getMenus().first();
        QCOMPARE(sectionA->headerItem->morePage, menu);

        // Opened from the header's "more" button, titled with the server.
        NyTest::enter(*sectionA->headerItem);
        QVERIFY(sectionA->headerItem->moreButton());
        click(*sectionA->headerItem->moreButton());
        QCOMPARE(openViews().size(), 1);
        QCOMPARE(menu->menuTitle, serverA + QStringLiteral(" 1"));
        QSignalSpy closed(menu, &NyMenuList::closeMenu);
        click(*menu->getRefreshItem());
        QCOMPARE(closed.count(), 1);
        QCOMPARE(serverTitles(bob), QStringList({ serverA, serverB + QStringLiteral(" 1") }));
        QCOMPARE(browser->title(), QStringLiteral("1 chat 1 participant"));
        QVERIFY(browser->manager.refreshesOf(bob->getAccountId()).contains(serverA));
        QVERIFY(!browser->manager.refreshesOf(bob->getAccountId()).contains(serverB));
        NyTest::flushDeletes();
        QVERIFY(openViews().isEmpty());

        NyTest::leave(*sectionA->headerItem);
        NyTest::enter(*sectionA->headerItem);
        click(*sectionA->headerItem->moreButton());
        click(*menu->getRemoveItem());
        QCOMPARE(serversOf(bob)->getServers(), QVector<QString>({ serverB }));
        QVERIFY(!bob->getChatServers().contains(serverA));
        NyTest::flushDeletes();
        QVERIFY(openViews().isEmpty());
    }

    // A server added in another letter case adds no section; a new server
    // gets its section and is asked at once.
    void addedServers()
    {
        bob->goOnline();
        browser->show();
        browser->manager.refreshes.clear();
        bob->addChatServer(serverA.toUpper());
        QCOMPARE(serversOf(bob)->getServers().size(), 2);
        bob->addChatServer(QStringLiteral("c.example"));
        QCOMPARE(serverTitles(bob), QStringList({ serverA, serverB, QStringLiteral("c.example") }));
        QCOMPARE(browser->manager.refreshesOf(bob->getAccountId()), QStringList({ QStringLiteral("c.example") }));
    }

    // An account that leaves takes its section, servers and rooms along;
    // coming back it gets a new section and its servers are asked again.
    void accountsComeAndGo()
    {
        bob->goOnline();
        browser->show();
        bob->OnAccountAddChat(serverA, QStringLiteral("lobby"), QString(), 3);
        QCOMPARE(browser->title(), QStringLiteral("1 chat 3 participants"));
        bob->goOffline();
        QVERIFY(browser->page().getSections().isEmpty());
        QVERIFY(NyChatList_controller::instance()->getEntries().isEmpty());
        QCOMPARE(browser->title(), QStringLiteral("Chats"));
        browser->manager.refreshes.clear();
        bob->goOnline();
        QCOMPARE(browser->page().getSections().size(), 1);
        QCOMPARE(browser->manager.refreshesOf(bob->getAccountId()), QStringList({ serverA, serverB }));
    }

    // A key the search field does not take itself (the Shift before "(",
    // Escape, F5) ends there: it must not go back and forth between the
    // field and the browser until the stack runs out.
    void keysTheSearchDoesNotTake_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::newRow("( with Shift") << int(Qt::Key_ParenLeft) << int(Qt::ShiftModifier) << "(";
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << "";
        QTest::newRow("F5") << int(Qt::Key_F5) << int(Qt::NoModifier) << "";
    }

    void keysTheSearchDoesNotTake()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        bob->goOnline();
        browser->show();
        bob->OnAccountAddChat(serverA, QStringLiteral("lobby (main)"), QString(), 3);
        browser->widget->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(browser->widget.get()));
        NyLineEdit_widget* field = browser->page().getSearch()->lineEdit;
        QVERIFY(field->hasFocus());
        QTest::keyClick(field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(field->text(), text);
        QCOMPARE(QApplication::focusWidget(), field);
    }

    // Any account that connects while the browser is shown gets a section.
    void otherServiceTypes()
    {
        browser->show();
        auto other = std::make_unique<OtherAccount>(&browser->manager, browser->second, QStringLiteral("dan@live.example"));
        other->goOnline();
        QCOMPARE(browser->page().getSections().size(), 1);
        QCOMPARE(titleOf(browser->page().getSections().first()), QStringLiteral("Chats for dan@live.example"));
        other.reset();
        QVERIFY(browser->page().getSections().isEmpty());
    }

    // The search field takes the focus whenever the module is shown.
    void searchHasTheFocus()
    {
        browser->show();
        browser->widget->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(browser->widget.get()));
        QCOMPARE(QApplication::focusWidget(), browser->page().getSearch()->lineEdit);
    }
};

NY_TEST_MAIN(tst_NyChatService_list)
#include "tst_NyChatService_list.moc"
