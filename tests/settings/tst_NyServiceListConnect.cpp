// NY_NEEDS_XMPP: accounts typed on their form connect to the prosody fixture.
#include "NyBridgeTestSupport.h"
#include "NyFixtureUsers.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"

#include "app/NyClientController.h"
#include "app/NyGlobalController.h"
#include "core/NyDirectoryManager.h"
#include "core/NySecretBox.h"
#include "look/NyStyle.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceInterpreter.h"
#include "settings/NyServiceList.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/pages/NyFooterWidget.h"
#include "widgets/text/NyBubbleWidget.h"
#include "widgets/text/NyMessageWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QTest>

namespace {

// Service type passed to addAccount to make an XMPP account.
const QString xmppType = QStringLiteral("Nyvora (XMPP)");

QString fixtureConfig()
{
    return NyTest::xmppFixtureDir() + QStringLiteral("/prosody.cfg.lua");
}

// The server's password of the user changes, as on another client.
bool changePassword(const QString& user, const QString& password)
{
    // Runs prosodyctl passwd on the fixture config. It writes the password line twice, for the
    // entry and its repeat, and closes input so the tool reads no more. It fails on a non-zero
    // exit or after 20 seconds.
    QProcess prosodyctl;
    prosodyctl.start(QStringLiteral("prosodyctl"), { QStringLiteral("--config"), fixtureConfig(),
                                                     QStringLiteral("passwd"),
                                                     user + QStringLiteral("@localhost") });
    const QByteArray line = password.toUtf8() + '\n';
    prosodyctl.write(line + line);
    prosodyctl.closeWriteChannel();
    return prosodyctl.waitForFinished(20000) && prosodyctl.exitCode() == 0;
}

NyClientController* client()
{
    return NyClientController::instance();
}

// Clicks the footer button whose text reads Confirm; the last such button wins. A failed QVERIFY
// returns from this helper only, so the calling test is marked failed but carries on.
void click(NyServiceList& form)
{
    NyButtonWidget* confirm = nullptr;
    if (form.footer)
        for (NyButtonWidget* button : form.footer->findChildren<NyButtonWidget*>())
            if (button->textWidget && button->textWidget->getText() == QStringLiteral("Confirm"))
                confirm = button;
    QVERIFY(confirm);
    QTest::mouseClick(confirm, Qt::LeftButton);
}

// Empty when the account has no folder or its config.xml cannot be opened.
QByteArray accountFile(NyServiceInterpreter& account)
{
    if (!account.getFolder())
        return QByteArray();
    QFile file(account.getFolder()->filePath(QStringLiteral("config.xml")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString sealedPassword(NyServiceInterpreter& account)
{
    const QByteArray content = accountFile(account);
    // Takes the text between the first "<pass>" and the first "</pass>"; 6 is the length of
    // "<pass>". For "<pass>abc</pass>", start is 0 and end is 9, so mid(6, 3) gives "abc". It
    // returns empty when a tag is missing or out of order.
    const qsizetype start = content.indexOf("<pass>");
    const qsizetype end = content.indexOf("</pass>");
    if (start < 0 || end < start)
        return QString();
    return QString::fromUtf8(content.mid(start + 6, end - start - 6));
}

void verifyNowhereInClear(const QString& password)
{
    // Both encodings are searched because é takes two bytes in UTF-8 and one in Latin-1. The
    // failure message lists the files that matched.
    for (const QByteArray& clear : { password.toUtf8(), password.toLatin1() }) {
        const QStringList found = NyBridgeTest::filesContaining(QStringLiteral("nyData"), clear);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char(' '))));
    }
}

// A profile's main identity, and a host that shows a form after the
// pages it goes back to.
struct Scene
{
    // Adds a fresh profile through the shared client controller. The host is sized and shown so
    // clicks and key presses reach real, visible widgets.
    Scene()
    {
        profile = client()->addGlobalUser();
        identity = profile->mainMasterUser;
        host.resize(240, 400);
        host.show();
    }
    ~Scene()
    {
        // Showing before leaves any form. Accounts are then closed before the profile is deleted
        // and deferred deletes are flushed.
        host.setPage(&before);
        for (NyServiceInterpreter* account : identity->accounts)
            account->Close();
        client()->DeleteAccount(profile);
        NyTest::flushDeletes();
    }

    NyServiceList* show(NyPageList* form)
    {
        // before and newAccount are shown first, so the form has pages behind it. qobject_cast
        // gives null for a page that is not a NyServiceList, which callers check.
        host.setPage(&before);
        host.setPage(&newAccount);
        host.setPage(form);
        return qobject_cast<NyServiceList*>(form);
    }

    QPointer<NyGlobalUser> profile;
    NyMasterUser* identity = nullptr;
    NyListWidget host;
    NyPageList before;
    NyPageList newAccount;
};

}

class tst_NyServiceListConnect : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(NyTest::registerUser(QStringLiteral("slcarol")));
        QVERIFY(!NyTest::xmppFixtureDir().isEmpty());
        NyStyle::instance()->init();
        NyGlobalController::instance();
        NyServiceTest::startAccounts();
        NyServiceTest::emptyUsersFolder();
        client()->create();
    }

    void cleanupTestCase()
    {
        // The client goes first, then its deferred deletes, and only then are the accounts
        // stopped.
        NyClientController::kill();
        NyTest::flushDeletes();
        NyServiceTest::stopAccounts();
    }

    // Signs and a letter beyond ASCII in the password reach the server as
    // typed; a second account of the same login in other letters is refused.
    void passwordWithSignsConnects()
    {
        const QString login = QStringLiteral("signs@localhost");
        const QString password = QStringLiteral("p-a+s!sé");
        // The server gets the user with this password, and presetFixtureServer points the login at
        // the fixture's port.
        QVERIFY(NyTest::registerUser(QStringLiteral("signs"), password));
        NyBridgeTest::presetFixtureServer(login, NyTest::xmppPort());
        Scene scene;
        QPointer<NyServiceInterpreter> account = scene.identity->addAccount(xmppType);
        NyServiceList* form = scene.show(account->getNewAccountPage());
        QVERIFY(form && form->shown);
        // The account's banner, at the picture's own size.
        const QSize bannerSize = QImage(account->getBanner()).size();
        QVERIFY(!bannerSize.isEmpty());
        QCOMPARE(form->banner->size(), bannerSize);
        NyTest::typeText(form->loginEdit, login);
        NyTest::typeText(form->passwordEdit, password);
        QCOMPARE(form->loginEdit->text(), login);
        QCOMPARE(form->passwordEdit->text(), password);
        // After Confirm on a new account, the host shows before.
        click(*form);
        QVERIFY(!form->shown);
        QVERIFY(scene.before.shown);
        QVERIFY(account);
        QVERIFY(account->isCreated());
        QCOMPARE(account->getPassword(), password);
        // The file keeps the password sealed, and revealing it gives back what was typed.
        QCOMPARE(NySecretBox::instance()->reveal(sealedPassword(*account)), password);

        account->Connect();
        QTRY_VERIFY_WITH_TIMEOUT(account->isConnected(), 20000);

        QPointer<NyServiceInterpreter> twin = scene.identity->addAccount(xmppType);
        NyServiceList* twinForm = scene.show(twin->getNewAccountPage());
        // Same login as the connected account but in capitals, so the form refuses it.
        NyTest::typeText(twinForm->loginEdit, QStringLiteral("SIGNS@localhost"));
        NyTest::typeText(twinForm->passwordEdit, password);
        click(*twinForm);
        QVERIFY(twinForm->shown);
        QCOMPARE(twinForm->message->bubble->fullText().html(), QStringLiteral("Login already created."));
        QVERIFY(twinForm->loginRow->isHighlighted());
        QVERIFY(twin->getLogin().isEmpty());
        // Left without a successful Confirm, the second account goes again.
        twinForm->GoBack(0);
        QVERIFY(!scene.identity->accounts.contains(twin.data()));
        NyTest::flushDeletes();
        QVERIFY(!twin);
        // Removing the refused twin leaves the first account connected.
        QVERIFY(account->isConnected());
        verifyNowhereInClear(password);
    }

    // A connected account whose password is edited ends disconnected with
    // the new password sealed in its file, and its next connection uses it.
    void editedPasswordServesTheNextConnection()
    {
        const QString login = QStringLiteral("mover@localhost");
        const QString oldPassword = QStringLiteral("old-pw-41");
        const QString newPassword = QStringLiteral("n-e+w!pé");
        QVERIFY(NyTest::registerUser(QStringLiteral("mover"), oldPassword));
        NyBridgeTest::presetFixtureServer(login, NyTest::xmppPort());
        Scene scene;
        QPointer<NyServiceInterpreter> account = scene.identity->addAccount(xmppType);
        // Set up and saved directly, without the form, so the edit starts from a live connection.
        account->setLogin(login);
        account->setPassword(oldPassword);
        account->setEnabled(true);
        account->setCreated(true);
        scene.identity->save();
        account->Connect();
        QTRY_VERIFY_WITH_TIMEOUT(account->isConnected(), 20000);

        // The server's password changes while the session stays up.
        QVERIFY(changePassword(QStringLiteral("mover"), newPassword));
        NyServiceList* form = scene.show(account->getEditPage());
        QVERIFY(form && form->shown);
        // Showing the form leaves an established connection alone.
        QVERIFY(account->isConnected());
        QCOMPARE(form->passwordEdit->text(), oldPassword);
        QCOMPARE(form->passwordEdit->echoMode(), QLineEdit::Password);
        // Ctrl+A selects the old password so the typed one replaces it.
        QTest::keyClick(form->passwordEdit, Qt::Key_A, Qt::ControlModifier);
        NyTest::typeText(form->passwordEdit, newPassword);
        QCOMPARE(form->passwordEdit->text(), newPassword);
        // Return in the edit reaches the host, which confirms.
        QTest::keyClick(form->passwordEdit, Qt::Key_Return);
        QVERIFY(!form->shown);
        // After confirming an edit, the host shows newAccount.
        QVERIFY(scene.newAccount.shown);

        QVERIFY(account->isDisconnected());
        QVERIFY(!account->isInManager());
        QVERIFY(account->isEnabled());
        // The two-second wait checks that the account does not reconnect by itself.
        QTest::qWait(2000);
        QVERIFY(account->isDisconnected());
        const QString sealed = sealedPassword(*account);
        QVERIFY(NySecretBox::isToken(sealed));
        QCOMPARE(NySecretBox::instance()->reveal(sealed), newPassword);
        verifyNowhereInClear(newPassword);
        // Neither the old nor the new password may appear in clear anywhere under nyData.
        verifyNowhereInClear(oldPassword);

        // The server knows only the new password now.
        account->Connect();
        // The server now refuses the old password, so this connection shows the account uses the
        // new one.
        QTRY_VERIFY_WITH_TIMEOUT(account->isConnected(), 20000);
    }

    // Opening the form while the account is still connecting ends that
    // attempt; nothing brings the account online behind the user's back.
    void openingWhileConnectingStopsTheAttempt()
    {
        const QString login = QStringLiteral("slcarol@localhost");
        NyBridgeTest::presetFixtureServer(login, NyTest::xmppPort());
        Scene scene;
        QPointer<NyServiceInterpreter> account = scene.identity->addAccount(xmppType);
        account->setLogin(login);
        account->setPassword(QStringLiteral("slcarolpw"));
        account->setEnabled(true);
        account->setCreated(true);
        account->Connect();
        // Connect returns while the attempt is still running.
        QVERIFY(account->isConnecting());
        NyServiceList* form = scene.show(account->getEditPage());
        QVERIFY(form && form->shown);
        // Showing the edit form ends the attempt; the wait checks it stays down.
        QVERIFY(!account->isConnecting());
        QTRY_VERIFY_WITH_TIMEOUT(account->isDisconnected(), 10000);
        QTest::qWait(2000);
        QVERIFY(account->isDisconnected());
        // Left without Confirm, the account keeps what it had.
        scene.host.setPage(&scene.before);
        QCOMPARE(account->getPassword(), QStringLiteral("slcarolpw"));
        QVERIFY(account->isEnabled());
    }
};

NY_TEST_MAIN(tst_NyServiceListConnect)
#include "tst_NyServiceListConnect.moc"
