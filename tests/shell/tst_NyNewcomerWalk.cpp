// NY_NEEDS_XMPP: a newcomer's first use against the prosody fixture's self-signed host.
// NY_SCREENSHOTS: newcomerWalk
#include "NyBridgeTestSupport.h"
#include "NyFixtureUsers.h"
#include "NyProgramPages.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"
#include "NyXmppPeer.h"

#include "conversations/NyConversationController.h"
#include "app/NyClientController.h"
#include "app/NyGlobalController.h"
#include "look/NyMessageDocument.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceInterpreter.h"
#include "settings/NyAccountList.h"
#include "settings/NyEditUserList.h"
#include "settings/NyLanguageList.h"
#include "settings/NyLanguageWidget.h"
#include "shell/NyClientView.h"
#include "shell/NyConfirmWidget.h"
#include "shell/NyContactMasterWidget.h"
#include "shell/NyEvent.h"
#include "shell/NyEventList.h"
#include "shell/NyEventManager.h"
#include "shell/NyEventWidget.h"
#include "shell/NyHomeList.h"
#include "shell/NyMasterUserGraphicWidget.h"
#include "shell/NyMasterUserList.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/hosts/NyTabWidget.h"
#include "widgets/pages/NyFooterWidget.h"
#include "widgets/pages/NyListTitle.h"
#include "widgets/text/NyAlignParagraphWidget.h"
#include "widgets/text/NyBubbleWidget.h"
#include "widgets/text/NyInfoWidget.h"
#include "widgets/text/NyParagraphWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QAction>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPointer>
#include <QScreen>
#include <QTextDocument>
#include <QTest>

// The program as a newcomer meets it, from an empty data folder: a profile
// around an account of the host with a self-signed certificate, the
// certificate trusted, a message from another client, a switch to English,
// a log-in with a wrong password, and Quit. Screenshots of the whole screen
// go to the test output.
namespace {

const QString login = QStringLiteral("newcomer@secure.localhost");
const QString password = QStringLiteral("newcomer-pw");
const QString wrongLogin = QStringLiteral("nwcarol@localhost");
const int timeout = 30000;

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

QString translated(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text);
}

NyButtonWidget* footerButton(NyTitleFooter_pageList& page, const QString& text)
{
    if (!page.footer)
        return nullptr;
    for (NyButtonWidget* button : page.footer->findChildren<NyButtonWidget*>())
        if (button->textWidget && button->textWidget->getText() == text)
            return button;
    return nullptr;
}

// The library account of the login reaches the fixture's address, with the
// program's own security: TLS required, as for any server.
void presetSecureServer(const QString& name)
{
    NyBridgeTest::presetFixtureServer(name, NyTest::xmppPort(), "require_tls");
}

// What a person sees: the whole screen on a real display, the window elsewhere.
void screenshot(const QString& name)
{
    // The home tab, with its events; the toasts' texts typed in whole.
    if (controller()->isConnected())
        view()->tabWidget->SelectTabAt(0);
    // A toast may end and go while another is waited for: each is followed
    // through a guard, and the list is read once, before the waits.
    QVector<QPointer<NyEventWidget>> toasts;
    for (NyEventWidget* toast : std::as_const(NyEventManager::instance()->eventWidgets))
        toasts.append(toast);
    for (const QPointer<NyEventWidget>& toast : std::as_const(toasts))
        QTRY_VERIFY_WITH_TIMEOUT(!toast || !toast->bubble->isTyping(), 4000);
    QTest::qWait(600);
    const QString file = NyTest::outputFolder() + QStringLiteral("/walk-%1-%2.png").arg(QGuiApplication::platformName(), name);
    if (QGuiApplication::platformName() == QLatin1String("xcb") && QGuiApplication::primaryScreen())
        QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(file));
    else
        QVERIFY(view()->grab().save(file));
}

// No toast on screen shows its text cut: each text is whole, or ends with
// "…", and every line of it is inside its bubble.
void noCutToast()
{
    for (NyEventWidget* toast : std::as_const(NyEventManager::instance()->eventWidgets)) {
        if (!toast->isVisible())
            continue;
        NyParagraphWidget* paragraph = toast->bubble->paragraph->paragraph;
        const QString shown = toast->shownText();
        QTextDocument whole;
        whole.setHtml(toast->bubble->fullText().html());
        QVERIFY2(shown.endsWith(QChar(0x2026)) || whole.toPlainText().startsWith(shown),
                 qPrintable(shown));
        QVERIFY2(paragraph->document()->size().height() <= paragraph->height() + 1, qPrintable(shown));
        QVERIFY2(paragraph->document()->idealWidth() <= paragraph->width() + 1, qPrintable(shown));
    }
}

NyConfirmWidget* questionRow(NyGlobalUser* profile, const QString& answer)
{
    for (NyEventItemWidget* row : std::as_const(profile->eventList->items))
        if (auto* confirm = qobject_cast<NyConfirmWidget*>(row))
            if (confirm->yesButton->textWidget->getText() == answer)
                return confirm;
    return nullptr;
}

}

class tst_NyNewcomerWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(NyTest::registerUser(QStringLiteral("nwcarol")));
        QVERIFY(NyTest::registerUser(QStringLiteral("nwalice"), QString(), QStringLiteral("secure.localhost")));
        QVERIFY(!NyTest::xmppFixtureDir().isEmpty());
        QVERIFY(NyTest::registerUser(QStringLiteral("newcomer"), password, QStringLiteral("secure.localhost")));
        NyProgramTest::startOnAnEmptyFolder();
    }

    void cleanupTestCase()
    {
        NyProgramTest::endProgram();
    }

    void newcomerWalk()
    {
        // 1. No data: the start page, in French.
        NyAccountList* start = view()->homeList->accountList;
        QCOMPARE(currentPage(), static_cast<NyPageList*>(start));
        screenshot(QStringLiteral("1-start"));

        // 2. A profile around the account of the self-signed host.
        presetSecureServer(login);
        QTest::mouseClick(start->existingButton, Qt::LeftButton);
        NyGlobalUser* profile = controller()->globalUsers.first();
        NyEditUserList* creation = profile->editUserList;
        QCOMPARE(currentPage(), static_cast<NyPageList*>(creation));
        NyTest::typeText(creation->addressEdit, login);
        NyTest::typeText(creation->passEdit, password);
        screenshot(QStringLiteral("2-creation"));
        NyButtonWidget* confirm = footerButton(*creation, translated("NyEditUserList", "Confirm"));
        QVERIFY(confirm);
        QTest::mouseClick(confirm, Qt::LeftButton);
        QVERIFY(controller()->isConnected());
        NyServiceInterpreter* account = profile->mainMasterUser->accounts.first();

        // 3. The server's certificate is unknown: the user is asked.
        const QString trust = translated("NyCertificateQuestion", "Trust");
        QTRY_VERIFY_WITH_TIMEOUT(questionRow(profile, trust), timeout);
        QTRY_COMPARE_WITH_TIMEOUT(account->getStatus(), SERVICE_DISCONNECTED, timeout);
        NyEventWidget* asking = NyEventManager::instance()->FindEvent(translated("NyCertificateQuestion", "Untrusted server"));
        QVERIFY(asking);
        // The fingerprint reads as it is: no pair of its characters becomes a smiley.
        QVERIFY(!questionRow(profile, trust)->description->paragraph->document()->toHtml().contains(QLatin1String("<img")));
        QTest::qWait(300);
        noCutToast();
        screenshot(QStringLiteral("3-untrusted"));

        // 4. Trusted: pinned, and the account connects with TLS.
        QTest::mouseClick(questionRow(profile, trust)->yesButton, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(account->getStatus(), SERVICE_CONNECTED, timeout);
        QVERIFY(QFile::exists(QStringLiteral("nyData/nyPurple/user/certificates/x509/tls_peers/127.0.0.1")));
        screenshot(QStringLiteral("4-trusted"));

        // 5. A message from another client.
        {
            NyXmppPeer peer(QStringLiteral("nwalice@secure.localhost"), QStringLiteral("nwalicepw"));
            QTRY_VERIFY_WITH_TIMEOUT(peer.has(QStringLiteral("READY")), timeout);
            peer.process.write(QStringLiteral("plain\t%1\tHello, welcome aboard!\n").arg(login).toUtf8());
            QTRY_VERIFY_WITH_TIMEOUT(
                NyConversationController::instance()->findIdentityConversation(QStringLiteral("nwalice@secure.localhost"),
                                                                               profile->mainMasterUser),
                timeout);
            QTRY_VERIFY_WITH_TIMEOUT(NyEventManager::instance()->FindEvent(QStringLiteral("nwalice@secure.localhost")),
                                     timeout);
            QTest::qWait(1500);
            noCutToast();
            screenshot(QStringLiteral("5-message"));
        }

        // 6. Logged out from the tray, then English from the start page.
        view()->disconnectAction->trigger();
        QVERIFY(!controller()->isConnected());
        QCOMPARE(currentPage(), static_cast<NyPageList*>(view()->homeList));
        view()->homeList->onAddAccount();
        QCOMPARE(currentPage(), static_cast<NyPageList*>(start));
        NyButtonWidget* language = footerButton(*start, translated("NyAccountList", "Language"));
        QVERIFY(language);
        QTest::mouseClick(language, Qt::LeftButton);
        QTest::mouseClick(start->languagePage->items.at(0), Qt::LeftButton);
        QCOMPARE(currentPage(), static_cast<NyPageList*>(start));
        QCOMPARE(NyGlobalController::instance()->getLanguageIndex(), 0);
        // Nothing French is left on screen.
        QCOMPARE(view()->showAction->text(), QStringLiteral("Show"));
        QCOMPARE(view()->disconnectAction->text(), QStringLiteral("Disconnect"));
        QCOMPARE(view()->quitAction->text(), QStringLiteral("Quit"));
        QCOMPARE(view()->headerCard->getMasterUser()->getNick(), QStringLiteral("Who ?"));
        QCOMPARE(view()->headerCard->getMasterUser()->getEmote(), QStringLiteral("Pick an account"));
        QVERIFY(start->header);
        QCOMPARE(start->header->titleText->getText(), QStringLiteral("New"));
        QCOMPARE(start->header->previousButton->textWidget->getText(), QStringLiteral("< Welcome"));
        QVERIFY(footerButton(*start, QStringLiteral("Language")));
        QVERIFY(footerButton(*start, QStringLiteral("Quit")));
        QCOMPARE(start->existingButton->textWidget->getText(), QStringLiteral("I have an account"));
        QCOMPARE(start->createButton->textWidget->getText(), QStringLiteral("Create my account"));
        screenshot(QStringLiteral("6-english"));

        // 7. A second profile with a wrong password: the log-in fails and
        // says why.
        NyBridgeTest::presetFixtureServer(wrongLogin, NyTest::xmppPort());
        QTest::mouseClick(start->existingButton, Qt::LeftButton);
        NyGlobalUser* second = controller()->globalUsers.last();
        QVERIFY(second != profile);
        NyEditUserList* secondCreation = second->editUserList;
        NyTest::typeText(secondCreation->addressEdit, wrongLogin);
        NyTest::typeText(secondCreation->passEdit, QStringLiteral("not-carols"));
        QTest::mouseClick(footerButton(*secondCreation, QStringLiteral("Confirm")), Qt::LeftButton);
        QCOMPARE(currentPage(), static_cast<NyPageList*>(view()->homeList));
        QTRY_COMPARE(view()->homeList->masterUserRows.size(), 2);
        NyContactMasterWidget* row = nullptr;
        for (NyContactMasterWidget* candidate : std::as_const(view()->homeList->masterUserRows))
            if (candidate->identity->globalUser == second)
                row = candidate;
        QVERIFY(row);
        QTest::mouseClick(row, Qt::LeftButton);
        QVERIFY(controller()->isConnected());
        QCOMPARE(controller()->currentGlobalUser, second);
        NyServiceInterpreter* wrong = second->mainMasterUser->accounts.first();
        QTRY_COMPARE_WITH_TIMEOUT(wrong->getStatus(), SERVICE_DISCONNECTED, 3 * timeout);
        NyEvent* failure = nullptr;
        for (NyEvent* record : std::as_const(NyEventManager::instance()->events))
            if (record->title == QStringLiteral("Connection failed"))
                failure = record;
        QVERIFY(failure);
        QVERIFY2(failure->description.html().contains(wrongLogin), qPrintable(failure->description.html()));
        QVERIFY2(failure->description.html().contains(QStringLiteral("Incorrect username or password")),
                 qPrintable(failure->description.html()));
        QVERIFY(NyEventManager::instance()->FindEvent(QStringLiteral("Connection failed")));
        QTest::qWait(300);
        noCutToast();
        screenshot(QStringLiteral("7-wrong-password"));

        // 8. Quit from the tray.
        view()->quitAction->trigger();
        QVERIFY(!controller()->isConnected());
        QVERIFY(!view()->isVisible());
    }
};

NY_TEST_MAIN(tst_NyNewcomerWalk)
#include "tst_NyNewcomerWalk.moc"
