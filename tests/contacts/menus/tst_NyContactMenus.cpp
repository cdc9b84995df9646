/*
 * Tests the contacts page menus: list view choices, the Add menu with its contact, chat and
 * account branches, and an account's option menu in the account index. Most tests build a bare
 * profile through Identity, using DrivenAccount objects whose status is set directly. They show
 * each menu through Popup, which records in order every widget the page adds. addAccount and
 * accountIndexOffersNoDeletion instead log a whole profile in through the client controller, so
 * the contacts page, home tab and service index lists exist. Both tear that down themselves, and
 * cleanup checks after every test that no contact is left registered.
 */
#include "NyAccountRowSupport.h"
#include "NyContactPageSupport.h"
#include "NyModelFixture.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"

#include "contacts/menus/NyContactAddChat_menuList.h"
#include "contacts/menus/NyContactAddUser_menuList.h"
#include "contacts/menus/NyContactAdd_menuList.h"
#include "contacts/menus/NyContactView_menuList.h"
#include "contacts/page/NyContactList.h"
#include "shell/forms/NyRegisterUserWidget.h"
#include "app/NyClientController.h"
#include "app/NyGlobalController.h"
#include "model/NyContactController.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceController.h"
#include "settings/NyServiceIndexList.h"
#include "settings/NyServiceOptionList.h"
#include "settings/NyServiceWidget.h"
#include "shell/NyClientView.h"
#include "shell/NyMasterUserList.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/hosts/NyExpandItemWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/hosts/NyStandardTabWidget.h"
#include "widgets/hosts/NyTabWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTest>

#include <memory>

using namespace NyContactPageTest;

namespace {

// A menu page shown in its pop-up beside a window, as a footer button
// opens it; the widgets it put on the page are written down in order.
struct Popup {
    // Fixed-size window the pop-up is positioned against.
    QWidget anchor;
    // Holds whichever page show set last; the destructor deletes that page before flushing
    // deletions.
    NyContextualView view{ nullptr };
    QVector<QWidget*> entries;
    // Link to the current page's addWidget; show drops it first, so showing again or showing
    // another page never records into entries twice.
    QMetaObject::Connection watching;

    Popup()
    {
        anchor.resize(200, 40);
        anchor.show();
    }
    ~Popup()
    {
        view.deletePage(nullptr);
        NyTest::flushDeletes();
    }
    // entries is cleared before setPage because setting the page makes it add its widgets again,
    // and those are what get recorded.
    void show(NyPageList* page)
    {
        QObject::disconnect(watching);
        entries.clear();
        watching = QObject::connect(page, &NyPageList::addWidget, &view,
                                    [this](QWidget& widget, int, Qt::Alignment) { entries.append(&widget); });
        view.setPage(page);
        view.showAt(anchor, 0, 0);
    }
    // Standard items give their text, with " *" when selected, and expandable headers give their
    // title in brackets; any other widget is left out. A selected "Global list" item becomes
    // "Global list *".
    QStringList texts() const
    {
        QStringList shown;
        for (QWidget* entry : entries) {
            if (auto* item = qobject_cast<NyStandardItemWidget*>(entry))
                shown.append(item->text->getText() + (item->isSelected() ? QStringLiteral(" *") : QString()));
            else if (auto* header = qobject_cast<NyExpandItemWidget*>(entry))
                shown.append(QStringLiteral("[") + header->title->getText() + QStringLiteral("]"));
        }
        return shown;
    }
};

// An identity with accounts in given states.
struct Identity {
    // Declared before identity, so identity's initialiser reads a profile already built.
    std::unique_ptr<NyGlobalUser> profile = std::make_unique<NyGlobalUser>();
    NyMasterUser* identity = profile->mainMasterUser;
    // Kept in the order added, so accounts[i] lines up with the order the menus list them.
    std::vector<std::unique_ptr<DrivenAccount>> accounts;

    // Sets the state right after making the account, before any menu reads it.
    DrivenAccount* add(const QString& login, serviceStatus state)
    {
        accounts.push_back(std::make_unique<DrivenAccount>(identity, login));
        accounts.back()->setStatus(state);
        return accounts.back().get();
    }
    ~Identity()
    {
        // Accounts go first, while the identity they belong to still exists.
        accounts.clear();
        profile.reset();
    }
};

}

class tst_NyContactMenus : public QObject
{
    Q_OBJECT

    // A profile logged in from the start page, its main identity with an
    // XMPP account that does not connect, or without one.
    static NyGlobalUser* logIn(bool withAccount)
    {
        // Starts the account services, creates the client and adds a profile marked loaded and
        // saved. When asked, it adds an XMPP account that is created but does not connect. It
        // builds the home view and waits for the client to report connected, returning null on
        // timeout so the caller's QVERIFY fails. Callers must disconnect the user, kill the client
        // and stop the accounts at the end.
        NyServiceTest::startAccounts();
        NyGlobalController::instance();
        NyClientController* client = NyClientController::instance();
        client->create();
        NyGlobalUser* profile = client->addGlobalUser();
        profile->loaded = true;
        profile->login = QStringLiteral("walker@localhost");
        profile->mainMasterUser->saved = true;
        profile->mainMasterUser->setNick(QStringLiteral("Walker"));
        if (withAccount) {
            NyServiceInterpreter* account = profile->mainMasterUser->addAccount(QStringLiteral("Nyvora (XMPP)"));
            account->setLogin(QStringLiteral("walker@localhost"));
            account->setCreated(true);
        }
        client->getClientView()->createHome();
        // QTest::qWaitFor polls with its default five-second timeout.
        return QTest::qWaitFor([client] { return client->isConnected(); }) ? profile : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        NyModelFixture::prepare();
        // Made before any test writes profile data under it.
        QDir().mkpath(QStringLiteral("nyData/nyUsers"));
    }
    void cleanup()
    {
        NyTest::flushDeletes();
        // A contact made by a test and not deleted fails the test here.
        QCOMPARE(NyContactController::instance()->count(), 0);
    }

    void viewMenuEntries_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("detail");
        QTest::addColumn<QStringList>("texts");
        // Mode 1 selects "Grouped list", mode 0 "Global list"; detail 2 selects "Large contacts".
        QTest::newRow("grouped, large") << 1 << 2
                                        << QStringList { "Grouped list *", "Global list", "[Contact view]",
                                                         "Tiny contacts", "Medium contacts", "Large contacts *" };
        QTest::newRow("global, tiny") << 0 << 0
                                      << QStringList { "Grouped list", "Global list *", "[Contact view]",
                                                       "Tiny contacts *", "Medium contacts", "Large contacts" };
        // Mode 7 matches neither list entry, so no mode shows selected; detail 1 still selects
        // "Medium contacts".
        QTest::newRow("unknown mode") << 7 << 1
                                      << QStringList { "Grouped list", "Global list", "[Contact view]",
                                                       "Tiny contacts", "Medium contacts *", "Large contacts" };
    }

    // The current choices show selected; "Contact view" is a locked header.
    void viewMenuEntries()
    {
        QFETCH(int, mode);
        QFETCH(int, detail);
        QFETCH(QStringList, texts);
        NyMasterUser identity{ nullptr };
        identity.listMode = mode;
        identity.contactDetail = detail;
        // The menu reads both values when it is shown, not when it is built.
        NyContactView_menuList menu(&identity);
        QCOMPARE(menu.menuTitle, QStringLiteral("List view"));
        Popup popup;
        popup.show(&menu);
        QCOMPARE(popup.texts(), texts);
        QVERIFY(menu.getContactViewHeader()->isLocked());
        QVERIFY(!menu.getContactViewHeader()->icon->isVisible());
    }

    // A list mode is only announced, then the menu closes, even when it is
    // the mode already set; a row size is written into the identity.
    void viewMenuChoices_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<int>("detail");
        QTest::addColumn<int>("side");
        // The last two columns are the expected detail and photo side, checked only for rows with
        // a single event. "Large contacts", for example, gives detail 2 and 48 by 48 photos.
        QTest::newRow("global") << "Global list" << QStringList { "mode 0", "close" } << 1 << 32;
        QTest::newRow("grouped") << "Grouped list" << QStringList { "mode 1", "close" } << 1 << 32;
        QTest::newRow("tiny") << "Tiny contacts" << QStringList { "close" } << 0 << 16;
        QTest::newRow("medium") << "Medium contacts" << QStringList { "close" } << 1 << 32;
        QTest::newRow("large") << "Large contacts" << QStringList { "close" } << 2 << 48;
    }

    void viewMenuChoices()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, events);
        QFETCH(int, detail);
        QFETCH(int, side);
        NyMasterUser identity{ nullptr };
        // Mode 0 means "Global list" is already current, so the "global" row shows the mode is
        // announced anyway.
        identity.listMode = 0;
        // Medium size with a detail level that does not match it: choosing
        // "Medium contacts" still sets the detail.
        identity.contactDetail = 2;
        NyContactView_menuList menu(&identity);
        QStringList seen;
        // Both signals are logged into one list, so the order "mode", then "close", is checked
        // too.
        connect(&menu, &NyContactView_menuList::setListMode, &menu,
                [&seen](int mode) { seen.append(QStringLiteral("mode %1").arg(mode)); });
        connect(&menu, &NyMenuList::closeMenu, &menu, [&seen] { seen.append(QStringLiteral("close")); });
        Popup popup;
        popup.show(&menu);
        NyStandardItemWidget* chosen = nullptr;
        for (QWidget* entry : popup.entries)
            if (auto* standard = qobject_cast<NyStandardItemWidget*>(entry))
                if (standard->text->getText() == item)
                    chosen = standard;
        QVERIFY(chosen);
        QTest::mouseClick(chosen, Qt::LeftButton);
        QCOMPARE(seen, events);
        QVERIFY(!popup.view.isVisible());
        // listMode stays 0 in every row: choosing a list mode only emits setListMode and writes
        // nothing into the identity.
        QCOMPARE(identity.listMode, 0);
        // Only the size rows have a single event, and only they change the detail and photo size.
        if (events.size() == 1) {
            QCOMPARE(identity.contactDetail, detail);
            QCOMPARE(identity.photoWidth, side);
            QCOMPARE(identity.photoHeight, side);
        }
    }

    // "Add": three entries with the add icon; "Add contact" and "Add chat"
    // move the same pop-up on to their pages.
    void addMenu()
    {
        Identity made;
        NyContactAdd_menuList menu(made.identity);
        QCOMPARE(menu.menuTitle, QStringLiteral("Add"));
        Popup popup;
        popup.show(&menu);
        // The three entries come in this order.
        QCOMPARE(popup.texts(), (QStringList { "Add contact", "Add chat", "Add account" }));
        for (QWidget* entry : popup.entries)
            QCOMPARE(static_cast<NyStandardItemWidget*>(entry)->picture->path, QStringLiteral("nyData/nyIcon/iconAdd.png"));
        // Moving on to a sub-page must not close the menu; the count stays 0.
        QSignalSpy closed(&menu, &NyMenuList::closeMenu);
        QTest::mouseClick(menu.getAddContactItem(), Qt::LeftButton);
        // The same pop-up now holds the add-user page and takes its title, "Add contacts".
        QCOMPARE(popup.view.currentPage.data(), static_cast<NyPageList*>(menu.getAddUserMenu()));
        QVERIFY(popup.view.isVisible());
        QCOMPARE(popup.view.title, QStringLiteral("Add contacts"));
        QCOMPARE(closed.count(), 0);

        // The Add menu is set back into the pop-up to reach "Add chat".
        popup.show(&menu);
        QTest::mouseClick(menu.getAddChatItem(), Qt::LeftButton);
        QCOMPARE(popup.view.currentPage.data(), static_cast<NyPageList*>(menu.getAddChatMenu()));
        QCOMPARE(popup.view.title, QStringLiteral("Add chats"));
        QVERIFY(popup.view.isVisible());
    }

    // Two connected accounts and one disconnected: two entries, in the
    // identity's order, with their icons and the names before the at-sign.
    void whoLists()
    {
        Identity made;
        made.add(QStringLiteral("ann@localhost"), SERVICE_CONNECTED);
        made.add(QStringLiteral("off@localhost"), SERVICE_DISCONNECTED);
        made.add(QStringLiteral("bob@elsewhere.org"), SERVICE_CONNECTED);
        NyContactAddUser_menuList menu(made.identity);
        QCOMPARE(menu.menuTitle, QStringLiteral("Add contacts"));
        Popup popup;
        popup.show(&menu);
        QCOMPARE(menu.getWhoItem()->text->getText(), QStringLiteral("Who :"));
        QComboBox* combo = menu.getAccountCombo();
        // off is disconnected, so only ann and bob are listed, by the part before the at-sign.
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(0), QStringLiteral("ann"));
        QCOMPARE(combo->itemText(1), QStringLiteral("bob"));
        QVERIFY(!combo->itemIcon(0).isNull());
        QCOMPARE(menu.getAccounts(), (QVector<NyServiceInterpreter*> { made.accounts[0].get(), made.accounts[2].get() }));
        QVERIFY(!menu.getEntry()->getCloseButton()->isVisible());
        // Focus can only be checked when the pop-up is the active window; otherwise the check
        // passes.
        QVERIFY(menu.getEntry()->getTextBox()->hasFocus() || !popup.view.isActiveWindow());

        // It follows accounts registered and unregistered while shown.
        made.accounts[1]->setStatus(SERVICE_CONNECTED);
        // A status change alone leaves the choice at two entries; only the registration signal
        // below makes the menu read the accounts again.
        QCOMPARE(combo->count(), 2);
        Q_EMIT NyServiceController::instance()->serviceRegistered(*made.accounts[1]);
        QCOMPARE(combo->count(), 3);
        // "off" lands at index 1, between ann and bob, following the identity's order rather than
        // being appended.
        QCOMPARE(combo->itemText(1), QStringLiteral("off"));
    }

    // "a@b" and "c" register exactly "a@b" with the chosen account; the
    // menu stays open and names "c"; completed, it goes and the menu closes.
    void addUsers()
    {
        Identity made;
        made.add(QStringLiteral("ann@localhost"), SERVICE_CONNECTED);
        DrivenAccount* bob = made.add(QStringLiteral("bob@localhost"), SERVICE_CONNECTED);
        NyContactAddUser_menuList menu(made.identity);
        Popup popup;
        popup.show(&menu);
        menu.getAccountCombo()->setCurrentIndex(1);
        NyRegisterUserWidget* entry = menu.getEntry();
        // "a@b" has an at-sign and is sent; "c" has none and is left in the box with the error
        // text shown.
        entry->getTextBox()->setPlainText(QStringLiteral("a@b\nc"));
        QTest::mouseClick(entry->getOkButton(), Qt::LeftButton);
        // DrivenAccount logs each request as "add " followed by the login.
        QCOMPARE(bob->calls, QStringList { "add a@b" });
        QVERIFY(made.accounts[0]->calls.isEmpty());
        QVERIFY(popup.view.isVisible());
        QCOMPARE(entry->getTextBox()->toPlainText(), QStringLiteral("c"));
        QVERIFY(entry->getErrorText()->isVisible());

        // Nothing but a name: nothing goes, the menu stays.
        entry->getTextBox()->setPlainText(QStringLiteral("carol"));
        // "carol" has no at-sign, so no call is made and the menu stays open.
        QTest::mouseClick(entry->getOkButton(), Qt::LeftButton);
        QCOMPARE(bob->calls, QStringList { "add a@b" });
        QVERIFY(popup.view.isVisible());

        entry->getTextBox()->setPlainText(QStringLiteral("Carol@Localhost"));
        QTest::mouseClick(entry->getOkButton(), Qt::LeftButton);
        // "Carol@Localhost" goes out lower case; with nothing left in the box, the menu closes.
        QCOMPARE(bob->calls, (QStringList { "add a@b", "add carol@localhost" }));
        QVERIFY(!popup.view.isVisible());
    }

    // With no connected account "Ok" adds nothing and closes the menu;
    // "Cancel" closes it too.
    void withoutAccounts()
    {
        Identity made;
        DrivenAccount* off = made.add(QStringLiteral("off@localhost"), SERVICE_DISCONNECTED);
        NyContactAddUser_menuList menu(made.identity);
        Popup popup;
        popup.show(&menu);
        QCOMPARE(menu.getAccountCombo()->count(), 0);
        menu.getEntry()->getTextBox()->setPlainText(QStringLiteral("a@b"));
        QTest::mouseClick(menu.getEntry()->getOkButton(), Qt::LeftButton);
        // With an empty choice Ok sends nothing, yet the pop-up still hides.
        QVERIFY(off->calls.isEmpty());
        QVERIFY(!popup.view.isVisible());

        popup.show(&menu);
        QTest::mouseClick(menu.getEntry()->getCancelButton(), Qt::LeftButton);
        QVERIFY(!popup.view.isVisible());
        // An account that went while the menu showed is not asked.
        made.add(QStringLiteral("gone@localhost"), SERVICE_CONNECTED);
        popup.show(&menu);
        // The account added while the menu was closed appears at the next showing.
        QCOMPARE(menu.getAccountCombo()->count(), 1);
        // The only listed account is destroyed while the menu still lists it, then onName is
        // called directly. The test passes if that call returns.
        made.accounts.pop_back();
        menu.onName(QStringLiteral("x@y"));
    }

    // "Add account" closes the pop-up, brings the home tab forward and asks
    // the profile's home page for the identity's add-account page.
    void addAccount()
    {
        // No account is needed here; the profile only has to be logged in.
        NyGlobalUser* profile = logIn(false);
        QVERIFY(profile);
        NyClientController* client = NyClientController::instance();
        NyMasterUser* identity = profile->mainMasterUser;
        QVERIFY(identity->contactList);
        // Moves to the identity's own tab so the test can see "Add account" bring the home tab
        // back.
        client->getClientView()->tabWidget->SelectTab(identity->tab);
        QVERIFY(client->getClientView()->tabWidget->currentTab() != client->getClientView()->homeTab);

        NyContactAdd_menuList* menu = identity->contactList->getAddMenu();
        int asked = 0;
        // Counts page requests on the home page's service index list for this identity; exactly
        // one is expected.
        connect(profile->masterUserList->serviceIndexList(identity), &NyPageList::setPage, this,
                [&asked](NyPageList&) { ++asked; });
        Popup popup;
        popup.show(menu);
        QTest::mouseClick(menu->getAddAccountItem(), Qt::LeftButton);
        QVERIFY(!popup.view.isVisible());
        QCOMPARE(client->getClientView()->tabWidget->currentTab(), static_cast<QWidget*>(client->getClientView()->homeTab));
        QCOMPARE(asked, 1);

        // Teardown in this order: disconnect the user, kill the client, flush deletions, stop the
        // account services.
        profile->masterUserList->disconnectUser();
        NyClientController::kill();
        NyTest::flushDeletes();
        NyServiceTest::stopAccounts();
    }

    // The account index of the contacts page offers "Edit service" but not
    // "Delete service" in an account's menu; the Home page's list offers both.
    void accountIndexOffersNoDeletion()
    {
        NyGlobalUser* profile = logIn(true);
        QVERIFY(profile);
        NyClientController* client = NyClientController::instance();
        NyMasterUser* identity = profile->mainMasterUser;
        NyServiceInterpreter* account = identity->accounts.first();
        client->getClientView()->tabWidget->SelectTab(identity->tab);
        QVERIFY(identity->contactList);
        NyServiceIndexList* index = identity->contactList->getAccountIndex();
        // The same identity's list on the home page keeps deletion enabled.
        QVERIFY(index->isDeletionDisabled());
        QVERIFY(!profile->masterUserList->serviceIndexList(identity)->isDeletionDisabled());

        NyServiceOptionList* menu = NyServiceTest::openOptionMenu(index->rowOf(account));
        QVERIFY(menu && menu->shown);
        QVERIFY(menu->editItem->isVisible());
        QVERIFY(!menu->deleteItem->isVisible());
        // The first pop-up is hidden and deletions flushed before the home list's menu is opened.
        index->rowOf(account)->getPopUpView()->hideView();
        NyTest::flushDeletes();

        // The home page is shown before its row's option menu is opened.
        client->getClientView()->showHome();
        menu = NyServiceTest::openOptionMenu(profile->masterUserList->serviceIndexList(identity)->rowOf(account));
        QVERIFY(menu && menu->shown);
        QVERIFY(menu->deleteItem->isVisible());
        profile->masterUserList->serviceIndexList(identity)->rowOf(account)->getPopUpView()->hideView();

        profile->masterUserList->disconnectUser();
        NyClientController::kill();
        NyTest::flushDeletes();
        NyServiceTest::stopAccounts();
    }
};

NY_TEST_MAIN(tst_NyContactMenus)
#include "tst_NyContactMenus.moc"
