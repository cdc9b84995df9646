// NY_NEEDS_XMPP: the program logs in to the prosody fixture and shows the account's roster.
// NY_SCREENSHOTS: rosterOnTheContactsPage
//
// The program starts as it does for a user (the global controller's run),
// with one profile whose account logs in at once; two other people are on
// the account's roster, one of them online through a second XMPP client.
#include "NyBridgeTestSupport.h"
#include "NyFixtureUsers.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"
#include "NyXmppPeer.h"

#include "contacts/menus/NyContactAddUser_menuList.h"
#include "contacts/menus/NyContactAdd_menuList.h"
#include "contacts/menus/NyContactView_menuList.h"
#include "contacts/page/NyConnectWidget.h"
#include "contacts/page/NyContactList.h"
#include "contacts/page/NyServiceContactList.h"
#include "app/NyClientController.h"
#include "app/NyGlobalController.h"
#include "look/NyStyle.h"
#include "model/NyContactUser.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceController.h"
#include "services/NyServiceInterpreter.h"
#include "shell/NyClientView.h"
#include "shell/NyMasterUserList.h"
#include "shell/forms/NyRegisterUserWidget.h"
#include "shell/rows/NyContactItem.h"
#include "shell/rows/NyContactModel.h"
#include "shell/rows/NyContactView_widget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/hosts/NyStandardTabWidget.h"
#include "widgets/hosts/NyTabWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTextEdit>
#include <QTest>

#include <memory>

namespace {

const QString owner = QStringLiteral("lister");
const QString ownerLogin = QStringLiteral("lister@localhost");
const QString ownerPassword = QStringLiteral("lister-pw-71c2");
const QStringList peers { QStringLiteral("peerann"), QStringLiteral("peerbob"), QStringLiteral("peerdan") };

QString passwordOf(const QString& user)
{
    return user + QStringLiteral("-pw-3a9");
}

QString rosterFile(const QString& user)
{
    return NyTest::xmppFixtureDir() + QStringLiteral("/data/localhost/roster/") + user + QStringLiteral(".dat");
}

// The server's stored roster of a user: these people, each subscribed both ways.
bool writeRoster(const QString& user, const QStringList& people)
{
    QDir().mkpath(NyTest::xmppFixtureDir() + QStringLiteral("/data/localhost/roster"));
    QFile file(rosterFile(user));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray text = "return {\n\t[false] = {\n\t\t[\"version\"] = 1;\n\t\t[\"pending\"] = {};\n\t};\n";
    for (const QString& person : people)
        text += "\t[\"" + person.toUtf8() + "@localhost\"] = {\n\t\t[\"subscription\"] = \"both\";\n"
                "\t\t[\"groups\"] = {};\n\t};\n";
    text += "};\n";
    return file.write(text) == text.size();
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

NyClientController* client()
{
    return NyClientController::instance();
}

// The main window, or a pop-up over it, as the user sees it.
void screenshot(const QString& name, QWidget* window = nullptr)
{
    QWidget& shown = window ? *window : static_cast<QWidget&>(*client()->getClientView());
    QVERIFY(NyTest::saveScreenshot(shown, QStringLiteral("contactspage-%1-%2").arg(QGuiApplication::platformName(), name)));
}

// Where a contact is shown on the page: "online", "Offline", "Chat users",
// "Not in list", or empty.
QString placeOf(const NyServiceContactList* list, const NyContactUser* contact)
{
    if (!contact || !list->shown)
        return QString();
    const QPair<QString, NyContactView_widget*> views[] = {
        { QStringLiteral("online"), list->getOnlineView() },
        { QStringLiteral("Offline"), list->getOfflineView() },
        { QStringLiteral("Chat users"), list->getChatUsersView() },
        { QStringLiteral("Not in list"), list->getNotInListView() },
    };
    for (const auto& view : views)
        if (view.second->model.findItem(contact))
            return view.first;
    return QString();
}

}

class tst_NyContactsPageLogin : public QObject
{
    Q_OBJECT

    NyServiceInterpreter* account = nullptr;
    NyMasterUser* identity = nullptr;

    NyContactUser* contact(const QString& user) const
    {
        return account ? account->findContact(user + QStringLiteral("@localhost")) : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(!NyTest::xmppFixtureDir().isEmpty());
        QVERIFY(NyTest::registerUser(owner, ownerPassword));
        for (const QString& peer : peers)
            QVERIFY(NyTest::registerUser(peer, passwordOf(peer)));
        QVERIFY(writeRoster(owner, { QStringLiteral("peerann"), QStringLiteral("peerbob") }));
        QVERIFY(writeRoster(QStringLiteral("peerann"), { owner }));
        QVERIFY(writeRoster(QStringLiteral("peerbob"), { owner }));
        QVERIFY(writeRoster(QStringLiteral("peerdan"), {}));

        // The profile as the creation pages leave it, its account enabled.
        NyServiceTest::emptyUsersFolder();
        NyStyle::instance()->init();
        NyServiceTest::startAccounts();
        client()->create();
        NyServiceTest::addProfileWithAccount(owner, QStringLiteral("Lister"), ownerLogin, ownerPassword);
        NyClientController::kill();
        NyServiceController::kill();
        NyTest::flushDeletes();
        // The library, already running, sends the account to the fixture's
        // plain host; then the program starts as it does for a user and
        // logs the only profile in.
        NyBridgeTest::presetFixtureServer(ownerLogin, NyTest::xmppPort());
        NyGlobalController::instance()->run();
        QVERIFY(client()->isConnected());
        NyGlobalUser* profile = client()->currentGlobalUser;
        QVERIFY(profile);
        identity = profile->mainMasterUser;
        QCOMPARE(identity->accounts.size(), 1);
        account = identity->accounts.first();
    }

    void cleanupTestCase()
    {
        if (client()->isConnected() && client()->currentGlobalUser)
            client()->currentGlobalUser->masterUserList->disconnectUser();
        NyGlobalController::kill();
        NyTest::flushDeletes();
    }

    // After log-in the identity's tab shows its contacts page with the
    // roster: the online person in the list itself, the other under
    // "Offline". A person going offline moves to "Offline". "Add contact"
    // with an address puts it on the account's roster on the server.
    void rosterOnTheContactsPage()
    {
        NyXmppPeer ann(QStringLiteral("peerann@localhost"), passwordOf(QStringLiteral("peerann")));
        QVERIFY(ann.waitReady());
        NyClientView* view = client()->getClientView();
        QCOMPARE(view->tabWidget->currentTab(), static_cast<QWidget*>(identity->tab));
        NyContactList* page = identity->contactList;
        QVERIFY(page && page->shown);
        QCOMPARE(identity->listMode, 0);
        QCOMPARE(page->getLists().size(), 1);
        NyServiceContactList* all = page->getLists().first();

        QTRY_VERIFY_WITH_TIMEOUT(account->isConnected(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(placeOf(all, contact(QStringLiteral("peerann"))), QStringLiteral("online"), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(placeOf(all, contact(QStringLiteral("peerbob"))), QStringLiteral("Offline"), 20000);
        QCOMPARE(contact(QStringLiteral("peerann"))->getStatus(), Online);
        QCOMPARE(contact(QStringLiteral("peerbob"))->getStatus(), Offline);
        QVERIFY(all->getOfflineSection()->isVisible());
        QVERIFY(!all->getNotInListSection()->isVisible());
        QVERIFY(page->getLowerPane()->isVisible());
        screenshot(QStringLiteral("1-global"));

        // One section per account, through the "View" menu.
        QTest::mouseClick(page->getViewButton(), Qt::LeftButton);
        NyContextualView* popup = page->getViewButton()->popupView.data();
        QVERIFY(popup && popup->isVisible());
        screenshot(QStringLiteral("2-view-menu"), popup);
        QTest::mouseClick(page->getViewMenu()->getGroupedItem(), Qt::LeftButton);
        QCOMPARE(identity->listMode, 1);
        QCOMPARE(page->getLists().size(), 1);
        NyServiceContactList* mine = page->getLists().first();
        QCOMPARE(mine->getAccount(), account);
        QCOMPARE(page->getSections().first()->headerItem->title->getText(), ownerLogin);
        QVERIFY(!mine->getStrip()->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(placeOf(mine, contact(QStringLiteral("peerann"))), QStringLiteral("online"), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(placeOf(mine, contact(QStringLiteral("peerbob"))), QStringLiteral("Offline"), 5000);
        // Sections start closed; a click on the header opens one.
        QVERIFY(mine->getOfflineSection()->isCollapsed());
        QTest::mouseClick(mine->getOfflineSection()->headerItem, Qt::LeftButton);
        QVERIFY(!mine->getOfflineSection()->isCollapsed());
        screenshot(QStringLiteral("3-grouped"));

        ann.quit();
        QTRY_COMPARE_WITH_TIMEOUT(placeOf(mine, contact(QStringLiteral("peerann"))), QStringLiteral("Offline"), 20000);
        QCOMPARE(contact(QStringLiteral("peerann"))->getStatus(), Offline);
        QVERIFY(mine->getOnlineView()->model.contactItems().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(mine->getOfflineView()->model.count(), 2, 5000);
        screenshot(QStringLiteral("4-offline"));

        // "+", "Add contact", the address, "Ok".
        QTest::mouseClick(page->getAddButton(), Qt::LeftButton);
        NyContactAdd_menuList* addMenu = page->getAddMenu();
        QVERIFY(addMenu->shown);
        QTest::mouseClick(addMenu->getAddContactItem(), Qt::LeftButton);
        NyContactAddUser_menuList* addUser = addMenu->getAddUserMenu();
        QVERIFY(addUser->shown);
        QCOMPARE(addUser->getAccountCombo()->count(), 1);
        NyRegisterUserWidget* entry = addUser->getEntry();
        entry->getTextBox()->setPlainText(QStringLiteral("PeerDan@localhost"));
        screenshot(QStringLiteral("5-add-contact"), page->getAddButton()->popupView.data());
        QTest::mouseClick(entry->getOkButton(), Qt::LeftButton);
        QVERIFY(!page->getAddButton()->popupView || !page->getAddButton()->popupView->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(readAll(rosterFile(owner)).contains("peerdan@localhost"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!placeOf(mine, contact(QStringLiteral("peerdan"))).isEmpty(), 20000);
        screenshot(QStringLiteral("6-added"));
    }
};

NY_TEST_MAIN(tst_NyContactsPageLogin)
#include "tst_NyContactsPageLogin.moc"
