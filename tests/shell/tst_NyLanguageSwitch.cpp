#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"
#include "NyToastRecorder.h"

#include "app/NyClientController.h"
#include "app/NyGlobalController.h"
#include "core/NyRemoteText.h"
#include "look/NyMessageDocument.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyAccountNotices.h"
#include "services/NyServiceInterpreter.h"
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
#include <QPointer>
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

    // The program's own events on the Home page, raised in one language,
    // are worded again in the other with their toasts, and back: a refused
    // join, and rooms closed as the tries of a lost connection stopped.
    void ownEventsFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("raise");
        QTest::addColumn<QStringList>("english");
        QTest::addColumn<QStringList>("french");
        const QString den = NyRemoteText::isolate(QStringLiteral("den@conference.localhost"));
        const QString hall = NyRemoteText::isolate(QStringLiteral("hall@conference.localhost"));
        const QString forbidden = NyRemoteText::isolate(QStringLiteral("Forbidden"));
        QTest::newRow("refused join")
            << "refused" << QStringList { "Chat room refused", "The chat room " + den + " refused to let you in: " + forbidden }
            << QStringList { QStringLiteral("Salon refusé"),
                             QStringLiteral("Le salon ") + den + QStringLiteral(" a refusé de vous laisser entrer : ")
                                 + forbidden };
        QTest::newRow("refused join without reason")
            << "refused quietly" << QStringList { "Chat room refused", "The chat room " + den + " refused to let you in." }
            << QStringList { QStringLiteral("Salon refusé"),
                             QStringLiteral("Le salon ") + den + QStringLiteral(" a refusé de vous laisser entrer.") };
        QTest::newRow("room closed by cancel")
            << "cancelled" << QStringList { "Chat room closed", "The chat room " + den + " was closed. Reconnecting was cancelled." }
            << QStringList { QStringLiteral("Salon fermé"),
                             QStringLiteral("Le salon ") + den + QStringLiteral(" a été fermé. Reconnexion annulée.") };
        QTest::newRow("rooms closed by a refusal")
            << "refusing server"
            << QStringList { "Chat rooms closed", "The chat rooms " + den + ", " + hall
                                                      + " were closed. Reconnecting stopped: the server refused the "
                                                        "connection (not-authorized)." }
            << QStringList { QStringLiteral("Salons fermés"),
                             QStringLiteral("Les salons ") + den + ", " + hall
                                 + QStringLiteral(" ont été fermés. Reconnexion arrêtée : le serveur a refusé la "
                                                  "connexion (not-authorized).") };
    }

    void ownEventsFollowTheLanguage()
    {
        QFETCH(QString, raise);
        QFETCH(QStringList, english);
        QFETCH(QStringList, french);
        NyGlobalController::instance()->setLanguageIndex(0);
        NyEventManager::instance()->Clear();
        NyGlobalUser profile;
        NyServiceInterpreter* account = profile.mainMasterUser->addAccount(QStringLiteral("Nyvora (XMPP)"));
        QVERIFY(account);
        account->setLogin(QStringLiteral("polyglot@localhost"));
        NyAccountNotices notices(*account);
        const QString den = QStringLiteral("den@conference.localhost");
        if (raise == QLatin1String("refused"))
            notices.roomRefused(den, QStringLiteral("Forbidden"));
        else if (raise == QLatin1String("refused quietly"))
            notices.roomRefused(den, QString());
        else if (raise == QLatin1String("cancelled"))
            notices.roomsClosed({ den }, [] { return translated("NyServiceInterpreter", "Reconnecting was cancelled."); });
        else
            notices.roomsClosed({ den, QStringLiteral("hall@conference.localhost") }, [] {
                return translated("NyServiceInterpreter",
                                  "Reconnecting stopped: the server refused the connection (%1).")
                    .arg(QStringLiteral("not-authorized"));
            });
        QCOMPARE(NyEventManager::instance()->events.size(), 1);
        NyEvent* record = NyEventManager::instance()->events.first();
        const auto words = [record] { return QStringList { record->title, record->description.html() }; };
        QCOMPARE(words(), english);
        QPointer<NyEventWidget> toast = NyEventManager::instance()->FindEvent(english.first());
        QVERIFY(toast);

        NyGlobalController::instance()->setLanguageIndex(1);
        QCOMPARE(words(), french);
        QVERIFY(toast);
        QCOMPARE(toast->getTitle(), french.first());
        NyGlobalController::instance()->setLanguageIndex(0);
        QCOMPARE(words(), english);
        QVERIFY(toast);
        QCOMPARE(toast->getTitle(), english.first());
        NyEventManager::instance()->Clear();
        NyTest::flushDeletes();
    }
};

NY_TEST_MAIN(tst_NyLanguageSwitch)
#include "tst_NyLanguageSwitch.moc"
