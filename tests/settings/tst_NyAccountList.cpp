/*
 * Tests the start page that creates profiles: its two main buttons each add one profile, make its
 * main identity current and show its register or edit page, and leaving that page backwards
 * removes the profile again. At the profile limit both buttons leave the start page showing and
 * add nothing. The footer's language page switches the start page's texts and returns to it, and
 * choosing the language already active emits no languageChanged. Every test starts in language
 * index 1 (French texts), and cleanup deletes every profile the client holds, so counts start from
 * zero.
 */
#include "NyTestSupport.h"

#include "app/NyClientController.h"
#include "app/NyGlobalController.h"
#include "core/NyLanguageController.h"
#include "look/NyStyle.h"
#include "model/NyGlobalUser.h"
#include "settings/NyAccountList.h"
#include "settings/NyEditUserList.h"
#include "settings/NyLanguageList.h"
#include "settings/NyLanguageWidget.h"
#include "settings/NyRegisterList.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/pages/NyFooterWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Shorthand for the client controller singleton every test reads profiles from.
NyClientController* client()
{
    return NyClientController::instance();
}

// A press and release at (3, 3), inside the widget, counts as a click for these buttons.
void click(QWidget& widget)
{
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
}

void removeAllProfiles()
{
    // Deletes from the end until none are left, then flushes so the deletions have happened before
    // the next test counts profiles.
    while (!client()->globalUsers.isEmpty())
        client()->DeleteAccount(client()->globalUsers.last());
    NyTest::flushDeletes();
}

}

class tst_NyAccountList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        NyStyle::instance()->init();
        NyGlobalController::instance()->loadTranslators();
        // Created once, for the language page the footer opens.
        NyLanguageController::instance()->Creating();
    }
    void init() { NyGlobalController::instance()->setLanguageIndex(1); }
    void cleanup() { removeAllProfiles(); }

    void buttonsAddAProfileAndShowItsPage_data();
    void buttonsAddAProfileAndShowItsPage();
    void fiftyProfilesStopBothButtons();
    void languagePageSwitchesAndReturns();
    void choosingTheActiveLanguageChangesNothing();
};

void tst_NyAccountList::buttonsAddAProfileAndShowItsPage_data()
{
    QTest::addColumn<bool>("viaRegister");
    QTest::newRow("create my account") << true;
    QTest::newRow("I have an account") << false;
}

void tst_NyAccountList::buttonsAddAProfileAndShowItsPage()
{
    QFETCH(bool, viaRegister);
    NyAccountList start;
    NyListWidget host;
    host.setPage(&start);
    // French title because init sets language index 1.
    QCOMPARE(start.title, QStringLiteral("Nouveau"));
    // The data row picks which of the two buttons is clicked.
    click(viaRegister ? *start.createButton : *start.existingButton);
    QCOMPARE(client()->globalUsers.size(), 1);
    NyGlobalUser* profile = client()->globalUsers.first();
    // The new profile's main identity becomes the client's current one.
    QCOMPARE(client()->getCurrentMasterUser(), profile->mainMasterUser);
    if (viaRegister)
        QVERIFY(profile->registerList->shown);
    else
        QVERIFY(profile->editUserList->shown);
    // Left backwards without finishing, the profile goes again.
    if (viaRegister)
        profile->registerList->GoBack(0);
    else
        profile->editUserList->GoBack(0);
    // GoBack(0) returns to the start page and the profile list is empty again.
    QVERIFY(start.shown);
    QVERIFY(client()->globalUsers.isEmpty());
}

void tst_NyAccountList::fiftyProfilesStopBothButtons()
{
    // Fills the client up to the limit, so neither click may leave the start page or add a
    // profile.
    for (int i = 0; i < NyAccountList::profileLimit; ++i)
        client()->addGlobalUser();
    NyAccountList start;
    NyListWidget host;
    host.setPage(&start);
    click(*start.createButton);
    QVERIFY(start.shown);
    click(*start.existingButton);
    QVERIFY(start.shown);
    QCOMPARE(client()->globalUsers.size(), NyAccountList::profileLimit);
}

// The start page's texts, in the order: title, the two main buttons, the
// "Or..." line, the footer buttons.
static QStringList startPageTexts(NyAccountList& start)
{
    // Footer button texts follow in the order findChildren returns them; the expected lists put
    // Language before Quit.
    QStringList texts = { start.title, start.createButton->textWidget->getText(), start.orText->getText(),
                          start.existingButton->textWidget->getText() };
    for (NyButtonWidget* button : start.footer->findChildren<NyButtonWidget*>())
        texts.append(button->textWidget->getText());
    return texts;
}

void tst_NyAccountList::languagePageSwitchesAndReturns()
{
    const QStringList english = { QStringLiteral("New"), QStringLiteral("Create my account"), QStringLiteral("Or..."),
                                  QStringLiteral("I have an account"), QStringLiteral("Language"),
                                  QStringLiteral("Quit") };
    const QStringList french = { QStringLiteral("Nouveau"), QStringLiteral("Créer mon compte"), QStringLiteral("Ou..."),
                                 QStringLiteral("J'ai un compte"), QStringLiteral("Langue"), QStringLiteral("Quitter") };
    NyAccountList start;
    NyListWidget host;
    host.setPage(&start);
    QCOMPARE(startPageTexts(start), french);
    // English, French, English again: each choice comes back to the start
    // page in that language, and the language names never change.
    for (int language : { 0, 1, 0 }) {
        // The first footer button opens the language page.
        click(*start.footer->findChildren<NyButtonWidget*>().first());
        QVERIFY(start.languagePage->shown);
        QCOMPARE(start.languagePage->items.size(), 2);
        // The language names stay in English whatever the active language is.
        QCOMPARE(start.languagePage->items.at(0)->name->getText(), QStringLiteral("English"));
        QCOMPARE(start.languagePage->items.at(1)->name->getText(), QStringLiteral("French"));
        // The item index equals the language index: 0 gives the English texts and 1 the French
        // ones.
        click(*start.languagePage->items.at(language));
        QVERIFY(start.shown);
        QCOMPARE(startPageTexts(start), language == 0 ? english : french);
    }
}

void tst_NyAccountList::choosingTheActiveLanguageChangesNothing()
{
    NyAccountList start;
    NyListWidget host;
    host.setPage(&start);
    // The spy is created after the language page is opened, so only the choice is counted; index 1
    // is already active from init.
    start.onLanguageClicked();
    QSignalSpy changed(NyGlobalController::instance(), &NyGlobalController::languageChanged);
    click(*start.languagePage->items.at(1));
    QVERIFY(start.shown);
    QCOMPARE(changed.count(), 0);
}

NY_TEST_MAIN(tst_NyAccountList)
#include "tst_NyAccountList.moc"
