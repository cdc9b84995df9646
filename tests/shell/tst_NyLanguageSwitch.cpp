#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"
#include "NyToastRecorder.h"

#include "app/NyClientController.h"
#include "app/NyGlobalController.h"
#include "look/NyMessageDocument.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "settings/NyAccountList.h"
#include "settings/NyAdvancedList.h"
#include "settings/NyEditUserList.h"
#include "settings/NyLanguageList.h"
#include "settings/NyLanguageWidget.h"
#include "shell/NyClientView.h"
#include "shell/NyEvent.h"
#include "shell/NyEventItemWidget.h"
#include "shell/NyEventList.h"
#include "shell/NyEventManager.h"
#include "shell/NyEventWidget.h"
#include "shell/NyHomeList.h"
#include "shell/NyMasterUserGraphicWidget.h"
#include "shell/NyMasterUserList.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/hosts/NyExpandWidget.h"
#include "widgets/hosts/NyListWidget.h"
#include "widgets/pages/NyFooterWidget.h"
#include "widgets/pages/NyListTitle.h"
#include "widgets/text/NyInfoWidget.h"
#include "widgets/text/NyParagraphWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QAction>
#include <QComboBox>
#include <QTextDocument>
#include <QTest>

// A language switch leaves nothing of the other language on screen: the
// tray menu, the placeholder identity in the header card, the back buttons
// of the pages and the toasts still shown follow it.
namespace {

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

QStringList trayTexts()
{
    return { view()->showAction->text(), view()->disconnectAction->text(), view()->quitAction->text() };
}

QStringList trayInCurrentLanguage()
{
    return { translated("NyClientView", "Show"), translated("NyClientView", "Disconnect"), translated("NyClientView", "Quit") };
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

NyMasterUser* shownIdentity()
{
    return view()->headerCard->getMasterUser();
}

}

class tst_NyLanguageSwitch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        NyServiceTest::emptyUsersFolder();
        NyGlobalController::instance()->run();
    }

    void cleanupTestCase()
    {
        if (controller()->isConnected() && controller()->currentGlobalUser)
            controller()->currentGlobalUser->masterUserList->disconnectUser();
        NyGlobalController::kill();
        NyTest::flushDeletes();
    }

    // French at start; the language page switches to English, and the
    // tray menu and the placeholder "Who ?" follow at once.
    void trayAndPlaceholderFollowTheLanguagePage()
    {
        NyAccountList* start = view()->homeList->accountList;
        QCOMPARE(currentPage(), static_cast<NyPageList*>(start));
        QCOMPARE(NyGlobalController::instance()->getLanguageIndex(), 1);
        QCOMPARE(trayTexts(), trayInCurrentLanguage());
        QVERIFY(view()->quitAction->text() != QStringLiteral("Quit"));
        QCOMPARE(shownIdentity()->getNick(), translated("NyHomeList", "Who ?"));
        QVERIFY(shownIdentity()->getNick() != QStringLiteral("Who ?"));

        NyButtonWidget* language = footerButton(*start, translated("NyAccountList", "Language"));
        QVERIFY(language);
        QTest::mouseClick(language, Qt::LeftButton);
        QCOMPARE(currentPage(), static_cast<NyPageList*>(start->languagePage));
        QTest::mouseClick(start->languagePage->items.at(0), Qt::LeftButton);
        QCOMPARE(currentPage(), static_cast<NyPageList*>(start));
        QCOMPARE(NyGlobalController::instance()->getLanguageIndex(), 0);

        QCOMPARE(trayTexts(), QStringList({ QStringLiteral("Show"), QStringLiteral("Disconnect"), QStringLiteral("Quit") }));
        QCOMPARE(shownIdentity()->getNick(), QStringLiteral("Who ?"));
        QCOMPARE(shownIdentity()->getEmote(), QStringLiteral("Pick an account"));
        QCOMPARE(start->title, QStringLiteral("New"));
        QCOMPARE(view()->homeList->title, QStringLiteral("Welcome"));
    }

    // The creation page's back button names the start page in the language
    // the creation page itself is rebuilt in.
    void backButtonFollowsASwitchOnTheAdvancedPage()
    {
        NyAccountList* start = view()->homeList->accountList;
        QTest::mouseClick(start->existingButton, Qt::LeftButton);
        NyGlobalUser* profile = controller()->globalUsers.last();
        NyEditUserList* creation = profile->editUserList;
        QCOMPARE(currentPage(), static_cast<NyPageList*>(creation));
        QVERIFY(creation->header);
        QCOMPARE(creation->header->previousButton->textWidget->getText(), QStringLiteral("< New"));

        QTest::mouseClick(creation->advancedSection->header, Qt::LeftButton);
        QTRY_VERIFY(creation->advancedPage->languageCombo);
        creation->advancedPage->languageCombo->setCurrentIndex(1);
        QCOMPARE(NyGlobalController::instance()->getLanguageIndex(), 1);
        QTRY_VERIFY(creation->header);
        const QString french = translated("NyListTitle", "< ") + translated("NyAccountList", "New");
        QVERIFY(french != QStringLiteral("< New"));
        QCOMPARE(creation->header->previousButton->textWidget->getText(), french);
        QCOMPARE(trayTexts(), trayInCurrentLanguage());

        QTRY_VERIFY(creation->advancedPage->languageCombo);
        creation->advancedPage->languageCombo->setCurrentIndex(0);
        QTRY_VERIFY(creation->header);
        QCOMPARE(creation->header->previousButton->textWidget->getText(), QStringLiteral("< New"));

        QTest::mouseClick(creation->header->previousButton, Qt::LeftButton);
        NyTest::flushDeletes();
        QCOMPARE(currentPage(), static_cast<NyPageList*>(start));
        QVERIFY(controller()->globalUsers.isEmpty());
    }

    // A profile whose language is not the running one: its welcome toast and
    // record are in the profile's language, and a toast still shown follows
    // a later switch.
    void toastsFollowTheLanguage()
    {
        NyGlobalController::instance()->setLanguageIndex(1);
        NyGlobalUser* profile = controller()->addGlobalUser();
        profile->loaded = true;
        profile->login = QStringLiteral("polyglot");
        profile->mainMasterUser->saved = true;
        profile->mainMasterUser->setNick(QStringLiteral("Polyglot"));
        profile->languageIndex = 0;

        NyToastRecorder toasts;
        controller()->connectGlobalUser(profile);
        QCOMPARE(NyGlobalController::instance()->getLanguageIndex(), 0);
        QCOMPARE(toasts.texts, QStringList { QStringLiteral("Welcome to Nyvora") });
        QCOMPARE(NyEventManager::instance()->events.size(), 1);
        QCOMPARE(NyEventManager::instance()->events.first()->title, QStringLiteral("Welcome"));
        QCOMPARE(NyEventManager::instance()->events.first()->description.html(), QStringLiteral("Welcome to Nyvora"));

        NyEventWidget* welcome = NyEventManager::instance()->FindEvent(QStringLiteral("Welcome"));
        QVERIFY(welcome);
        NyGlobalController::instance()->setLanguageIndex(1);
        const QString french = translated("NyClientController", "Welcome to Nyvora");
        QVERIFY(french != QStringLiteral("Welcome to Nyvora"));
        QCOMPARE(welcome->getTitle(), translated("NyClientController", "Welcome"));
        QTRY_COMPARE(welcome->shownText(), french);
        // The record follows too, and so does its row on the Home page.
        NyEvent* record = NyEventManager::instance()->events.first();
        QCOMPARE(record->title, translated("NyClientController", "Welcome"));
        QCOMPARE(record->description.html(), french);
        QTRY_VERIFY(!profile->eventList->items.isEmpty());
        NyEventItemWidget* row = profile->eventList->items.first();
        QVERIFY(row->titleText->getText().contains(translated("NyClientController", "Welcome")));
        QCOMPARE(row->description->paragraph->document()->toPlainText(), french);

        profile->masterUserList->disconnectUser();
        QVERIFY(!controller()->isConnected());
        NyGlobalController::instance()->setLanguageIndex(0);
        QCOMPARE(shownIdentity()->getNick(), QStringLiteral("Who ?"));
        QCOMPARE(trayTexts(), QStringList({ QStringLiteral("Show"), QStringLiteral("Disconnect"), QStringLiteral("Quit") }));
    }
};

NY_TEST_MAIN(tst_NyLanguageSwitch)
#include "tst_NyLanguageSwitch.moc"
