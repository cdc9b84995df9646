// NY_NEEDS_XMPP: the status message set in the menu reaches another account
// through the prosody fixture on loopback.
// NY_SCREENSHOTS: typingKeepsTheMenuInPlace
#include "NyBridgeTestSupport.h"
#include "NyFixtureUsers.h"
#include "NyTestAccount.h"
#include "NyTestSupport.h"

#include "bridge/NyApiController.h"
#include "app/NyClientController.h"
#include "look/NyStyle.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceController.h"
#include "services/OrvaneInterpreter.h"
#include "services/OrvaneManager.h"
#include "shell/NyMasterUserList.h"
#include "shell/NyStatus_menuList.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/text/NyTextWidget.h"

#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using NyTest::flushDeletes;

namespace {

// An account that counts the presence updates it is asked for.
class CountingAccount : public NyTestAccount
{
public:
    void UpdateAccount() override
    {
        if (isConnected())
            ++sent;
        NyTestAccount::UpdateAccount();
    }
    int sent = 0;
};

// Opens the menu as the identity card's status line does, and releases
// the pop-up when it hides.
class Opener : public QObject
{
    Q_OBJECT
public:
    // Gives the anchor a fixed on-screen geometry and shows it, so showAt has a visible widget to
    // place the pop-up against. The view is parented to this Opener, so a view that is never
    // hidden is deleted along with it.
    void open(NyStatus_menuList& menu)
    {
        anchor.setGeometry(100, 100, 120, 20);
        anchor.show();
        view = new NyContextualView(this);
        view->placement = 1;
        view->setPage(&menu);
        view->showAt(anchor, 0, 0);
    }

    // The widget the pop-up is shown against; it lives as long as the Opener.
    QWidget anchor;
    // Tests read a null view as proof that the menu closed and released its pop-up.
    QPointer<NyContextualView> view;

public Q_SLOTS:
    // Deletion is deferred, so the view is not destroyed inside the call that reports it hidden;
    // cleanup's flushDeletes runs it. The pointer is cleared at once, so the tests' !view checks
    // hold before that deferred delete runs.
    void onViewHidden(NyContextualView& hidden)
    {
        hidden.deleteLater();
        view = nullptr;
    }
};

// The main identity of a profile, with two accounts and the menu.
struct Scene
{
    // identity and home are references into profile, which is declared before them and so is built
    // first. The menu is made last, once the nick and both accounts are set on the identity.
    Scene()
        : identity(*profile.mainMasterUser)
        , home(*profile.masterUserList)
    {
        identity.setNick(QStringLiteral("Alice"));
        identity.accounts = { &connected, &idle };
        menu = std::make_unique<NyStatus_menuList>(&identity);
    }
    // The destructor body runs before any member is destroyed, so the identity drops its pointers
    // to the two accounts before profile (and with it the identity) and then the accounts are
    // destroyed.
    ~Scene() { identity.accounts.clear(); }

    // Only the first account is marked connected, so only its updates count; idle keeps its
    // initial status, and its sent stays 0.
    void connect(Status status)
    {
        connected.setStatus(SERVICE_CONNECTED);
        identity.setStatus(status);
    }

    // Total counted updates over both accounts; with connect() only the first account can
    // contribute.
    int sent() const { return connected.sent + idle.sent; }

    CountingAccount connected;
    CountingAccount idle;
    NyGlobalUser profile;
    NyMasterUser& identity;
    NyMasterUserList& home;
    // Built in the constructor body after the identity is set up. opener is declared after menu,
    // so it is destroyed first, taking any still-open view (whose page is the menu) with it.
    std::unique_ptr<NyStatus_menuList> menu;
    // Declared last so that it is destroyed first.
    Opener opener;
};

// Full row texts in statusItems order, not the possibly cut text a row shows.
QStringList rowTexts(const NyStatus_menuList& menu)
{
    QStringList texts;
    for (NyStandardItemWidget* row : menu.statusItems)
        texts << row->text->getText();
    return texts;
}

// A press and a release at the same point, 3 pixels in from the widget's top-left corner.
void click(QWidget& widget)
{
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
}

// What the library of one account knows of a contact: whether it is
// online and its status message.
struct Seen
{
    bool online = false;
    QString message;
};

// Runs inside the library through inLibrary. If the account or the contact is not found, it
// returns the defaults (offline, empty message), so the QTRY loops that call it keep polling until
// presence arrives.
Seen seenBy(uint id, const QString& contact)
{
    Seen seen;
    NyBridgeTest::inLibrary([&](NyPurpleApi* api) {
        PurpleAccount* account = api->libraryAccountOf(id);
        if (!account)
            return;
        PurpleBuddy* buddy = purple_find_buddy(account, contact.toUtf8().constData());
        if (!buddy)
            return;
        PurplePresence* presence = purple_buddy_get_presence(buddy);
        seen.online = purple_presence_is_online(presence);
        PurpleStatus* status = purple_presence_get_active_status(presence);
        // The message is the string attribute "message" of the contact's active status.
        seen.message = QString::fromUtf8(purple_status_get_attr_string(status, "message"));
    });
    return seen;
}

// Makes two users of the fixture each other's contacts before they log in.
bool befriend(const QString& user, const QString& friendUser)
{
    // The roster goes to <fixture>/data/localhost/roster/<user>.dat, and the directory is created
    // first. It returns false if the file cannot be opened or nothing is written.
    QFile roster(NyTest::xmppFixtureDir() + QStringLiteral("/data/localhost/roster/") + user + QStringLiteral(".dat"));
    QDir().mkpath(QFileInfo(roster).absolutePath());
    if (!roster.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // For friendUser "smbob", the entry is keyed "smbob@localhost" with subscription "both", so
    // each side gets the other's presence. The [false] entry carries the roster version 1.
    const QString text = QStringLiteral("return {\n"
                                        "\t[false] = { [\"version\"] = 1; };\n"
                                        "\t[\"%1@localhost\"] = { [\"subscription\"] = \"both\"; "
                                        "[\"groups\"] = {}; [\"name\"] = \"%1\"; };\n"
                                        "};\n")
                             .arg(friendUser);
    return roster.write(text.toUtf8()) > 0;
}

}

// The identity status menu: what it shows, and what it applies when it
// closes.
class tst_NyStatus_menuList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The style is set up before any widget is built, and Status is registered so it can pass
    // through queued signals and signal spies.
    void initTestCase()
    {
        NyStyle::instance()->init();
        qRegisterMetaType<Status>("Status");
    }

    void cleanup()
    {
        flushDeletes();
        // No controller: no current identity.
        NyClientController::kill();
    }

    // The editor shows the current message. Hiding without an edit sends nothing, keeps the status
    // and the message, and logs nothing out. Once closed, the menu has dropped its editor and its
    // rows.
    void closingUntouchedAppliesNothing()
    {
        Scene scene;
        scene.connect(Away);
        scene.identity.setStatusString(QStringLiteral("at home"));
        scene.opener.open(*scene.menu);
        QCOMPARE(scene.menu->messageEditor->text(), QStringLiteral("at home"));
        scene.opener.view->hideView();
        QCOMPARE(scene.sent(), 0);
        QCOMPARE(scene.identity.getStatus(), Away);
        QCOMPARE(scene.identity.getStatusString(true), QStringLiteral("at home"));
        QCOMPARE(scene.home.disconnectCount, 0);
        QVERIFY(!scene.menu->messageEditor);
        QVERIFY(scene.menu->statusItems.isEmpty());
    }

    void returnStoresTheMessageAndSendsItOnce()
    {
        Scene scene;
        scene.connect(Online);
        scene.opener.open(*scene.menu);
        QLineEdit* editor = scene.menu->messageEditor;
        // Either the editor got focus, or no widget has focus at all.
        QVERIFY(editor->hasFocus() || !QApplication::focusWidget());
        editor->clear();
        QTest::keyClicks(editor, QStringLiteral("lunch"));
        // The four status rows get " - lunch" appended, while Disconnect stays bare.
        QCOMPARE(rowTexts(*scene.menu), QStringList({ "Online - lunch", "Away - lunch", "Busy - lunch",
                                                      "Invisible - lunch", "Disconnect" }));
        // Return both stores the message and closes the pop-up. Only the connected account sends,
        // once, and the status is unchanged.
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(!scene.opener.view);
        QCOMPARE(scene.identity.getStatusString(true), QStringLiteral("lunch"));
        QCOMPARE(scene.connected.sent, 1);
        QCOMPARE(scene.idle.sent, 0);
        QCOMPARE(scene.identity.getStatus(), Online);
    }

    void rowsCarryTheMessageUntilItIsCleared()
    {
        Scene scene;
        scene.connect(Busy);
        scene.opener.open(*scene.menu);
        // The editor starts with the status name: the rows read bare.
        QCOMPARE(scene.menu->messageEditor->text(), QStringLiteral("Busy"));
        const QStringList bare { "Online", "Away", "Busy", "Invisible", "Disconnect" };
        QCOMPARE(rowTexts(*scene.menu), bare);
        // setText, with no key events, is enough to update the rows.
        scene.menu->messageEditor->setText(QStringLiteral("back soon"));
        QCOMPARE(rowTexts(*scene.menu).last(), QStringLiteral("Disconnect"));
        QCOMPARE(rowTexts(*scene.menu).first(), QStringLiteral("Online - back soon"));
        scene.menu->messageEditor->clear();
        QCOMPARE(rowTexts(*scene.menu), bare);
        scene.opener.view->hideView();
    }

    // Sixty characters typed make the rows read "Away - <message>": the
    // pop-up keeps its place and width (the rows cut their texts), and is
    // laid out again at the same place, so a click where "Away" was before
    // typing applies Away and the message together.
    void typingKeepsTheMenuInPlace()
    {
        Scene scene;
        scene.connect(Online);
        scene.opener.open(*scene.menu);
        NyContextualView* view = scene.opener.view;
        // Waiting until the window is exposed makes the geometry that is read next the one on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(view));
        const QRect before = view->geometry();
        NyStandardItemWidget* away = scene.menu->statusItems.at(1);
        // The target is taken in global coordinates before typing, so it stays valid if the rows
        // change.
        const QPoint aimed = away->mapToGlobal(away->rect().center());
        const QString typed = QStringLiteral("Back in ten minutes, at the cafe downstairs with the team ok");
        // Keeps the typed text at exactly the sixty characters the comment above relies on.
        QCOMPARE(typed.size(), 60);
        scene.menu->messageEditor->clear();
        QTest::keyClicks(scene.menu->messageEditor, typed);
        // Lets pending layout requests run before the geometry is compared.
        NyTest::settleLayouts();
        QCOMPARE(rowTexts(*scene.menu).at(1), QStringLiteral("Away - ") + typed);
        QCOMPARE(view->geometry(), before);
        // What the pop-up takes whenever its content is laid out again.
        QCOMPARE(view->sizeHint(), before.size());
        // The Away row shows a cut text, so the width held.
        QVERIFY(away->text->getShownText() != away->text->getText());
        QVERIFY(NyTest::saveScreenshot(*view, QStringLiteral("status-menu-typed-%1").arg(QGuiApplication::platformName())));

        // The global target is mapped back into the view, so the click lands where Away was before
        // typing.
        NyTest::clickThroughWindow(*view, view->mapFromGlobal(aimed));
        QVERIFY(!scene.opener.view);
        QCOMPARE(scene.identity.getStatus(), Away);
        QCOMPARE(scene.identity.defaultStatus, Away);
        QCOMPARE(scene.identity.getStatusString(true), typed);
        QCOMPARE(scene.connected.sent, 1);
    }

    void theEditorKeepsAtMost200Characters()
    {
        Scene scene;
        scene.opener.open(*scene.menu);
        QLineEdit* editor = scene.menu->messageEditor;
        editor->clear();
        QTest::keyClicks(editor, QString(201, QLatin1Char('a')));
        // Of 201 typed characters, 200 are kept.
        QCOMPARE(editor->text().size(), 200);
        scene.opener.view->hideView();
    }

    // Rows 0 to 4 are Online, Away, Busy, Invisible, Disconnect. For example, "Away without a
    // connected account" gives shown Offline, default Away and nothing sent: the choice is
    // remembered but not shown. Disconnect never sends and logs out once, even when already
    // Offline, and leaves the default at Online.
    void choosingARowApplies_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("typeFirst");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("shownStatus");
        QTest::addColumn<int>("defaultStatus");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("sent");
        QTest::addColumn<int>("logOuts");
        QTest::newRow("Away while connected") << true << false << 1 << int(Away) << int(Away) << QString() << 1 << 0;
        QTest::newRow("Away without a connected account")
            << false << false << 1 << int(Offline) << int(Away) << QString() << 0 << 0;
        QTest::newRow("Invisible is the fourth row")
            << true << false << 3 << int(Invisible) << int(Invisible) << QString() << 1 << 0;
        QTest::newRow("a message and Busy both apply")
            << true << true << 2 << int(Busy) << int(Busy) << QStringLiteral("out") << 1 << 0;
        QTest::newRow("a message and Disconnect: the message stays, the profile logs out")
            << true << true << 4 << int(Online) << int(Online) << QStringLiteral("out") << 0 << 1;
        QTest::newRow("Disconnect logs out") << true << false << 4 << int(Online) << int(Online) << QString() << 0 << 1;
        QTest::newRow("Disconnect logs out when already Offline")
            << false << false << 4 << int(Offline) << int(Online) << QString() << 0 << 1;
        QTest::newRow("the current status again changes nothing")
            << true << false << 0 << int(Online) << int(Online) << QString() << 0 << 0;
    }

    // Statuses are compared as ints because the table stores them as int. typeFirst sets "out"
    // with setText, without key events, before the row is clicked.
    void choosingARowApplies()
    {
        QFETCH(bool, connected);
        QFETCH(bool, typeFirst);
        QFETCH(int, row);
        QFETCH(int, shownStatus);
        QFETCH(int, defaultStatus);
        QFETCH(QString, message);
        QFETCH(int, sent);
        QFETCH(int, logOuts);
        Scene scene;
        if (connected)
            scene.connect(Online);
        scene.opener.open(*scene.menu);
        if (typeFirst)
            scene.menu->messageEditor->setText(QStringLiteral("out"));
        click(*scene.menu->statusItems.at(row));
        QVERIFY(!scene.opener.view);
        QCOMPARE(int(scene.identity.getStatus()), shownStatus);
        QCOMPARE(int(scene.identity.defaultStatus), defaultStatus);
        QCOMPARE(scene.identity.getStatusString(true), message);
        QCOMPARE(scene.sent(), sent);
        QCOMPARE(scene.home.disconnectCount, logOuts);
    }

    void theCurrentIdentitysDefaultStatusIsSelected_data()
    {
        QTest::addColumn<int>("defaultStatus");
        QTest::addColumn<int>("selected");
        QTest::newRow("Away") << int(Away) << 1;
        QTest::newRow("Invisible") << int(Invisible) << 3;
        QTest::newRow("Offline selects nothing") << int(Offline) << -1;
    }

    // Making this identity the controller's default is what ties the selection to it; cleanup
    // kills the controller again. The selected row is the default status's index: Away is 1,
    // Invisible is 3. Offline has no row, so with -1 no row is selected.
    void theCurrentIdentitysDefaultStatusIsSelected()
    {
        QFETCH(int, defaultStatus);
        QFETCH(int, selected);
        Scene scene;
        scene.identity.setDefaultStatus(Status(defaultStatus));
        NyClientController::instance()->setDefaultMasterUser(&scene.identity);
        scene.opener.open(*scene.menu);
        for (int i = 0; i < scene.menu->statusItems.size(); ++i)
            QCOMPARE(scene.menu->statusItems.at(i)->isSelected(), i == selected);
        scene.opener.view->hideView();
    }

    void moreIsAnnouncedBeforeTheMenuCloses()
    {
        Scene scene;
        scene.opener.open(*scene.menu);
        QStringList order;
        // closeMenu is declared on NyMenuList, the base, so it is connected through that type.
        connect(scene.menu.get(), &NyStatus_menuList::moreClicked, this, [&] { order << "more"; });
        connect(scene.menu.get(), &NyMenuList::closeMenu, this, [&] { order << "close"; });
        click(*scene.menu->moreItem);
        // The order list shows moreClicked is emitted before closeMenu.
        QCOMPARE(order, QStringList({ "more", "close" }));
        QVERIFY(!scene.opener.view);
        QCOMPARE(scene.sent(), 0);
    }

    // Two users of the fixture who are each other's contacts: the message
    // one sets in the menu is what the other's account reports of it.
    void anotherAccountSeesTheNewMessage()
    {
        QVERIFY(NyTest::registerUser(QStringLiteral("smalice")));
        QVERIFY(NyTest::registerUser(QStringLiteral("smbob")));
        QVERIFY(befriend(QStringLiteral("smalice"), QStringLiteral("smbob")));
        QVERIFY(befriend(QStringLiteral("smbob"), QStringLiteral("smalice")));
        // The bridge thread and the service controller run before any account is created, and both
        // are killed at the end in reverse order.
        NyApiController::instance()->startThread();
        NyServiceController::instance()->Create();

        NyGlobalUser profile;
        NyMasterUser& alice = *profile.mainMasterUser;
        alice.setNick(QStringLiteral("Alice"));
        NyMasterUser bob(nullptr);
        auto aliceAccount = std::make_unique<OrvaneInterpreter>(&alice);
        // The spare account has no password and is never connected; only alice's and bob's
        // accounts connect.
        auto spareAccount = std::make_unique<OrvaneInterpreter>(&alice);
        auto bobAccount = std::make_unique<OrvaneInterpreter>(&bob);
        aliceAccount->setLogin(QStringLiteral("smalice@localhost"));
        aliceAccount->setPassword(QStringLiteral("smalicepw"));
        spareAccount->setLogin(QStringLiteral("smspare@localhost"));
        bobAccount->setLogin(QStringLiteral("smbob@localhost"));
        bobAccount->setPassword(QStringLiteral("smbobpw"));
        alice.accounts = { aliceAccount.get(), spareAccount.get() };
        bob.accounts = { bobAccount.get() };
        // However the test ends, the identities let go of the accounts
        // before those go: an identity does not own its accounts.
        struct LetGo
        {
            NyMasterUser& first;
            NyMasterUser& second;
            ~LetGo()
            {
                first.accounts.clear();
                second.accounts.clear();
            }
        } letGo{ alice, bob };
        // Each account syncs privacy, is pointed at the fixture's local port, and then connects.
        for (NyServiceInterpreter* account : { aliceAccount.get(), bobAccount.get() }) {
            account->SyncPrivacy();
            NyBridgeTest::useFixtureServer(account->getAccountId(), NyTest::xmppPort());
            account->Connect();
        }
        QTRY_VERIFY_WITH_TIMEOUT(aliceAccount->isConnected() && bobAccount->isConnected(), 20000);
        const uint bobId = bobAccount->getAccountId();
        const QString aliceLogin = QStringLiteral("smalice@localhost");
        // Waiting until bob sees alice online means later message changes arrive as presence
        // updates to an already known contact.
        QTRY_VERIFY_WITH_TIMEOUT(seenBy(bobId, aliceLogin).online, 20000);

        // Argument 3 of updateAccount carries the message, as checked below.
        QSignalSpy updates(OrvaneManager::instance(), &NyServiceManager::updateAccount);
        NyStatus_menuList menu(&alice);
        Opener opener;
        opener.open(menu);
        // An untouched open and close emits no update.
        opener.view->hideView();
        QCOMPARE(updates.count(), 0);

        opener.open(menu);
        menu.messageEditor->clear();
        QTest::keyClicks(menu.messageEditor, QStringLiteral("lunch"));
        QTest::keyClick(menu.messageEditor, Qt::Key_Return);
        QVERIFY(!opener.view);
        QCOMPARE(alice.getStatusString(true), QStringLiteral("lunch"));
        QCOMPARE(updates.count(), 1);
        QCOMPARE(updates.first().at(3).toString(), QStringLiteral("lunch"));
        // Polls bob's view of alice for up to 20 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(seenBy(bobId, aliceLogin).message, QStringLiteral("lunch"), 20000);

        // Markup typed by the user is text, not formatting.
        opener.open(menu);
        menu.messageEditor->setText(QStringLiteral("<b>back</b> & \"away\""));
        QTest::keyClick(menu.messageEditor, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(seenBy(bobId, aliceLogin).message, QStringLiteral("<b>back</b> & \"away\""), 20000);

        // The accounts are cleared from both identities before they are reset; LetGo clears them
        // again on the way out. The controllers go last, service before api.
        alice.accounts.clear();
        bob.accounts.clear();
        bobAccount.reset();
        spareAccount.reset();
        aliceAccount.reset();
        NyServiceController::kill();
        NyApiController::kill();
    }
};

NY_TEST_MAIN(tst_NyStatus_menuList)
#include "tst_NyStatus_menuList.moc"
