// NY_NEEDS_XMPP: a first start makes a profile around an account of the prosody fixture.
// NY_SCREENSHOTS: newcomerEndsLoggedIn
#include "NyBridgeTestSupport.h"
#include "NyFixtureUsers.h"
#include "NyProgramPages.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"

#include "app/NyClientController.h"
#include "app/NyGlobalController.h"
#include "core/NySecretBox.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceInterpreter.h"
#include "settings/NyAccountList.h"
#include "settings/NyEditUserList.h"
#include "settings/NyLanguageList.h"
#include "settings/NyLanguageWidget.h"
#include "widgets/controls/NyPictureWidget.h"
#include "shell/NyClientView.h"
#include "shell/NyHomeList.h"
#include "shell/NyMasterUserList.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/hosts/NyTabWidget.h"
#include "widgets/pages/NyFooterWidget.h"
#include "widgets/pages/NyListTitle.h"
#include "widgets/text/NyBubbleWidget.h"
#include "widgets/text/NyMessageWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QXmlStreamReader>
#include <QTest>

namespace {

// The fixture account that initTestCase registers under its part before the '@', "walker"; the
// same string is typed as the address and is expected back in both saved files.
const QString login = QStringLiteral("walker@localhost");
// Signs and a letter beyond ASCII, as real passwords hold them.
const QString password = QStringLiteral("w-a+l!kér");

NyClientController* controller()
{
    return NyClientController::instance();
}

NyClientView* view()
{
    return controller()->getClientView();
}

// Each test compares this raw pointer with the page it expects after a click, so it is read again
// after every step and never cached.
NyPageList* currentPage()
{
    return view()->homeListWidget->currentPage.data();
}

// The texts of every element of that name in an XML file, in file order.
QStringList valuesIn(const QString& path, const QString& element)
{
    // A file that cannot be opened gives an empty list, so a missing file fails the callers'
    // comparisons the same way as a file without the element.
    QStringList values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return values;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        reader.readNext();
        // readElementText with IncludeChildElements joins the text of nested children and reads on
        // to the matching end tag, so an element of the same name nested inside is not listed on
        // its own.
        if (reader.isStartElement() && reader.name() == element)
            values.append(reader.readElementText(QXmlStreamReader::IncludeChildElements));
    }
    return values;
}

QString valueIn(const QString& path, const QString& element)
{
    const QStringList values = valuesIn(path, element);
    // Only the first occurrence counts; with none, a null QString is returned, which never equals
    // the expected texts.
    return values.isEmpty() ? QString() : values.first();
}

NyButtonWidget* footerButton(NyTitleFooter_pageList& page, const QString& text)
{
    if (!page.footer)
        return nullptr;
    // Buttons are matched by their shown text, so callers pass the translated label; no footer or
    // no match gives nullptr, which callers check with QVERIFY.
    for (NyButtonWidget* button : page.footer->findChildren<NyButtonWidget*>())
        if (button->textWidget && button->textWidget->getText() == text)
            return button;
    return nullptr;
}

// What the user sees: the screen itself on a real display, the window
// elsewhere.
void saveScreenshot(const QString& name)
{
    // Named after the platform: the run on a real screen keeps its own pictures.
    QVERIFY(NyTest::saveScreenshot(*view(), QStringLiteral("firststart-%1-%2").arg(QGuiApplication::platformName(), name)));
}

}

class tst_NyFirstStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // An empty fixture directory means no XMPP server to run against, so every test below
        // would fail for that reason alone.
        QVERIFY(!NyTest::xmppFixtureDir().isEmpty());
        // The account must exist on the server before the profile logs in with it in
        // newcomerEndsLoggedIn.
        QVERIFY(NyTest::registerUser(QStringLiteral("walker"), password));
        // The program's own start on an empty data folder.
        NyProgramTest::startOnAnEmptyFolder();
    }

    void cleanupTestCase()
    {
        NyProgramTest::endProgram();
    }

    // A newcomer who opens the creation page and goes back with the
    // header's previous-page button leaves nothing behind.
    void backingOutLeavesNothing()
    {
        // Runs first, on the empty folder left by initTestCase, so the start page is still
        // current.
        NyAccountList* start = view()->homeList->accountList;
        QCOMPARE(currentPage(), static_cast<NyPageList*>(start));
        // The click alone already makes a profile and its folder on disk; the rest checks that
        // going back removes both.
        QTest::mouseClick(start->existingButton, Qt::LeftButton);
        QCOMPARE(controller()->globalUsers.size(), 1);
        NyGlobalUser* profile = controller()->globalUsers.first();
        const QString folder = QStringLiteral("nyData/nyUsers/") + profile->getFolderName();
        QVERIFY(QDir(folder).exists());
        NyEditUserList* creation = profile->editUserList;
        NyTest::typeText(creation->addressEdit, QStringLiteral("someone@localhost"));
        NyTest::typeText(creation->passEdit, QStringLiteral("secret"));
        QVERIFY(creation->header);
        QTRY_VERIFY(creation->header->previousButton->isVisible());
        QTest::mouseClick(creation->header->previousButton, Qt::LeftButton);
        // Objects released with deferred deletion are only gone after this, so the checks on
        // profiles and folders must follow it.
        NyTest::flushDeletes();
        QCOMPARE(currentPage(), static_cast<NyPageList*>(start));
        QVERIFY(controller()->globalUsers.isEmpty());
        QVERIFY(!QDir(folder).exists());
        // userList.xml must list no profile folder, so a next start shows no leftover profile.
        QVERIFY(valuesIn(QStringLiteral("nyData/nyUsers/userList.xml"), QStringLiteral("directory_name")).isEmpty());
        QVERIFY(!controller()->isConnected());
        // The start page still cannot be left backwards.
        QVERIFY(!start->canGoBack());
    }

    // Start page, "I have an account", address and password typed, Confirm:
    // the profile is kept, logged in, its account connects, and its files
    // hold what was typed with the password sealed.
    void newcomerEndsLoggedIn()
    {
        QVERIFY(view()->isVisible());
        NyAccountList* start = view()->homeList->accountList;
        QCOMPARE(currentPage(), static_cast<NyPageList*>(start));
        QVERIFY(!start->canGoBack());
        // The title is expected in the program's start language, not in English.
        QCOMPARE(start->title, QStringLiteral("Nouveau"));
        // The banner shows at the picture's own size.
        const QSize bannerSize = QImage(QStringLiteral("nyData/nyLogo/bannerNyvora.png")).size();
        // An image that fails to load has an empty size, and the comparison below would then prove
        // nothing.
        QVERIFY(!bannerSize.isEmpty());
        QCOMPARE(start->banner->size(), bannerSize);
        saveScreenshot(QStringLiteral("1-start"));

        // A look at the language page, leaving the active language as it is.
        NyButtonWidget* language = footerButton(*start, QCoreApplication::translate("NyAccountList", "Language"));
        QVERIFY(language);
        QTest::mouseClick(language, Qt::LeftButton);
        QCOMPARE(currentPage(), static_cast<NyPageList*>(start->languagePage));
        saveScreenshot(QStringLiteral("1-language"));
        // Picking item 1 returns to the start page; globalUser.xml later records language_index 1,
        // matching this pick.
        QTest::mouseClick(start->languagePage->items.at(1), Qt::LeftButton);
        QCOMPARE(currentPage(), static_cast<NyPageList*>(start));

        // Set for this login and the fixture's port before the creation page exists, so the
        // account made from it targets the fixture.
        NyBridgeTest::presetFixtureServer(login, NyTest::xmppPort());
        QTest::mouseClick(start->existingButton, Qt::LeftButton);
        QCOMPARE(controller()->globalUsers.size(), 1);
        NyGlobalUser* profile = controller()->globalUsers.first();
        NyEditUserList* creation = profile->editUserList;
        QCOMPARE(currentPage(), static_cast<NyPageList*>(creation));
        // Keyboard focus only reaches a widget of the active window, which a headless or unfocused
        // run may not give, so focus is required only when the window is active.
        QVERIFY(creation->addressEdit->hasFocus() || !view()->isActiveWindow());
        QCOMPARE(creation->banner->size(), bannerSize);
        saveScreenshot(QStringLiteral("2-creation"));

        NyTest::typeText(creation->addressEdit, login);
        NyButtonWidget* confirm = footerButton(*creation, QCoreApplication::translate("NyEditUserList", "Confirm"));
        QVERIFY(confirm);
        // Confirmed too early: the page says what is missing and stays.
        QTest::mouseClick(confirm, Qt::LeftButton);
        QCOMPARE(currentPage(), static_cast<NyPageList*>(creation));
        QVERIFY(creation->messageLine->isVisible());
        QCOMPARE(creation->message->bubble->fullText().html(), QStringLiteral("Veuillez saisir un mot de passe."));
        QTest::qWait(1500);
        saveScreenshot(QStringLiteral("3-missing-pass"));

        NyTest::typeText(creation->passEdit, password);
        QCOMPARE(creation->addressEdit->text(), login);
        QCOMPARE(creation->passEdit->text(), password);
        // The nick is taken from the typed address before Confirm: "walker@localhost" gives
        // "walker".
        QCOMPARE(profile->mainMasterUser->getNick(), QStringLiteral("walker"));
        saveScreenshot(QStringLiteral("3-typed"));
        QTest::mouseClick(creation->advancedSection->header, Qt::LeftButton);
        // Polled rather than checked once, since the section may not expand at once after the
        // click.
        QTRY_VERIFY(!creation->advancedSection->isCollapsed());
        saveScreenshot(QStringLiteral("3-advanced"));

        // Captured before Confirm, to check later that userList.xml names exactly this folder.
        const QString folder = profile->getFolderName();
        QTest::mouseClick(confirm, Qt::LeftButton);

        // Back on the welcome page, which logs the only profile in at once.
        QVERIFY(controller()->isConnected());
        QCOMPARE(controller()->currentGlobalUser, profile);
        QCOMPARE(currentPage(), static_cast<NyPageList*>(profile->masterUserList));
        QCOMPARE(profile->mainMasterUser->accounts.size(), 1);
        NyServiceInterpreter* account = profile->mainMasterUser->accounts.first();
        QCOMPARE(account->getLogin(), login);
        // The real XMPP connection may take a while; up to 20 seconds are allowed.
        QTRY_VERIFY_WITH_TIMEOUT(account->isConnected(), 20000);
        saveScreenshot(QStringLiteral("4-contacts"));
        // Tab 0 is selected only for the home-page screenshot.
        view()->tabWidget->SelectTabAt(0);
        saveScreenshot(QStringLiteral("5-home"));

        // The files, followed from the profile list as a next start reads them.
        const QString users = QStringLiteral("nyData/nyUsers/");
        // The profile list must name exactly the one folder captured before Confirm, since a next
        // start reads the profiles from this list.
        QCOMPARE(valuesIn(users + QStringLiteral("userList.xml"), QStringLiteral("directory_name")),
                 QStringList({ folder }));
        const QString profileFile = users + folder + QStringLiteral("/globalUser.xml");
        QCOMPARE(valueIn(profileFile, QStringLiteral("login")), login);
        const QString sealedProfilePass = valueIn(profileFile, QStringLiteral("pass"));
        // The stored password must be a sealed token that reveals back to the typed password,
        // never the typed text itself.
        QVERIFY(NySecretBox::isToken(sealedProfilePass));
        QCOMPARE(NySecretBox::instance()->reveal(sealedProfilePass), password);
        QCOMPARE(valueIn(profileFile, QStringLiteral("language_index")), QStringLiteral("1"));
        QCOMPARE(valueIn(profileFile, QStringLiteral("master_user_number")), QStringLiteral("1"));
        // globalUser.xml lists one folder per identity; a new profile has exactly its main
        // identity.
        const QStringList identities = valuesIn(profileFile, QStringLiteral("directory_name"));
        QCOMPARE(identities.size(), 1);

        // The path is followed as a next start would: users/profile/identity/masterUser.xml, then
        // service/<account folder>/config.xml.
        const QString identityFolder = users + folder + QLatin1Char('/') + identities.first();
        const QString identityFile = identityFolder + QStringLiteral("/masterUser.xml");
        QCOMPARE(valueIn(identityFile, QStringLiteral("nick")), QStringLiteral("walker"));
        QCOMPARE(valueIn(identityFile, QStringLiteral("service_number")), QStringLiteral("1"));
        QCOMPARE(valueIn(identityFile, QStringLiteral("service_type")), QStringLiteral("Nyvora (XMPP)"));
        const QStringList services = valuesIn(identityFile, QStringLiteral("directory_name"));
        QCOMPARE(services.size(), 1);

        const QString accountFile = identityFolder + QStringLiteral("/service/") + services.first()
            + QStringLiteral("/config.xml");
        QCOMPARE(valueIn(accountFile, QStringLiteral("login")), login);
        QCOMPARE(valueIn(accountFile, QStringLiteral("enabled")), QStringLiteral("1"));
        const QString sealedAccountPass = valueIn(accountFile, QStringLiteral("pass"));
        QVERIFY(NySecretBox::isToken(sealedAccountPass));
        QCOMPARE(NySecretBox::instance()->reveal(sealedAccountPass), password);

        // Any file under nyData holding the password bytes in either encoding fails the test, and
        // the failure message lists those files.
        for (const QByteArray& clear : { password.toUtf8(), password.toLatin1() })
            QVERIFY2(NyBridgeTest::filesContaining(QStringLiteral("nyData"), clear).isEmpty(),
                     qPrintable(NyBridgeTest::filesContaining(QStringLiteral("nyData"), clear).join(QLatin1Char(' '))));
    }
};

NY_TEST_MAIN(tst_NyFirstStart)
#include "tst_NyFirstStart.moc"
