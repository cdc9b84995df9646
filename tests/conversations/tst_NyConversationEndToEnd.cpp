// NY_NEEDS_XMPP: the program logs a profile in against the prosody fixture and talks with another XMPP client.
// NY_SCREENSHOTS: messageReadAnsweredAndClosed
#include "NyBridgeTestSupport.h"
#include "NyFixtureUsers.h"
#include "NyProgramPages.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"
#include "NyXmppPeer.h"

#include "conversations/NyConversationController.h"
#include "conversations/NyConversationList.h"
#include "conversations/NyConversationView.h"
#include "conversations/actions/NyConversationItemWidget.h"
#include "conversations/actions/NyConversationUserList.h"
#include "conversations/messages/NyConversationModel.h"
#include "conversations/messages/NyConversationView_widget.h"
#include "conversations/page/NyConversationWidget.h"
#include "app/NyClientController.h"
#include "app/NyGlobalController.h"
#include "model/NyConversation.h"
#include "model/NyGlobalUser.h"
#include "model/NyMasterUser.h"
#include "model/messages/NyMessageItem.h"
#include "services/NyServiceInterpreter.h"
#include "shell/NyClientView.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/input/NyTextEdit.h"
#include "widgets/text/NyBubbleWidget.h"

#include <QDateTime>
#include <QPointer>
#include <QProcess>
#include <QTest>

#include <memory>

namespace {

// Twenty seconds, the limit for every wait that depends on the fixture server, the peer client or
// the program reacting to them.
const int timeout = 20000;

NyClientController* client()
{
    return NyClientController::instance();
}

NyConversationView* window()
{
    return NyConversationController::instance()->window();
}

}

// A person's first conversation, through the whole program: the peer's
// message arrives, is read in the conversation window, answered, and the
// conversation is closed, on the program's side and in the library.
class tst_NyConversationEndToEnd : public QObject
{
    Q_OBJECT

    const QString suffix = QString::number(QDateTime::currentMSecsSinceEpoch() % 100000000);
    // The suffix is milliseconds since the epoch modulo 100000000, so it has at most eight digits,
    // and each run registers and uses user names that earlier runs did not.
    const QString me = QStringLiteral("endme") + suffix;
    const QString meJid = me + QStringLiteral("@localhost");
    const QString peerUser = QStringLiteral("endpeer") + suffix;
    const QString peerJid = peerUser + QStringLiteral("@localhost");
    // Created only once the program's account is connected, and reset first in cleanupTestCase.
    std::unique_ptr<NyXmppPeer> peer;

    // Gives the first account of the current profile's main identity, or null while no profile is
    // current or the identity has no accounts, because value(0) returns null on an empty list.
    NyServiceInterpreter* account() const
    {
        NyGlobalUser* profile = client()->currentGlobalUser;
        return profile ? profile->mainMasterUser->accounts.value(0) : nullptr;
    }

    // Asks the library side, inside NyBridgeTest::inLibrary, whether it has an IM conversation
    // with peerJid on the library account that has this account's id. It answers false when no
    // library account matches. It needs account() to be non-null. The UTF-8 name is kept in a
    // local so that its data stays valid for the whole callback.
    bool libraryHoldsConversation()
    {
        bool held = false;
        const uint id = account()->getAccountId();
        const QByteArray name = peerJid.toUtf8();
        NyBridgeTest::inLibrary([&](NyPurpleApi* api) {
            if (PurpleAccount* library = api->libraryAccountOf(id))
                held = purple_find_conversation_with_account(PURPLE_CONV_TYPE_IM, name.constData(), library);
        });
        return held;
    }

    void screenshot(const QString& name)
    {
        // Saves the conversation window, not the whole screen, under a name that starts with
        // "end_to_end_".
        QVERIFY(NyTest::saveScreenshot(*window(), QStringLiteral("end_to_end_") + name));
    }

private Q_SLOTS:
    void initTestCase()
    {
        NyBridgeTest::registerMetaTypes();
        // The fixture folder must be known before the two users are registered on the server.
        QVERIFY(!NyTest::xmppFixtureDir().isEmpty());
        QVERIFY(NyTest::registerUser(me));
        QVERIFY(NyTest::registerUser(peerUser));
        NyProgramTest::startOnAnEmptyFolder();
        // The server address is preset for meJid before the profile and its account are added, and
        // after the program has started on an empty folder.
        NyBridgeTest::presetFixtureServer(meJid, NyTest::xmppPort());
        NyServiceTest::addProfileWithAccount(QStringLiteral("Ends"), QStringLiteral("Ends"), meJid,
                                             me + QStringLiteral("pw"));
    }

    void cleanupTestCase()
    {
        // The peer goes first. The program's account is then disconnected only if the controller
        // still exists and is connected. Deferred deletions are flushed before the program ends.
        peer.reset();
        if (NyClientController::exists() && client()->isConnected())
            client()->DisconnectAccount();
        NyTest::flushDeletes();
        NyProgramTest::endProgram();
    }

    void messageReadAnsweredAndClosed()
    {
        // Log-in: the conversation window stands beside the main window,
        // at its size, with the "Web" module shown.
        NyGlobalUser* profile = client()->globalUsers.value(0);
        QVERIFY(profile);
        client()->connectGlobalUser(profile);
        QVERIFY(window());
        // Logging in is asynchronous: the account may not exist yet, or may not be connected yet,
        // right after connectGlobalUser.
        QTRY_VERIFY_WITH_TIMEOUT(account() && account()->isConnected(), timeout);
        NyClientView* main = client()->clientView;
        QVERIFY(window()->isVisible());
        QCOMPARE(window()->size(), QSize(600, 400));
        // The window's right edge shares the main window's left column. For example, with the main
        // window at x 700 and the window 600 wide, x is 101 and the right edge is 101 + 599 = 700.
        QCOMPARE(window()->x(), main->x() - (window()->width() - 1));
        QCOMPARE(window()->y(), main->y());
        NyConversationUserList* actions = window()->getUserList();
        QCOMPARE(actions->getCurrentItem(), static_cast<NyItemWidget*>(actions->getAppItems().value(0)));
        QCOMPARE(window()->shownWidget(), profile->webPage);

        peer = std::make_unique<NyXmppPeer>(peerJid, peerUser + QStringLiteral("pw"));
        // The peer prints READY once it is logged in. Commands sent before that could be lost.
        QTRY_VERIFY_WITH_TIMEOUT(peer->has(QStringLiteral("READY")), timeout);
        screenshot(QStringLiteral("1_logged_in"));
        // On a real screen, the two windows side by side.
        if (QGuiApplication::platformName() == QLatin1String("xcb") && QGuiApplication::primaryScreen())
            QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(
                NyTest::outputFolder() + QStringLiteral("/end_to_end_0_screen.png")));

        // The peer's "hello": an entry with the message, not yet selected.
        peer->command({ QStringLiteral("plain"), meJid, QStringLiteral("hello") });
        // The conversation is created by the incoming message, so the test waits for it and then
        // looks it up again to keep the pointer.
        QTRY_VERIFY_WITH_TIMEOUT(NyConversationController::instance()->findConversation(peerJid, account()), timeout);
        NyConversation* conversation = NyConversationController::instance()->findConversation(peerJid, account());
        QTRY_COMPARE_WITH_TIMEOUT(conversation->getHistory().size(), 1, timeout);
        QCOMPARE(actions->getConversationItems().size(), 1);
        NyConversationItemWidget* entry = actions->getConversationItems().first();
        QVERIFY(!entry->isSelected());
        QVERIFY(entry->getBubble()->isVisibleTo(entry));
        // The bubble can show a typing state first. Its text is checked only after that state
        // ends.
        QTRY_VERIFY_WITH_TIMEOUT(!entry->getBubble()->isTyping(), timeout);
        QVERIFY(entry->getBubble()->fullText().html().contains(QLatin1String("hello")));
        screenshot(QStringLiteral("2_message_arrived"));

        // Read: a click on the entry shows the conversation with its bubble.
        QTest::mouseClick(entry, Qt::LeftButton);
        QVERIFY(entry->isSelected());
        QCOMPARE(window()->shownConversation(), conversation);
        NyConversationWidget* page = window()->shownPage();
        // The message view and its last item appear some time after the entry is clicked. The
        // chained check avoids dereferencing a view that does not exist yet.
        QTRY_VERIFY_WITH_TIMEOUT(conversation->getPage()->getMessageView()
                                     && conversation->getPage()->getMessageView()->conversationModel()->lastMessageItem(),
                                 timeout);
        NyMessageItem* bubble = conversation->getPage()->getMessageView()->conversationModel()->lastMessageItem();
        QTRY_VERIFY_WITH_TIMEOUT(bubble->text().text().contains(QLatin1String("hello")), timeout);
        screenshot(QStringLiteral("3_message_read"));

        // Answered with real keys; the peer receives exactly that text.
        const QString answer = QStringLiteral("fine & <you>?");
        page->inputEdit()->setFocus();
        QTest::keyClicks(page->inputEdit(), answer);
        QCOMPARE(page->inputEdit()->toPlainText(), answer);
        screenshot(QStringLiteral("4_answer_typed"));
        QTest::keyClick(page->inputEdit(), Qt::Key_Return);
        // The peer reports each message it receives as GOT, tab, sender, tab, text. A count of one
        // shows that Return sent the message once.
        QTRY_VERIFY_WITH_TIMEOUT(peer->has(QStringLiteral("GOT\t%1\t%2").arg(meJid, answer)), timeout);
        QCOMPARE(peer->countOf(QStringLiteral("GOT\t")), 1);
        // Two history entries: the peer's hello and the answer.
        QTRY_COMPARE_WITH_TIMEOUT(conversation->getHistory().size(), 2, timeout);
        // Gives the view half a second before the screenshot.
        QTest::qWait(500);
        screenshot(QStringLiteral("5_answer_sent"));

        // Closed from its entry: gone here and in the library; the "Web"
        // module comes back.
        QVERIFY(libraryHoldsConversation());
        // Tracks whether the entry widget is really deleted once deferred deletions have run.
        QPointer<NyConversationItemWidget> closing(entry);
        // The mouse enters the entry first, and only then is its close button checked and clicked.
        NyTest::enter(*entry);
        QVERIFY(entry->getCloseButton());
        QTest::mouseClick(entry->getCloseButton(), Qt::LeftButton);
        QVERIFY(!NyConversationController::instance()->findConversation(peerJid, account()));
        QVERIFY(actions->getConversationItems().isEmpty());
        // With no conversation left, the first module entry becomes current again.
        QCOMPARE(actions->getCurrentItem(), static_cast<NyItemWidget*>(actions->getAppItems().value(0)));
        // Removal on the library side is not immediate, so it is waited for.
        QTRY_VERIFY_WITH_TIMEOUT(!libraryHoldsConversation(), timeout);
        NyTest::flushDeletes();
        QVERIFY(!closing);
        screenshot(QStringLiteral("6_closed"));
    }
};

NY_TEST_MAIN(tst_NyConversationEndToEnd)
#include "tst_NyConversationEndToEnd.moc"
