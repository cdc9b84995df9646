/*
 * Drives the running program through language switches and checks that every visible text follows:
 * the tray actions, the header card's placeholder identity, page titles and back buttons, and
 * toasts with their event records and Home rows. The first three tests share one program started
 * on an empty folder and run in declaration order, and each one leaves the start page current for
 * the next. The last test is data-driven: for each kind of event it raises the event on its own
 * profile and account, then sets the language index to 0, to 1 and back to 0. At index 0 it
 * compares against English literals, and at index 1 against the running translations.
 */
#include "NyChatTestSupport.h"
#include "NyProgramPages.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"
#include "NyToastRecorder.h"

#include "app/NyClientController.h"
#include "app/NyExternalController.h"
#include "app/NyGlobalController.h"
#include "conversations/NyStrangerQueue.h"
#include "core/NyRemoteText.h"
#include "core/NySecretBox.h"
#include "look/NyMessageDocument.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "services/NyAccountNotices.h"
#include "services/NyServiceInterpreter.h"
#include "services/OrvaneInterpreter.h"
#include "settings/NyAccountList.h"
#include "settings/NyAdvancedList.h"
#include "settings/NyEditUserList.h"
#include "settings/NyLanguageList.h"
#include "settings/NyLanguageWidget.h"
#include "shell/NyClientView.h"
#include "shell/NyConfirmWidget.h"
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
#include <QTextDocumentFragment>
#include <QTest>

// A language switch leaves nothing of the other language on screen: the
// tray menu, the placeholder identity in the header card, the back buttons
// of the pages and the toasts still shown follow it.
namespace {

// Shortcut to the controller singleton, which every helper and test goes through to reach the
// program.
NyClientController* controller()
{
    return NyClientController::instance();
}

NyClientView* view()
{
    return controller()->getClientView();
}

// Unwraps the Home list's current page with data() so tests can compare it directly with raw page
// pointers.
NyPageList* currentPage()
{
    return view()->homeListWidget->currentPage.data();
}

// Looks the source text up in the translator of the running language, so a test can expect the
// right words without writing them out; with no translation Qt returns the source text itself.
QString translated(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text);
}

// The order matters: the list is compared element by element with trayInCurrentLanguage and with
// plain English lists.
QStringList trayTexts()
{
    return { view()->showAction->text(), view()->disconnectAction->text(), view()->quitAction->text() };
}

QStringList trayInCurrentLanguage()
{
    return { translated("NyClientView", "Show"), translated("NyClientView", "Disconnect"), translated("NyClientView", "Quit") };
}

// Matches a footer button by its shown text, so the text passed in must be in the running
// language; returns null when the page has no footer or no button matches.
NyButtonWidget* footerButton(NyTitleFooter_pageList& page, const QString& text)
{
    if (!page.footer)
        return nullptr;
    for (NyButtonWidget* button : page.footer->findChildren<NyButtonWidget*>())
        if (button->textWidget && button->textWidget->getText() == text)
            return button;
    return nullptr;
}

// With no profile connected, the tests expect this to be the placeholder identity whose nick reads
// "Who ?".
NyMasterUser* shownIdentity()
{
    return view()->headerCard->getMasterUser();
}

// An XMPP account whose requests reach a manager that only records them:
// nothing goes to the library.
class XmppAccount : public NyChatTest::RoomAccount
{
public:
    // The login is set here because several expected texts name it, such as "The account
    // polyglot@localhost could not connect".
    XmppAccount(NyServiceManager* manager, NyMasterUser* identity)
        : RoomAccount(manager, identity, 1)
    {
        setLogin(QStringLiteral("polyglot@localhost"));
    }
    // Reports the XMPP interpreter's type, so code that checks the service type treats this
    // account as an XMPP account.
    QString ServiceType() override { return OrvaneInterpreter::typeName(); }
};

// Raises one event of that kind, as the program does.
void raise(const QString& kind, NyGlobalUser& profile, XmppAccount& account)
{
    // Notices bound to the account; only some kinds use them, and they go out of scope when the
    // call returns.
    NyAccountNotices notices(account);
    // Room address shared by the refused-join and room-closed kinds.
    const QString den = QStringLiteral("den@conference.localhost");
    if (kind == QLatin1String("password")) {
        // A damaged value gives the box its reason.
        NySecretBox::instance()->reveal(QStringLiteral("nysb1:"));
        controller()->onPasswordNotStored();
    } else if (kind == QLatin1String("refused connection")) {
        // Adds an account of a service that the expected text says this system cannot support, so
        // Connect raises the connection-refused event instead of connecting.
        NyServiceInterpreter* msn = profile.mainMasterUser->addAccount(QStringLiteral("Windows Live Messenger"));
        msn->setLogin(QStringLiteral("polyglot@hotmail.com"));
        msn->Connect();
    } else if (kind == QLatin1String("failed connection")) {
        // The reason is passed through untranslated and appears as-is at the end of both the
        // English and the French expected texts.
        notices.connectionFailed(false, QStringLiteral("host unreachable"));
    } else if (kind == QLatin1String("trust")) {
        // The fingerprint and the two UTC times come back in the expected text as "AB CD" and as
        // plain dates, so only the wording around them changes with the language.
        account.OnAccountCertificateUntrusted(QStringLiteral("localhost"), QStringLiteral("AB:CD"),
                                              QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC),
                                              QDateTime(QDate(2027, 1, 1), QTime(12, 0), Qt::UTC));
    } else if (kind == QLatin1String("certificate refused")) {
        account.OnAccountCertificateRefused(QStringLiteral("localhost"));
    } else if (kind == QLatin1String("deleted")) {
        // The contact is added first so that findContact finds it for the unregister call that
        // raises the deleted event.
        account.OnContactAdd(CONTACT_ACCOUNT, QStringLiteral("dave@localhost"), QStringLiteral("dave"), Online,
                             QString(), QString(), false);
        account.UnregisterContact(*account.findContact(QStringLiteral("dave@localhost")));
    } else if (kind == QLatin1String("friend")) {
        account.OnAccountAdd(QStringLiteral("eve@localhost"), QString());
    } else if (kind == QLatin1String("invitation")) {
        account.OnChatInvite(QStringLiteral("lobby@conference.localhost"), QStringLiteral("frank"));
    } else if (kind == QLatin1String("refused")) {
        // With a reason, the expected text ends with it after a colon; the quiet kind below passes
        // an empty reason, and the sentence then ends with a full stop.
        account.OnChatJoinFailed(den, QStringLiteral("Forbidden"));
    } else if (kind == QLatin1String("refused quietly")) {
        account.OnChatJoinFailed(den, QString());
    } else if (kind == QLatin1String("cancelled")) {
        // The reason is passed as a function that calls translate, so each call yields the running
        // language's words; the French expectation for this row relies on it being called again
        // after the switch.
        notices.roomsClosed({ den }, [] { return translated("NyServiceInterpreter", "Reconnecting was cancelled."); });
    } else if (kind == QLatin1String("refusing server")) {
        // Two rooms give the plural title and a comma-separated list of rooms in the text.
        notices.roomsClosed({ den, QStringLiteral("hall@conference.localhost") }, [] {
            return translated("NyServiceInterpreter", "Reconnecting stopped: the server refused the connection (%1).")
                .arg(QStringLiteral("not-authorized"));
        });
    } else if (kind == QLatin1String("added")) {
        // A roster link for a new address, handled as if it came with this account; it raises the
        // "Contact added" event.
        NyExternalController::instance()->processXmpp_command(QStringLiteral("zoe@localhost?roster"), &account);
    } else if (kind == QLatin1String("link")) {
        // A link waits for the current profile's connected XMPP account.
        NyGlobalUser* current = controller()->currentGlobalUser;
        // Makes this profile current and its account connected only for as long as the link is
        // handled, then undoes each change in reverse order, so the account, which lives on the
        // caller's stack, is out of the list before it is destroyed.
        controller()->currentGlobalUser = &profile;
        profile.mainMasterUser->accounts.append(&account);
        account.setStatus(SERVICE_CONNECTED);
        NyExternalController::instance()->AddExternalMessage(QStringLiteral("xmpp:lobby@conference.localhost?join"));
        account.setStatus(SERVICE_DISCONNECTED);
        profile.mainMasterUser->accounts.removeOne(&account);
        controller()->currentGlobalUser = current;
    } else if (kind == QLatin1String("strangers")) {
        // The record outlives the queue that counted.
        NyStrangerQueue strangers;
        // Holding the sender first makes its messages count as coming from a stranger; the two
        // messages give the plural "2 messages from people not in your list".
        strangers.hold(&account, QStringLiteral("gina@localhost"));
        for (int i = 0; i < 2; ++i)
            strangers.addMessage(&account, QStringLiteral("gina@localhost"), QStringLiteral("gina@localhost"),
                                 QStringLiteral("hi"), CONV_MESSAGE_RECEIVED);
        // Waits, spinning the event loop, until the queue has produced its record; the queue is
        // destroyed on return but the event stays with the manager.
        QTRY_VERIFY(strangers.record());
    } else {
        // An unknown kind fails the row; QFAIL only returns from this helper, so the caller has to
        // check currentTestFailed itself.
        QFAIL("no such kind");
    }
}

}

// The test cases share one program instance, so each one leaves the language, the profiles and the
// current page as the next one expects.
class tst_NyLanguageSwitch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Starts the whole program on an empty data folder, so no profile exists; the first test
        // expects the start page and language index 1.
        NyProgramTest::startOnAnEmptyFolder();
    }

    void cleanupTestCase()
    {
        NyProgramTest::endProgram();
    }

    // French at start; the language page switches to English, and the
    // tray menu and the placeholder "Who ?" follow at once.
    void trayAndPlaceholderFollowTheLanguagePage()
    {
        NyAccountList* start = view()->homeList->accountList;
        // The start page must be current and the index must be 1, otherwise the later English
        // checks would pass without any switch having happened.
        QCOMPARE(currentPage(), static_cast<NyPageList*>(start));
        QCOMPARE(NyGlobalController::instance()->getLanguageIndex(), 1);
        QCOMPARE(trayTexts(), trayInCurrentLanguage());
        // Guards against a missing translation: translated() would then return the English source,
        // and the comparison just above would prove nothing.
        QVERIFY(view()->quitAction->text() != QStringLiteral("Quit"));
        QCOMPARE(shownIdentity()->getNick(), translated("NyHomeList", "Who ?"));
        QVERIFY(shownIdentity()->getNick() != QStringLiteral("Who ?"));

        NyButtonWidget* language = footerButton(*start, translated("NyAccountList", "Language"));
        QVERIFY(language);
        // The Language button opens the language page; clicking its first item picks index 0 and
        // goes straight back to the start page.
        QTest::mouseClick(language, Qt::LeftButton);
        QCOMPARE(currentPage(), static_cast<NyPageList*>(start->languagePage));
        QTest::mouseClick(start->languagePage->items.at(0), Qt::LeftButton);
        QCOMPARE(currentPage(), static_cast<NyPageList*>(start));
        QCOMPARE(NyGlobalController::instance()->getLanguageIndex(), 0);

        // English literals rather than translated(), to show that the tray changed at once, with
        // no further event needed.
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
        // The click appends a new profile whose creation page becomes current; that page's back
        // button names the start page, "New".
        QTest::mouseClick(start->existingButton, Qt::LeftButton);
        NyGlobalUser* profile = controller()->globalUsers.last();
        NyEditUserList* creation = profile->editUserList;
        QCOMPARE(currentPage(), static_cast<NyPageList*>(creation));
        QVERIFY(creation->header);
        QCOMPARE(creation->header->previousButton->textWidget->getText(), QStringLiteral("< New"));

        // Expanding the advanced section may build its combo only once the event loop runs, so
        // QTRY_VERIFY waits for it.
        QTest::mouseClick(creation->advancedSection->header, Qt::LeftButton);
        QTRY_VERIFY(creation->advancedPage->languageCombo);
        // Picking index 1 switches the language at once; the creation page's header is rebuilt, so
        // it is waited for again rather than kept.
        creation->advancedPage->languageCombo->setCurrentIndex(1);
        QCOMPARE(NyGlobalController::instance()->getLanguageIndex(), 1);
        QTRY_VERIFY(creation->header);
        // The expected label is the translated prefix joined to the translated start-page title,
        // built in the same two parts as the page builds it.
        const QString french = translated("NyListTitle", "< ") + translated("NyAccountList", "New");
        QVERIFY(french != QStringLiteral("< New"));
        QCOMPARE(creation->header->previousButton->textWidget->getText(), french);
        QCOMPARE(trayTexts(), trayInCurrentLanguage());

        // The combo is read again after the rebuild rather than through a pointer kept from before
        // the switch.
        QTRY_VERIFY(creation->advancedPage->languageCombo);
        creation->advancedPage->languageCombo->setCurrentIndex(0);
        QTRY_VERIFY(creation->header);
        QCOMPARE(creation->header->previousButton->textWidget->getText(), QStringLiteral("< New"));

        // Going back from the creation page drops the unsaved profile; flushDeletes runs the
        // deferred deletions so that globalUsers is empty when checked.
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
        // The running language is French while the profile asks for index 0; connecting must
        // switch to the profile's language before the welcome toast is created.
        NyGlobalController::instance()->setLanguageIndex(1);
        NyGlobalUser* profile = controller()->addGlobalUser();
        // Marks the profile as loaded and saved, with a login and a nick, so that
        // connectGlobalUser can connect it.
        profile->loaded = true;
        profile->login = QStringLiteral("polyglot");
        profile->mainMasterUser->saved = true;
        profile->mainMasterUser->setNick(QStringLiteral("Polyglot"));
        profile->languageIndex = 0;

        // Records the text of every toast shown from this point on.
        NyToastRecorder toasts;
        controller()->connectGlobalUser(profile);
        QCOMPARE(NyGlobalController::instance()->getLanguageIndex(), 0);
        QCOMPARE(toasts.texts, QStringList { QStringLiteral("Welcome to Nyvora") });
        QCOMPARE(NyEventManager::instance()->events.size(), 1);
        QCOMPARE(NyEventManager::instance()->events.first()->title, QStringLiteral("Welcome"));
        QCOMPARE(NyEventManager::instance()->events.first()->description.html(), QStringLiteral("Welcome to Nyvora"));

        // Found by its English title, before the switch to French.
        NyEventWidget* welcome = NyEventManager::instance()->FindEvent(QStringLiteral("Welcome"));
        QVERIFY(welcome);
        NyGlobalController::instance()->setLanguageIndex(1);
        const QString french = translated("NyClientController", "Welcome to Nyvora");
        QVERIFY(french != QStringLiteral("Welcome to Nyvora"));
        QCOMPARE(welcome->getTitle(), translated("NyClientController", "Welcome"));
        // The shown text may change only once the event loop runs, hence QTRY_COMPARE.
        QTRY_COMPARE(welcome->shownText(), french);
        // The record follows too, and so does its row on the Home page.
        NyEvent* record = NyEventManager::instance()->events.first();
        QCOMPARE(record->title, translated("NyClientController", "Welcome"));
        QCOMPARE(record->description.html(), french);
        // The profile's Home rows can appear after the switch, so the test waits for the first
        // one.
        QTRY_VERIFY(!profile->eventList->items.isEmpty());
        NyEventItemWidget* row = profile->eventList->items.first();
        QVERIFY(row->titleText->getText().contains(translated("NyClientController", "Welcome")));
        QCOMPARE(row->description->paragraph->document()->toPlainText(), french);

        // Disconnecting brings the header card back to its placeholder, so the final switch to
        // English restores the state that the first tests checked.
        profile->masterUserList->disconnectUser();
        QVERIFY(!controller()->isConnected());
        NyGlobalController::instance()->setLanguageIndex(0);
        QCOMPARE(shownIdentity()->getNick(), QStringLiteral("Who ?"));
        QCOMPARE(trayTexts(), QStringList({ QStringLiteral("Show"), QStringLiteral("Disconnect"), QStringLiteral("Quit") }));
    }

    // Every kind of the program's own events on the Home page, raised in
    // one language, is worded again in the other, toast and record (and the
    // record's row, its first answer too), and back. Each list holds the
    // toast's title, the record's (empty where the toast's is cleared from
    // it), the record's text as read, and its first answer ("" for none).
    void ownEventsFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("english");
        QTest::addColumn<QStringList>("french");
        // Names and room addresses that come from the remote side are expected wrapped by isolate,
        // as the program wraps them; the friend, added and link rows expect their addresses as
        // plain text.
        const QString den = NyRemoteText::isolate(QStringLiteral("den@conference.localhost"));
        const QString hall = NyRemoteText::isolate(QStringLiteral("hall@conference.localhost"));
        const QString forbidden = NyRemoteText::isolate(QStringLiteral("Forbidden"));
        const QString dave = NyRemoteText::isolate(QStringLiteral("dave"));
        const QString frank = NyRemoteText::isolate(QStringLiteral("frank"));
        const QString lobby = NyRemoteText::isolate(QStringLiteral("lobby@conference.localhost"));
        // The fingerprint comes back with its colon replaced by a space and the times as dates
        // only, in both languages.
        const QString certificate = QStringLiteral("The certificate of the server localhost is not trusted. SHA-256 "
                                                   "fingerprint: AB CD. Valid from 2026-01-01 to 2027-01-01. Trust "
                                                   "this certificate for localhost?");
        const QString certificat = QStringLiteral("Le certificat du serveur localhost n'est pas reconnu comme fiable. "
                                                  "Empreinte SHA-256 : AB CD. Valide du 2026-01-01 au 2027-01-01. "
                                                  "Faire confiance à ce certificat pour localhost ?");
        QTest::newRow("password not stored")
            << "password" << QStringList { "Password not stored", "Password not stored",
                                           "A password could not be stored: the stored value is damaged. It is "
                                           "kept only until the program ends.", "" }
            << QStringList { QStringLiteral("Mot de passe non enregistré"),
                             QStringLiteral("Mot de passe non enregistré"),
                             QStringLiteral("Un mot de passe n'a pas pu être enregistré : la valeur enregistrée est "
                                            "abîmée. Il n'est gardé que jusqu'à la fermeture du programme."), "" };
        QTest::newRow("connection refused")
            << "refused connection"
            << QStringList { "Connection refused", "Connection refused",
                             "This system has no MSN support: the account polyglot@hotmail.com cannot connect.", "" }
            << QStringList { QStringLiteral("Connexion refusée"), QStringLiteral("Connexion refusée"),
                             QStringLiteral("Ce système ne prend pas en charge MSN : le compte polyglot@hotmail.com "
                                            "ne peut pas se connecter."), "" };
        QTest::newRow("connection failed")
            << "failed connection"
            << QStringList { "Connection failed", "Connection failed",
                             "The account polyglot@localhost could not connect: host unreachable", "" }
            << QStringList { QStringLiteral("Échec de la connexion"), QStringLiteral("Échec de la connexion"),
                             QStringLiteral("Le compte polyglot@localhost n'a pas pu se connecter : host unreachable"),
                             "" };
        QTest::newRow("server not trusted yet")
            << "trust" << QStringList { "Untrusted server", "Untrusted server", certificate, "Trust" }
            << QStringList { QStringLiteral("Serveur non fiable"), QStringLiteral("Serveur non fiable"), certificat,
                             QStringLiteral("Faire confiance") };
        QTest::newRow("server refused")
            << "certificate refused"
            << QStringList { "Untrusted server", "Untrusted server",
                             "The certificate of the server localhost is not trusted: the account polyglot@localhost "
                             "was not connected.", "" }
            << QStringList { QStringLiteral("Serveur non fiable"), QStringLiteral("Serveur non fiable"),
                             QStringLiteral("Le certificat du serveur localhost n'est pas reconnu comme fiable : le "
                                            "compte polyglot@localhost n'a pas été connecté."), "" };
        // The record's title is empty here: this kind clears the toast's title from the record,
        // while the toast keeps it.
        QTest::newRow("contact deleted")
            << "deleted" << QStringList { "User deleted", "", dave + " deleted.", "" }
            << QStringList { QStringLiteral("Contact supprimé"), "", dave + QStringLiteral(" supprimé."), "" };
        QTest::newRow("friend request")
            << "friend" << QStringList { "New contact", "New contact", "eve@localhost wants to be your friend", "Yes" }
            << QStringList { QStringLiteral("Nouveau contact"), QStringLiteral("Nouveau contact"),
                             QStringLiteral("eve@localhost veut être votre ami"), QStringLiteral("Oui") };
        QTest::newRow("room invitation")
            << "invitation"
            << QStringList { "Chat room invitation", "Chat room invitation",
                             frank + " invites you to the chat room " + lobby, "Yes" }
            << QStringList { QStringLiteral("Invitation dans un salon"), QStringLiteral("Invitation dans un salon"),
                             frank + QStringLiteral(" vous invite dans le salon ") + lobby, QStringLiteral("Oui") };
        QTest::newRow("refused join")
            << "refused" << QStringList { "Chat room refused", "Chat room refused",
                                          "The chat room " + den + " refused to let you in: " + forbidden, "" }
            << QStringList { QStringLiteral("Salon refusé"), QStringLiteral("Salon refusé"),
                             QStringLiteral("Le salon ") + den + QStringLiteral(" a refusé de vous laisser entrer : ")
                                 + forbidden, "" };
        QTest::newRow("refused join without reason")
            << "refused quietly" << QStringList { "Chat room refused", "Chat room refused",
                                                  "The chat room " + den + " refused to let you in.", "" }
            << QStringList { QStringLiteral("Salon refusé"), QStringLiteral("Salon refusé"),
                             QStringLiteral("Le salon ") + den + QStringLiteral(" a refusé de vous laisser entrer."),
                             "" };
        QTest::newRow("room closed by cancel")
            << "cancelled" << QStringList { "Chat room closed", "Chat room closed",
                                            "The chat room " + den + " was closed. Reconnecting was cancelled.", "" }
            << QStringList { QStringLiteral("Salon fermé"), QStringLiteral("Salon fermé"),
                             QStringLiteral("Le salon ") + den + QStringLiteral(" a été fermé. Reconnexion annulée."),
                             "" };
        QTest::newRow("rooms closed by a refusal")
            << "refusing server"
            << QStringList { "Chat rooms closed", "Chat rooms closed",
                             "The chat rooms " + den + ", " + hall
                                 + " were closed. Reconnecting stopped: the server refused the connection "
                                   "(not-authorized).", "" }
            << QStringList { QStringLiteral("Salons fermés"), QStringLiteral("Salons fermés"),
                             QStringLiteral("Les salons ") + den + ", " + hall
                                 + QStringLiteral(" ont été fermés. Reconnexion arrêtée : le serveur a refusé la "
                                                  "connexion (not-authorized)."), "" };
        // As with the deleted contact, the record carries no title while the toast does.
        QTest::newRow("contact added by a link")
            << "added" << QStringList { "Contact added", "", "zoe@localhost added.", "" }
            << QStringList { QStringLiteral("Contact ajouté"), "", QStringLiteral("zoe@localhost a été ajouté."), "" };
        QTest::newRow("link from outside")
            << "link" << QStringList { "Link from outside", "Link from outside",
                                       "Join the chat room lobby@conference.localhost with the account "
                                       "polyglot@localhost?", "Yes" }
            << QStringList { QStringLiteral("Lien venu de l'extérieur"), QStringLiteral("Lien venu de l'extérieur"),
                             QStringLiteral("Rejoindre le salon lobby@conference.localhost avec le compte "
                                            "polyglot@localhost ?"), QStringLiteral("Oui") };
        // Neither toast nor record has a title, so the toast is looked up by an empty title.
        QTest::newRow("messages from strangers")
            << "strangers" << QStringList { "", "", "2 messages from people not in your list", "" }
            << QStringList { "", "", QStringLiteral("2 messages de personnes hors de votre liste"), "" };
    }

    void ownEventsFollowTheLanguage()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, english);
        QFETCH(QStringList, french);
        // Each row starts in English with no events, on a profile, manager and account that live
        // only in this stack frame.
        NyGlobalController::instance()->setLanguageIndex(0);
        NyEventManager::instance()->Clear();
        NyGlobalUser profile;
        NyChatTest::RecordingManager manager;
        XmppAccount account(&manager, profile.mainMasterUser);
        raise(kind, profile, account);
        // A failure inside raise only leaves that helper, so the row stops here instead of
        // checking events that were never raised.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(NyEventManager::instance()->events.size(), 1);
        NyEvent* record = NyEventManager::instance()->events.first();
        // Builds the Home row for the record with no parent; unique_ptr owns it, and it is reset
        // before Clear so it never outlives its record.
        std::unique_ptr<NyEventItemWidget> row(record->createItemWidget(nullptr));
        // Kept in a QPointer so that a toast closed during the switches reads as null, and words()
        // then reports "(closed)" instead of touching a deleted widget.
        QPointer<NyEventWidget> toast = NyEventManager::instance()->FindEvent(english.first());
        QVERIFY(toast);
        // Reads the four compared values again on every call; the first answer is read only when
        // the row is a confirm widget and is empty otherwise, which matches the "" entries.
        const auto words = [&] {
            auto* question = qobject_cast<NyConfirmWidget*>(row.get());
            return QStringList { toast ? toast->getTitle() : QStringLiteral("(closed)"), record->title,
                                 QTextDocumentFragment::fromHtml(record->description.html()).toPlainText(),
                                 question ? question->yesButton->textWidget->getText() : QString() };
        };
        QCOMPARE(words(), english);

        NyGlobalController::instance()->setLanguageIndex(1);
        QCOMPARE(words(), french);
        // The row's own paragraph must follow too, not only the record it was built from.
        QCOMPARE(row->description->paragraph->document()->toPlainText(), french.at(2));
        NyGlobalController::instance()->setLanguageIndex(0);
        QCOMPARE(words(), english);
        QCOMPARE(row->description->paragraph->document()->toPlainText(), english.at(2));
        // Order of teardown: the row first, then the records, then the deferred deletions, before
        // the stack profile and account are destroyed.
        row.reset();
        NyEventManager::instance()->Clear();
        NyTest::flushDeletes();
    }
};

NY_TEST_MAIN(tst_NyLanguageSwitch)
#include "tst_NyLanguageSwitch.moc"
