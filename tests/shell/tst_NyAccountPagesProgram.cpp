// NY_NEEDS_XMPP: the program's own start, with a profile whose account logs in to the prosody fixture.
// NY_SCREENSHOTS: accountListAndIdentityEndToEnd
#include "NyBridgeTestSupport.h"
#include "NyFixtureUsers.h"
#include "NyProgramPages.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"

#include "app/NyClientController.h"
#include "core/NyDirectoryManager.h"
#include "app/NyGlobalController.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceInterpreter.h"
#include "settings/NyIdentityList.h"
#include "settings/NyNewServiceList.h"
#include "settings/NyServiceIndexList.h"
#include "settings/NyServiceList.h"
#include "settings/NyServiceWidget.h"
#include "shell/NyClientView.h"
#include "shell/NyHomeList.h"
#include "shell/NyMasterUserList.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/hosts/NyTabWidget.h"
#include "widgets/pages/NyFooterWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

namespace {

const QString walt = QStringLiteral("walt");
const QString waltLogin = QStringLiteral("walt@localhost");
// The password mixes punctuation with a non-ASCII letter, and changePassword sends such text to
// prosodyctl as UTF-8, so the same encoding is used both when logging in and when changing it.
const QString waltPassword = QStringLiteral("w-a+l!té");

// Each helper asks the singleton again, so it never keeps a controller or view that a test has
// replaced.
NyClientController* controller()
{
    return NyClientController::instance();
}

NyClientView* view()
{
    return controller()->getClientView();
}

NyPageList* currentPage()
{
    return view()->homeListWidget->currentPage.data();
}

// An unreadable or missing file gives an empty array, so callers' contains() checks fail instead
// of throwing.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The whole log is read again on every call; sessionsSince cuts it at a byte offset taken earlier
// with serverLog().size().
QByteArray serverLog()
{
    return readAll(NyTest::xmppFixtureDir() + QStringLiteral("/prosody.log"));
}

// Sessions of the login that the server's log shows since a point: how many
// authenticated and how many of those ended.
QPair<int, int> sessionsSince(qsizetype from)
{
    // Each line's session id is its last word starting with "c2s", because the inner loop
    // overwrites it. An "Authenticated as walt@localhost" line records that id and counts as
    // opened. A later "Client disconnected" line counts as closed only if its id was recorded. For
    // example, "c2s1a Authenticated as walt@localhost", then "c2s9f Client disconnected", then
    // "c2s1a Client disconnected" gives {1, 1]. Disconnects of other logins are left out.
    int opened = 0;
    int closed = 0;
    QList<QByteArray> ids;
    const QByteArray authenticated = "Authenticated as " + waltLogin.toUtf8();
    for (const QByteArray& line : serverLog().mid(from).split('\n')) {
        QByteArray id;
        for (const QByteArray& word : line.simplified().split(' '))
            if (word.startsWith("c2s"))
                id = word;
        if (line.contains(authenticated)) {
            ids.append(id);
            ++opened;
        } else if (line.contains("Client disconnected") && ids.contains(id)) {
            ++closed;
        }
    }
    return { opened, closed };
}

// The account's nick as a contact of it (alice, with another XMPP client)
// reads it from the server.
QString nickSeenByAContact()
{
    // alice's own client reads walt's nickname from the server through the fixture's vcard.py, as
    // apalice with its password, on the fixture's port.
    QProcess client;
    client.start(QStringLiteral("/usr/bin/python3"),
                 { QStringLiteral(NY_TEST_SOURCE_DIR "/fixture/vcard.py"), QStringLiteral("get"),
                   QStringLiteral("apalice@localhost"), QStringLiteral("apalicepw"), waltLogin,
                   QString::number(NyTest::xmppPort()) });
    if (!client.waitForFinished(60000))
        return QStringLiteral("<timeout>");
    // mid(9) skips the nine characters of "NICKNAME\t" and leaves only the nick.
    for (const QString& line : QString::fromUtf8(client.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("NICKNAME\t")))
            return line.mid(9);
    return QStringLiteral("<none>");
}

// The server's password of the account changes, as on another client.
bool changePassword(const QString& password)
{
    QProcess prosodyctl;
    prosodyctl.start(QStringLiteral("prosodyctl"), { QStringLiteral("--config"),
                                                     NyTest::xmppFixtureDir() + QStringLiteral("/prosody.cfg.lua"),
                                                     QStringLiteral("passwd"), waltLogin });
    // The same line is written twice, as the new password and its confirmation, and closing stdin
    // lets prosodyctl finish. Success needs an exit within 20 s and an exit code of 0.
    const QByteArray line = password.toUtf8() + '\n';
    prosodyctl.write(line + line);
    prosodyctl.closeWriteChannel();
    return prosodyctl.waitForFinished(20000) && prosodyctl.exitCode() == 0;
}

// The button is matched by its visible text. Callers pass the translated label, so the match holds
// in any language. Gives null when the page has no footer or no button carries that text.
NyButtonWidget* footerButton(NyTitleFooter_pageList& page, const QString& text)
{
    if (!page.footer)
        return nullptr;
    for (NyButtonWidget* button : page.footer->findChildren<NyButtonWidget*>())
        if (button->textWidget && button->textWidget->getText() == text)
            return button;
    return nullptr;
}

void saveScreenshot(const QString& name)
{
    // Putting the platform name in the file name keeps runs on different platforms from
    // overwriting each other's images. Because QVERIFY sits in a helper, a failure returns only
    // from this function.
    QVERIFY(NyTest::saveScreenshot(
        *view(), QStringLiteral("accountpages-%1-%2").arg(QGuiApplication::platformName(), name)));
}

}

class tst_NyAccountPagesProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // apalice is the contact that nickSeenByAContact logs in as. walt is the account under
        // test, registered with the mixed-character password.
        QVERIFY(NyTest::registerUser(QStringLiteral("apalice")));
        QVERIFY(!NyTest::xmppFixtureDir().isEmpty());
        QVERIFY(NyTest::registerUser(walt, waltPassword));
        NyProgramTest::startOnAnEmptyFolder();
    }

    // Ends the program started in initTestCase once both tests are done.
    // anEditedAccountKeepsItsTick relies on the logged-in state left by the test before it.
    void cleanupTestCase()
    {
        NyProgramTest::endProgram();
    }

    // A profile with one enabled account, kept as the creation pages keep
    // one, is logged in by the welcome page. Its Home page lists the
    // account Online; unticking it ends its session on the server, ticking
    // it again brings it back; a nick typed on the identity page and
    // confirmed reaches the account's contacts.
    void accountListAndIdentityEndToEnd()
    {
        NyBridgeTest::presetFixtureServer(waltLogin, NyTest::xmppPort());
        NyGlobalUser* profile = controller()->addGlobalUser();
        profile->login = waltLogin;
        NyMasterUser* identity = profile->mainMasterUser;
        identity->setNick(QStringLiteral("Walt"));
        NyServiceInterpreter* account = identity->addAccount(QStringLiteral("Nyvora (XMPP)"));
        account->setLogin(waltLogin);
        account->setPassword(waltPassword);
        account->setEnabled(true);
        account->setCreated(true);
        // The profile is kept only after its account is fully set up, enabled and marked created.
        controller()->keepGlobalUser(profile);
        // The offset is taken before login, so the sessions of the registrations in initTestCase
        // do not count.
        const qsizetype logStart = serverLog().size();
        view()->homeListWidget->setPage(view()->homeList);
        // Showing the welcome page logs the single profile in at once; isConnected is checked with
        // no wait. The account's own connection is waited for further down.
        QVERIFY(controller()->isConnected());
        QCOMPARE(currentPage(), static_cast<NyPageList*>(profile->masterUserList));
        view()->tabWidget->SelectTabAt(0);

        // The Home page's "Accounts" section lists the account, Online.
        NyServiceIndexList* list = profile->masterUserList->serviceIndexList(identity);
        QVERIFY(list->shown);
        QCOMPARE(list->getRows().size(), 1);
        NyServiceWidget* row = list->rowOf(account);
        QVERIFY(row);
        QCOMPARE(row->text->getText(), waltLogin);
        // The account connects asynchronously. The row's status is read only after it is
        // connected.
        QTRY_VERIFY_WITH_TIMEOUT(account->isConnected(), 20000);
        QCOMPARE(row->shownStatus(), Online);
        QVERIFY(row->checkBox->isChecked());
        // Exactly one authenticated session since logStart. A second one would mean a duplicate
        // login.
        QTRY_COMPARE_WITH_TIMEOUT(sessionsSince(logStart).first, 1, 5000);
        saveScreenshot(QStringLiteral("1-online"));
        // Each try starts a new client process, so this waits up to 20 s for the nick set before
        // login to reach the contact.
        QTRY_COMPARE_WITH_TIMEOUT(nickSeenByAContact(), QStringLiteral("Walt"), 20000);

        // Unticked: disabled, and its session on the server ends.
        QTest::mouseClick(row->checkBox, Qt::LeftButton);
        // The untick disables the account synchronously. The end of the server session is waited
        // for below.
        QVERIFY(!account->isEnabled());
        QVERIFY(!row->checkBox->isChecked());
        // The one session opened above is the one that closes; disconnects of other logins are not
        // counted.
        QTRY_COMPARE_WITH_TIMEOUT(sessionsSince(logStart).second, 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(account->isDisconnected(), 10000);
        QCOMPARE(row->shownStatus(), Offline);
        saveScreenshot(QStringLiteral("2-unticked"));

        // Ticked again: a new session.
        QTest::mouseClick(row->checkBox, Qt::LeftButton);
        QVERIFY(account->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(account->isConnected(), 20000);
        // Opened becomes 2 while closed stays 1, so ticking again did not drop the new session.
        QTRY_COMPARE_WITH_TIMEOUT(sessionsSince(logStart).first, 2, 5000);
        QCOMPARE(sessionsSince(logStart).second, 1);
        QCOMPARE(row->shownStatus(), Online);
        saveScreenshot(QStringLiteral("3-ticked"));

        // The footer's "Account" opens the kinds of account; back returns.
        NyButtonWidget* add = footerButton(*profile->masterUserList,
                                           QCoreApplication::translate("NyMasterUserList", "Account"));
        QVERIFY(add);
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(currentPage(), static_cast<NyPageList*>(list->getNewServicePage()));
        saveScreenshot(QStringLiteral("4-new"));
        list->getNewServicePage()->GoBack(0);
        QCOMPARE(currentPage(), static_cast<NyPageList*>(profile->masterUserList));

        // The identity page: a new nick, confirmed.
        view()->onEditIdentity();
        auto* page = qobject_cast<NyIdentityList*>(currentPage());
        QVERIFY(page);
        QCOMPARE(page->getIdentity(), identity);
        // Selecting all first makes the typed nick replace the old one instead of being added to
        // it.
        page->nickEditor()->selectAll();
        NyTest::typeText(page->nickEditor(), QStringLiteral("Walter W."));
        saveScreenshot(QStringLiteral("5-identity"));
        NyButtonWidget* confirm = footerButton(*page, QCoreApplication::translate("NyIdentityList", "Confirm"));
        QVERIFY(confirm);
        QTest::mouseClick(confirm, Qt::LeftButton);
        QCOMPARE(currentPage(), static_cast<NyPageList*>(profile->masterUserList));
        QCOMPARE(identity->getNick(), QStringLiteral("Walter W."));
        // Changing the nick leaves the profile's login as it was.
        QCOMPARE(profile->login, waltLogin);
        // The new nick is checked in the identity's saved file as well as in memory.
        QVERIFY(readAll(identity->folder->filePath(QStringLiteral("masterUser.xml"))).contains("<nick>Walter W.</nick>"));
        QTRY_COMPARE_WITH_TIMEOUT(nickSeenByAContact(), QStringLiteral("Walter W."), 20000);
        // The nick change did not take the account offline.
        QVERIFY(account->isConnected());
        saveScreenshot(QStringLiteral("6-home"));
    }

    // A new password confirmed on the account's form closes the account and
    // its conversations; ticked, it keeps its tick and connects again with
    // the new password. Unticked, it stays so.
    void anEditedAccountKeepsItsTick()
    {
        // The profile logged in by the previous test; this test depends on that run order.
        NyGlobalUser* profile = controller()->currentGlobalUser;
        QVERIFY(profile && controller()->isConnected());
        NyMasterUser* identity = profile->mainMasterUser;
        NyServiceInterpreter* account = identity->accounts.first();
        NyServiceIndexList* list = profile->masterUserList->serviceIndexList(identity);
        // The Home page lists the accounts afresh when the form closes.
        const auto ticked = [&] {
            NyServiceWidget* row = list->rowOf(account);
            return row && row->checkBox->isChecked();
        };
        QTRY_VERIFY_WITH_TIMEOUT(account->isConnected(), 20000);
        QVERIFY(ticked());
        const QString newPassword = QStringLiteral("n+e-w!wé");
        // The server's password changes first, so the account's stored password stays stale until
        // the form gives the new one.
        QVERIFY(changePassword(newPassword));
        const auto edit = [&](const QString& password) {
            NyServiceWidget* row = list->rowOf(account);
            QVERIFY(row);
            // Emitting serviceModify, as the row itself would, opens the account's form as the
            // current page.
            Q_EMIT row->serviceModify(*row);
            auto* form = qobject_cast<NyServiceList*>(currentPage());
            QVERIFY(form && form->passwordEdit);
            form->passwordEdit->setText(password);
            // Return in the password field confirms the form, which must lead straight back to the
            // Home page.
            QTest::keyClick(form->passwordEdit, Qt::Key_Return);
            QCOMPARE(currentPage(), static_cast<NyPageList*>(profile->masterUserList));
        };
        // Offset taken after the password change, so only the reconnection that follows the edit
        // is counted.
        const qsizetype logStart = serverLog().size();
        edit(newPassword);
        // Still enabled and ticked right after the form closes, before the reconnection finishes.
        QVERIFY(account->isEnabled());
        QVERIFY(ticked());
        QTRY_VERIFY_WITH_TIMEOUT(account->isConnected(), 20000);
        QVERIFY(ticked());
        // One new authenticated session shows it logged in with the new password.
        QTRY_COMPARE_WITH_TIMEOUT(sessionsSince(logStart).first, 1, 5000);
        saveScreenshot(QStringLiteral("7-edited"));

        // Unticked, then edited: left alone.
        QTest::mouseClick(list->rowOf(account)->checkBox, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(account->isDisconnected(), 10000);
        edit(newPassword);
        // The wait gives any reconnection that should not happen time to show before the checks.
        QTest::qWait(1000);
        QVERIFY(account->isDisconnected());
        QVERIFY(!ticked());
        QVERIFY(!account->isEnabled());
        // Ticking again leaves the account connected, as it was when this test started.
        QTest::mouseClick(list->rowOf(account)->checkBox, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(account->isConnected(), 20000);
    }
};

NY_TEST_MAIN(tst_NyAccountPagesProgram)
#include "tst_NyAccountPagesProgram.moc"
