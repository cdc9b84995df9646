/*
 * Tests the per-contact menu NyUser_menuList: the entries it shows for listed, blocked, unlisted
 * and room-member contacts, and that it reads the contact again each time it is shown. It also
 * checks that each entry closes the menu before acting once, how NyViewServices builds the menu
 * for rows, and how the contact-flow entry switches the conversation window. The Menu fixture
 * builds a profile, a RecordingAccount that logs requests as strings such as "block
 * bob@localhost", one contact and the menu. It records every widget the page adds while shown.
 * Entry lists are compared as head, the four fixed first entries, followed by a tail that depends
 * on the contact.
 */
#include "NyContactListSupport.h"
#include "NyModelFixture.h"
#include "NyTestSupport.h"

#include "contacts/NyContactFlow.h"
#include "contacts/menus/NyUser_menuList.h"
#include "conversations/NyConversationController.h"
#include "conversations/NyConversationView.h"
#include "conversations/actions/NyConversationUserList.h"
#include "app/NyClientController.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "shell/NyViewServices.h"
#include "shell/NyvoraWindow.h"
#include "widgets/boxes/NySeparatorWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/text/NyTextWidget.h"

#include <QDir>
#include <QImage>
#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>

using namespace NyContactListTest;

namespace {

// A member of a room joined through the account.
NyContactUser* roomMember(NyServiceInterpreter* account, const QString& nick)
{
    auto* member = new NyContactUser(account, CONTACT_CHAT);
    member->setLogin(QStringLiteral("room@conference.localhost/") + nick);
    member->setNick(nick);
    return member;
}

// The menu of one contact of a profile's identity, shown in its pop-up.
struct Menu {
    // Members are declared in the order the initialisers need them: profile, identity, account,
    // contact, then the menu built on that contact.
    std::unique_ptr<NyGlobalUser> profile = std::make_unique<NyGlobalUser>();
    NyMasterUser* identity = profile->mainMasterUser;
    RecordingAccount account{ identity };
    // A room member for CONTACT_CHAT, otherwise an online listed contact "bob" of the account.
    NyContactUser* contact;
    NyUser_menuList menu;
    NyContextualView view{ nullptr };
    // What the menu put on the page, in order.
    QVector<QWidget*> entries;

    explicit Menu(contactType type = CONTACT_ACCOUNT)
        : contact(type == CONTACT_CHAT ? roomMember(&account, QStringLiteral("bob"))
                                       : listedContact(&account, QStringLiteral("bob"), Online))
        , menu(contact)
    {
        // Records into entries every widget the menu adds while the view sets it as its page.
        QObject::connect(&menu, &NyPageList::addWidget, &view,
                         [this](QWidget& widget, int, Qt::Alignment) { entries.append(&widget); });
    }
    ~Menu()
    {
        view.deletePage(nullptr);
        NyTest::flushDeletes();
    }
    void show()
    {
        entries.clear();
        // Setting the page makes the menu add its widgets again, reading the contact as it is now.
        view.setPage(&menu);
    }
    QStringList texts() const
    {
        QStringList shown;
        for (QWidget* entry : entries) {
            if (auto* item = qobject_cast<NyStandardItemWidget*>(entry))
                shown.append(item->text->getText());
            else if (qobject_cast<NySeparatorWidget*>(entry))
                shown.append(QStringLiteral("--"));
        }
        return shown;
    }
    // Returns null when no standard item has that text, so tests can also check that an entry is
    // absent.
    NyStandardItemWidget* entry(const QString& text) const
    {
        for (QWidget* widget : entries)
            if (auto* item = qobject_cast<NyStandardItemWidget*>(widget))
                if (item->text->getText() == text)
                    return item;
        return nullptr;
    }
};

// Shown for every contact; the fourth is the separator.
const QStringList head { "Send message", "View in contact flow", "Set as my picture", "--" };

}

class tst_NyUser_menuList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        NyModelFixture::prepare();
        QDir().mkpath(QStringLiteral("nyData/nyUsers"));
    }
    void cleanup()
    {
        NyTest::flushDeletes();
        QCOMPARE(NyContactController::instance()->count(), 0);
    }

    void entries_data()
    {
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<bool>("inList");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("noDelete");
        QTest::addColumn<QStringList>("tail");
        // "Add user" only appears when the contact is not in the list. "Delete user" appears
        // unless noDelete is set or the contact is a room member, which gets "Block user" alone.
        QTest::newRow("listed") << false << true << 0 << false << QStringList { "Block user", "Delete user" };
        QTest::newRow("blocked") << true << true << 0 << false << QStringList { "Unblock user", "Delete user" };
        QTest::newRow("not in the list") << false << false << 0 << false
                                         << QStringList { "Block user", "Add user", "Delete user" };
        QTest::newRow("room member") << false << false << 1 << false << QStringList { "Block user" };
        QTest::newRow("no delete") << false << true << 0 << true << QStringList { "Block user" };
        // Blocked, not in the list and noDelete give "Unblock user", then "Add user".
        QTest::newRow("no delete, not in the list") << true << false << 0 << true
                                                    << QStringList { "Unblock user", "Add user" };
    }

    void entries()
    {
        QFETCH(bool, blocked);
        QFETCH(bool, inList);
        QFETCH(int, type);
        QFETCH(bool, noDelete);
        QFETCH(QStringList, tail);
        Menu menu{ contactType(type) };
        NyContactUser* contact = menu.contact;
        contact->setBlocked(blocked);
        contact->setInList(inList);
        // Set before showing, since the entries are built when shown.
        menu.menu.noDelete = noDelete;
        menu.show();
        QCOMPARE(menu.texts(), head + tail);

        const QString blockText = blocked ? QStringLiteral("Unblock user") : QStringLiteral("Block user");
        const QString blockIcon = blocked ? QStringLiteral("iconUnblock.png") : QStringLiteral("iconBlock.png");
        QVERIFY(menu.entry(blockText)->picture->path.endsWith(blockIcon));
        // The "Set as my picture" icon is the contact's own picture.
        QCOMPARE(menu.entry(QStringLiteral("Set as my picture"))->picture->path, contact->getPicture());
        QCOMPARE(menu.menu.getBlockItem(), menu.entry(blockText));
        // The separator is entries[3], the last entry of head.
        QCOMPARE(menu.menu.getSeparator(), menu.entries.at(3));
    }

    // A picture of the menu of a blocked contact that is not in the list,
    // for people to look at; every entry's icon is a picture the program has.
    void drawTheMenu()
    {
        Menu menu;
        menu.contact->setBlocked(true);
        menu.contact->setInList(false);
        // The title is taken from the nick, so the pop-up's title is checked below as "bob".
        menu.menu.setTitle(menu.contact->getNick());
        menu.show();
        menu.view.setMaximumWidth(200);
        for (QWidget* entry : menu.entries)
            if (auto* item = qobject_cast<NyStandardItemWidget*>(entry))
                QVERIFY2(!QImage(item->picture->path).isNull(), qPrintable(item->picture->path));
        // The pop-up is saved as an image named "contact-menu".
        QVERIFY(NyTest::saveScreenshot(menu.view, QStringLiteral("contact-menu")));
        QCOMPARE(menu.view.title, QStringLiteral("bob"));
    }

    // Every showing reads the contact again.
    void blockEntryFollowsTheContact()
    {
        Menu menu;
        menu.contact->setBlocked(true);
        menu.show();
        QVERIFY(menu.entry(QStringLiteral("Unblock user")));
        // With the page deleted, getBlockItem returns null until the menu is shown again.
        menu.view.deletePage(nullptr);
        QVERIFY(!menu.menu.getBlockItem());
        menu.contact->setBlocked(false);
        menu.show();
        QVERIFY(menu.entry(QStringLiteral("Block user")));
        QVERIFY(!menu.entry(QStringLiteral("Unblock user")));
    }

    void blockActsOnTheOfferedState_data()
    {
        QTest::addColumn<bool>("blockedWhenShown");
        QTest::addColumn<bool>("blockedAtClick");
        QTest::addColumn<bool>("sent");
        QTest::newRow("block") << false << false << true;
        QTest::newRow("unblock") << true << true << true;
        // In the last two rows the state changes between showing and clicking, so nothing is sent.
        QTest::newRow("block, blocked meanwhile") << false << true << false;
        QTest::newRow("unblock, unblocked meanwhile") << true << false << false;
    }

    // The account turns the flag over: "Block user" or "Unblock user" asks
    // it only while the contact is still in the state the entry offered to
    // leave, so a menu left open never does the opposite of its label.
    void blockActsOnTheOfferedState()
    {
        QFETCH(bool, blockedWhenShown);
        QFETCH(bool, blockedAtClick);
        QFETCH(bool, sent);
        Menu menu;
        menu.contact->setBlocked(blockedWhenShown);
        menu.show();
        NyStandardItemWidget* item = menu.menu.getBlockItem();
        QVERIFY(item);
        QCOMPARE(item->text->getText(), blockedWhenShown ? QStringLiteral("Unblock user") : QStringLiteral("Block user"));
        // Changed after the entry was built and before it is clicked.
        menu.contact->setBlocked(blockedAtClick);
        QTest::mouseClick(item, Qt::LeftButton);
        // Blocking and unblocking both log "block bob@localhost".
        QCOMPARE(menu.account.calls, sent ? QStringList { "block bob@localhost" } : QStringList());
    }

    void closesBeforeActing_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("calls");
        // "Send message" opens with " select"; sendToARoomMember's log lacks it.
        QTest::newRow("send") << "Send message" << QStringList { "open bob@localhost select" };
        QTest::newRow("block") << "Block user" << QStringList { "block bob@localhost" };
        QTest::newRow("add") << "Add user" << QStringList { "add bob@localhost" };
        // Deleting is the menu's deleteUser signal, not an account call; the lambda below records
        // it.
        QTest::newRow("delete") << "Delete user" << QStringList { "deleteUser" };
        // "picture" stands for the identity's picture having changed.
        QTest::newRow("picture") << "Set as my picture" << QStringList { "picture" };
        // No flow page exists here, so the entry only closes the menu.
        QTest::newRow("flow without its page") << "View in contact flow" << QStringList();
    }

    // Each entry closes the menu first, then acts once.
    void closesBeforeActing()
    {
        QFETCH(QString, entry);
        QFETCH(QStringList, calls);
        Menu menu;
        menu.identity->save();
        // Not in the list, so "Add user" is offered and can be clicked.
        menu.contact->setInList(false);
        // The contact gets a picture, so "Set as my picture" changes the identity's picture.
        menu.contact->setPicture(NyModelFixture::ownPicture());
        QStringList events;
        const QString before = menu.identity->getPicture();
        auto actions = [&] {
            QStringList done = menu.account.calls;
            if (menu.identity->getPicture() != before)
                done.append(QStringLiteral("picture"));
            return done;
        };
        int closes = 0;
        // At close time nothing may have been done yet, neither an account call, a picture change
        // nor a delete request.
        connect(&menu.menu, &NyMenuList::closeMenu, this, [&] {
            ++closes;
            QVERIFY(actions().isEmpty());
            QVERIFY(!events.contains(QStringLiteral("deleteUser")));
        });
        // The delete request must come after exactly one close.
        connect(&menu.menu, &NyUser_menuList::deleteUser, this, [&] {
            QCOMPARE(closes, 1);
            events.append(QStringLiteral("deleteUser"));
        });
        menu.show();
        NyStandardItemWidget* item = menu.entry(entry);
        QVERIFY(item);
        // The click signal is emitted directly, without a mouse event.
        Q_EMIT item->itemClicked(*item);
        QCOMPARE(closes, 1);
        // For "delete", for example: no account call, no picture change, events ["deleteUser"].
        QCOMPARE(actions() + events, calls);
    }

    void menuForRows_data()
    {
        QTest::addColumn<bool>("withDelete");
        QTest::addColumn<bool>("receiverLives");
        QTest::addColumn<int>("asked");
        QTest::newRow("delete asked") << true << true << 1;
        // The menu offers deletion, but once the receiver is destroyed clicking asks nobody.
        QTest::newRow("receiver gone") << true << false << 0;
        // An empty function gives a menu with no "Delete user" entry, so getDeleteItem is null and
        // nothing is clicked.
        QTest::newRow("no delete") << false << true << 0;
    }

    // The rows below the views open this menu through the views' services,
    // as the program installs them: "Delete user" asks the row only while
    // the row lives, and a menu asked for without a delete request offers
    // no deletion.
    void menuForRows()
    {
        QFETCH(bool, withDelete);
        QFETCH(bool, receiverLives);
        QFETCH(int, asked);
        Menu fixture;
        auto receiver = std::make_unique<QObject>();
        int calls = 0;
        std::function<void()> deleteAsked;
        if (withDelete)
            deleteAsked = [&calls] { ++calls; };
        // The caller owns the menu returned, here through the unique_ptr.
        std::unique_ptr<NyMenuList> made(NyViewServices::contactMenu(fixture.contact, receiver.get(), deleteAsked));
        auto* menu = qobject_cast<NyUser_menuList*>(made.get());
        QVERIFY(menu);
        QCOMPARE(menu->getContact(), fixture.contact);

        NyContextualView view(nullptr);
        QStringList texts;
        connect(menu, &NyPageList::addWidget, &view, [&texts](QWidget& widget, int, Qt::Alignment) {
            if (auto* item = qobject_cast<NyStandardItemWidget*>(&widget))
                texts.append(item->text->getText());
        });
        view.setPage(menu);
        QCOMPARE(texts.contains(QStringLiteral("Delete user")), withDelete);
        // The receiver is destroyed after the menu is shown and before the click.
        if (!receiverLives)
            receiver.reset();
        // Clicked only when the menu has a delete item.
        if (NyStandardItemWidget* item = menu->getDeleteItem())
            Q_EMIT item->itemClicked(*item);
        QCOMPARE(calls, asked);
        // The page is deleted through the view before the view and the menu go.
        view.deletePage(nullptr);
        NyTest::flushDeletes();
    }

    // A room member's conversation opens without taking the selection.
    void sendToARoomMember()
    {
        Menu menu{ CONTACT_CHAT };
        // Called directly; the log has no " select", unlike the "send" row of closesBeforeActing.
        menu.menu.onSendUser();
        QCOMPARE(menu.account.calls, QStringList { "open room@conference.localhost/bob" });
    }

    // With the contact flow page made, the conversation window switches
    // to its "Contact flow" module.
    void viewInContactFlow()
    {
        Menu menu;
        NyvoraWindow plain(QStringLiteral("Conversations"), QString());
        NyConversationController::instance()->setConversationWindow(&plain);
        menu.menu.onCenterFlow();
        // With a plain window and no flow page, onCenterFlow leaves the window hidden.
        QVERIFY(!plain.isVisible());

        // With this profile current, the conversation view made below has a flow page, checked
        // right after.
        NyClientController::instance()->currentGlobalUser = menu.profile.get();
        {
            NyConversationView window;
            NyConversationController::instance()->setConversationWindow(&window);
            // Selecting app 0 first shows another widget, so the switch to the flow page can be
            // seen.
            window.getUserList()->selectApp(0);
            QVERIFY(menu.profile->flowPage);
            QVERIFY(window.shownWidget() != menu.profile->flowPage);
            menu.menu.onCenterFlow();
            QCOMPARE(window.shownWidget(), menu.profile->flowPage);
            // The app item at index 2 becomes the current one.
            QCOMPARE(window.getUserList()->getCurrentItem(),
                     static_cast<NyItemWidget*>(window.getUserList()->getAppItems().value(2)));
            // Unset while the window still exists, before it leaves scope.
            NyConversationController::instance()->setConversationWindow(nullptr);
        }
        // The shared controller is reset before the profile goes with the fixture.
        menu.profile->clearAppPages();
        NyClientController::instance()->currentGlobalUser = nullptr;
        NyTest::flushDeletes();
    }
};

NY_TEST_MAIN(tst_NyUser_menuList)
#include "tst_NyUser_menuList.moc"
