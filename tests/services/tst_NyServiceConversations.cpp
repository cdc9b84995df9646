// NY_NEEDS_XMPP: two accounts and another XMPP client talk through the prosody fixture.
#include "NyBridgeTestSupport.h"
#include "NyConversationTestSupport.h"
#include "NyFixtureUsers.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"
#include "NyToastRecorder.h"
#include "NyXmppPeer.h"

#include "bridge/NyApiController.h"
#include "bridge/NyPurpleApi.h"
#include "conversations/NyConversationController.h"
#include "look/NyMessageDocument.h"
#include "look/NyStyle.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyConversation.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceController.h"
#include "services/NyServiceManager.h"
#include "shell/NyEventManager.h"
#include "shell/NyvoraWindow.h"
#include "widgets/text/NyAlignParagraphWidget.h"
#include "widgets/text/NyBubbleWidget.h"
#include "widgets/text/NyParagraphWidget.h"

#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTest>

#include <memory>

using NyConversationTest::Shown;

namespace {

const int timeout = 20000;

}

// The test slots run in declaration order and share the two accounts connected in initTestCase, so
// helloAndAnswer must run first: it leaves alice's conversation with scbob@localhost open, and
// openingAnOpenConversationAsksNothing and closeAllConversation both start by checking that it
// still exists.
class tst_NyServiceConversations : public QObject
{
    Q_OBJECT
    NyToastRecorder shownToasts;

private:
    // The test owns both identities; connectAccount appends each account's raw pointer to the
    // identity's accounts, so identities are reset only after the service controller has been
    // killed in cleanupTestCase.
    std::unique_ptr<NyMasterUser> identityA;
    std::unique_ptr<NyMasterUser> identityB;
    // Raw pointers to accounts created through NyServiceController; the test never deletes them
    // itself.
    NyServiceInterpreter* alice = nullptr;
    NyServiceInterpreter* bob = nullptr;
    // The window is given to the conversation controller so conversations have somewhere to open,
    // and is taken back before anything is torn down.
    std::unique_ptr<NyvoraWindow> window;

    // The fixture server is set on the account id before Connect, so the first attempt already
    // goes to the local server; the call returns at once and the caller waits on isConnected.
    NyServiceInterpreter* connectAccount(NyMasterUser* identity, const QString& login, const QString& password)
    {
        NyServiceInterpreter* account =
            NyServiceController::instance()->CreateService(QStringLiteral("Nyvora (XMPP)"), identity);
        account->setLogin(login);
        account->setPassword(password);
        identity->accounts.append(account);
        account->SyncPrivacy();
        NyBridgeTest::useFixtureServer(account->getAccountId(), NyTest::xmppPort());
        account->Connect();
        return account;
    }

    // What the conversation page does on Return: the identity's markup to the manager.
    static void write(NyServiceInterpreter* account, const QString& name, const QString& text)
    {
        // The account's own login is the sender, and the text goes through the identity's
        // formatMessage, so A's colour, text colour and font travel with each message.
        account->getManager()->ConversationWrite(account->getAccountId(), name, account->getLogin(),
                                                 account->getIdentity()->formatMessage(text));
    }

    static NyConversation* conversation(NyServiceInterpreter* account, const QString& login)
    {
        // Yields null while no conversation exists, which is what the QTRY loops poll on and what
        // the close checks expect afterwards.
        return NyConversationController::instance()->findConversation(login, account);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A failed registration aborts initTestCase at once; "sczoë" is the non-ASCII user the
        // external client logs in as.
        for (const char* user : { "scalice", "scbob", "sccarol", "sczoë" })
            QVERIFY(NyTest::registerUser(QString::fromUtf8(user)));
        // The meta types are registered before any QSignalSpy reads custom argument types such as
        // convType or serviceStatus.
        NyBridgeTest::registerMetaTypes();
        // An empty fixture directory means there is no XMPP fixture to run against.
        QVERIFY(!NyTest::xmppFixtureDir().isEmpty());
        NyStyle::instance()->init();
        NyServiceTest::startAccountsAndViews();
        window = std::make_unique<NyvoraWindow>(QStringLiteral("Nyvora"), QStringLiteral("nyData/nyIcon/iconNyvora.png"));
        NyConversationController::instance()->setConversationWindow(window.get());

        identityA = std::make_unique<NyMasterUser>();
        identityA->setNick(QStringLiteral("Alice"));
        // helloAndAnswer compares these exact colour and font values against what B sees; identity
        // B sets only a colour.
        identityA->setColor(QColor(0x3a, 0xb1, 0xde));
        identityA->setTextColor(QColor(0x20, 0x10, 0x05));
        identityA->setFontFamily(QStringLiteral("Liberation Serif"));
        identityB = std::make_unique<NyMasterUser>();
        identityB->setNick(QStringLiteral("Bob"));
        identityB->setColor(QColor(0xa6, 0xa6, 0xa6));
        alice = connectAccount(identityA.get(), QStringLiteral("scalice@localhost"), QStringLiteral("scalicepw"));
        bob = connectAccount(identityB.get(), QStringLiteral("scbob@localhost"), QStringLiteral("scbobpw"));
        // Every test starts with both accounts online.
        QTRY_VERIFY_WITH_TIMEOUT(alice->isConnected() && bob->isConnected(), timeout);
    }

    // Teardown order: window first, then api and services, then deferred deletes, then
    // conversations, and only then the identities that list the dead accounts, with contacts last.
    void cleanupTestCase()
    {
        NyConversationController::instance()->setConversationWindow(nullptr);
        NyApiController::kill();
        NyServiceController::kill();
        NyTest::flushDeletes();
        NyConversationController::kill();
        identityA.reset();
        identityB.reset();
        NyContactController::kill();
    }

    // A writes "hello": its own conversation adds it as sent, B's opens
    // and adds it as received with A's look and one toast; B answers.
    void helloAndAnswer()
    {
        // A baseline keeps the toast checks independent of toasts recorded earlier.
        const int toasts = int(shownToasts.texts.size());
        alice->OpenConversation(QStringLiteral("scbob@localhost"), false);
        QTRY_VERIFY_WITH_TIMEOUT(conversation(alice, QStringLiteral("scbob@localhost")), timeout);
        NyConversation* atAlice = conversation(alice, QStringLiteral("scbob@localhost"));
        // Records the type of each message shown in alice's conversation from here on.
        Shown aliceShown(atAlice);

        write(alice, QStringLiteral("scbob@localhost"), QStringLiteral("hello"));
        QTRY_COMPARE_WITH_TIMEOUT(atAlice->getHistory().size(), 1, timeout);
        QCOMPARE(aliceShown.types, QVector<convMessageType>({ CONV_MESSAGE_SENT }));
        QVERIFY(atAlice->getHistory().first().contains(QLatin1String("hello")));

        QTRY_VERIFY_WITH_TIMEOUT(conversation(bob, QStringLiteral("scalice@localhost")), timeout);
        NyConversation* atBob = conversation(bob, QStringLiteral("scalice@localhost"));
        QTRY_COMPARE_WITH_TIMEOUT(atBob->getHistory().size(), 1, timeout);
        QVERIFY(atBob->getHistory().first().contains(QLatin1String("hello")));
        // B's side raised exactly one toast for the first received message.
        QCOMPARE(shownToasts.texts.size(), toasts + 1);
        // A's look travelled with the message.
        NyContactUser* aliceAtBob = atBob->getContact();
        QCOMPARE(aliceAtBob->getColor(), identityA->getColor());
        // The identity's text colour is read from its field, the contact's through its getter.
        QCOMPARE(aliceAtBob->getTextColor(), identityA->textColor);
        QCOMPARE(aliceAtBob->getFont().family(), QStringLiteral("Liberation Serif"));

        write(bob, QStringLiteral("scalice@localhost"), QStringLiteral("hello back"));
        QTRY_COMPARE_WITH_TIMEOUT(atAlice->getHistory().size(), 2, timeout);
        QCOMPARE(aliceShown.types, QVector<convMessageType>({ CONV_MESSAGE_SENT, CONV_MESSAGE_RECEIVED }));
        QVERIFY(atAlice->getHistory().last().contains(QLatin1String("hello back")));
        // Bob's history holds his own answer as well as the received hello.
        QCOMPARE(atBob->getHistory().size(), 2);
        // Only the first received message of a conversation raises a toast.
        QCOMPARE(shownToasts.texts.size(), toasts + 1);

        // Web addresses come back as links, not linkified on the way out.
        write(alice, QStringLiteral("scbob@localhost"), QStringLiteral("see http://example.org/x"));
        // This is the third message of B's history: hello, his answer, and the link.
        QTRY_COMPARE_WITH_TIMEOUT(atBob->getHistory().size(), 3, timeout);
        const QLatin1String link("href=\"http://example.org/x\"");
        // The link attribute is searched case-insensitively.
        QVERIFY2(atBob->getHistory().last().contains(link, Qt::CaseInsensitive), qPrintable(atBob->getHistory().last()));
        // The sender's own history also shows the link.
        QVERIFY(atAlice->getHistory().last().contains(link, Qt::CaseInsensitive));

        // The library kept no log of it.
        QVERIFY(NyBridgeTest::filesContaining(QStringLiteral("nyData/nyPurple"), "hello back").isEmpty());
    }

    // Opening twice before the library answers asks twice; once the
    // conversation exists nothing more is asked.
    void openingAnOpenConversationAsksNothing()
    {
        // Depends on the conversation left open by helloAndAnswer.
        QVERIFY(conversation(alice, QStringLiteral("scbob@localhost")));
        QSignalSpy asked(alice->getManager(), &NyServiceManager::conversationOpen);
        // An upper-case local part still matches the open conversation, so no open request is
        // sent.
        alice->OpenConversation(QStringLiteral("SCBOB@localhost"), false);
        QCOMPARE(asked.count(), 0);

        // Both requests go out because no conversation exists yet between them.
        alice->OpenConversation(QStringLiteral("sccarol@localhost"), false);
        alice->OpenConversation(QStringLiteral("sccarol@localhost"), false);
        QCOMPARE(asked.count(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(conversation(alice, QStringLiteral("sccarol@localhost")), timeout);
        // The wait lets a second answer arrive; the count staying at 2 (bob and carol) shows the
        // duplicate request made no second conversation.
        QTest::qWait(600);
        QCOMPARE(NyConversationController::instance()->conversationsOfService(alice).size(), 2);
        alice->CloseConversation(QStringLiteral("sccarol@localhost"));
        // Closing takes effect only once deferred deletes run, so lookups come after the flush.
        NyTest::flushDeletes();
        QVERIFY(!conversation(alice, QStringLiteral("sccarol@localhost")));
    }

    // Another client's messages arrive with their own markup handled: the
    // plain text, an XHTML-IM colour, and hostile markup that shows no
    // local picture and no script link; its typing gives one true, one false.
    void messagesFromAnotherClient()
    {
        // An external client process logged in as zoë; it prints READY once it can take commands.
        NyXmppPeer peer(QStringLiteral("sczoë@localhost"), QStringLiteral("sczoëpw"));
        QTRY_VERIFY_WITH_TIMEOUT(peer.has(QStringLiteral("READY")), timeout);
        const QString zoe = QStringLiteral("sczoë@localhost");

        auto* api = static_cast<NyPurpleApi*>(NyApiController::instance()->getApi());
        // Argument 2 of conversationWrite is the sender name checked below.
        QSignalSpy written(api, &NyPurpleApi::conversationWrite);
        peer.command({ QStringLiteral("plain"), QStringLiteral("scbob@localhost"), QStringLiteral("plain words") });
        QTRY_VERIFY_WITH_TIMEOUT(conversation(bob, zoe), timeout);
        // Without an alias the sender is the partner's name as the library gives it.
        QTRY_COMPARE_WITH_TIMEOUT(written.count(), 1, timeout);
        // Only the start is checked, so anything appended after the bare address still passes.
        QVERIFY2(written.first().at(2).toString().startsWith(zoe), qPrintable(written.first().at(2).toString()));
        NyConversation* atBob = conversation(bob, zoe);
        QCOMPARE(atBob->getName(), zoe);
        QTRY_COMPARE_WITH_TIMEOUT(atBob->getHistory().size(), 1, timeout);
        QVERIFY(atBob->getHistory().first().contains(QLatin1String("plain words")));
        // Created after the first message, so shown.texts counts from the XHTML message on.
        Shown shown(atBob);
        // QPointer turns into null if the contact is deleted, instead of leaving a dangling
        // pointer.
        QPointer<NyContactUser> zoeContact(atBob->getContact());

        peer.command({ QStringLiteral("xhtml"), QStringLiteral("scbob@localhost"), QStringLiteral("red words"),
                       QStringLiteral("<p><span style=\"color: #cc0000;\">red words</span></p>") });
        QTRY_COMPARE_WITH_TIMEOUT(shown.texts.size(), 1, timeout);
        QVERIFY(shown.texts.last().contains(QLatin1String("red words")));
        // The span's colour becomes the contact's text colour, while the bubble colour is white.
        QCOMPARE(zoeContact->getTextColor(), QColor(0xcc, 0, 0));
        QCOMPARE(zoeContact->getColor(), QColor(Qt::white));

        peer.command({ QStringLiteral("xhtml"), QStringLiteral("scbob@localhost"), QStringLiteral("look click"),
                       QStringLiteral("<p>look <img src=\"file:///etc/passwd\" alt=\"x\"/> "
                                      "<a href=\"javascript:alert(1)\">click</a></p>") });
        QTRY_COMPARE_WITH_TIMEOUT(shown.texts.size(), 2, timeout);
        // The cleaned HTML that Shown recorded, not the raw text, is what gets drawn.
        const NySafeHtml hostile = shown.cleaned.last();
        QVERIFY(hostile.html().contains(QLatin1String("click")));
        NyBubbleWidget bubble(hostile, zoeContact->getColor(), false, 4);
        bubble.setText(hostile, false);
        // The bubble's paragraph document is what would be painted, so it must keep the word but
        // lose both unsafe addresses.
        const QString drawn = bubble.paragraph->paragraph->document()->toHtml();
        QVERIFY2(drawn.contains(QLatin1String("click")), qPrintable(hostile.html() + QLatin1String(" => ") + drawn));
        QVERIFY2(!drawn.contains(QLatin1String("file:")), qPrintable(drawn));
        QVERIFY2(!drawn.contains(QLatin1String("javascript:")), qPrintable(drawn));
        // The history keeps what came, hostile parts and all.
        QVERIFY2(atBob->getHistory().last().contains(QLatin1String("javascript:")), qPrintable(atBob->getHistory().last()));
        QVERIFY(atBob->getHistory().last().contains(QLatin1String("file:///etc/passwd")));

        QSignalSpy typing(atBob, &NyConversation::convTyping);
        peer.command({ QStringLiteral("composing"), QStringLiteral("scbob@localhost") });
        QTRY_COMPARE_WITH_TIMEOUT(typing.count(), 1, timeout);
        // Each wait checks that no extra typing signal follows; the final count of 2 means one
        // true, then one false.
        QTest::qWait(1200);
        peer.command({ QStringLiteral("active"), QStringLiteral("scbob@localhost") });
        QTRY_COMPARE_WITH_TIMEOUT(typing.count(), 2, timeout);
        QTest::qWait(1200);
        QCOMPARE(typing.count(), 2);
        QCOMPARE(typing.at(0).at(0).toBool(), true);
        QCOMPARE(typing.at(1).at(0).toBool(), false);

        // The answer reaches the other client, non-ASCII and all.
        write(bob, zoe, QStringLiteral("salut zoë"));
        // The peer prints a tab-separated GOT line with the sender and the text it received.
        QTRY_VERIFY_WITH_TIMEOUT(peer.has(QStringLiteral("GOT\tscbob@localhost\tsalut zoë")), timeout);
        // Four entries: plain, red, hostile, and Bob's answer.
        QTRY_COMPARE_WITH_TIMEOUT(atBob->getHistory().size(), 4, timeout);

        QPointer<NyConversation> guard(atBob);
        bob->CloseConversation(zoe);
        NyTest::flushDeletes();
        // The guard being null proves the conversation object was deleted, not just unlisted.
        QVERIFY(!guard);
        QVERIFY(!conversation(bob, zoe));
        // Closed in the library too: a new message opens a new conversation.
        peer.command({ QStringLiteral("plain"), QStringLiteral("scbob@localhost"), QStringLiteral("again") });
        QTRY_VERIFY_WITH_TIMEOUT(conversation(bob, zoe), timeout);
        // A history of 1 shows the reopened conversation is new, not the old one revived.
        QTRY_COMPARE_WITH_TIMEOUT(conversation(bob, zoe)->getHistory().size(), 1, timeout);
        bob->CloseConversation(zoe);
        NyTest::flushDeletes();
    }

    // Closing a name the library does not know tells both sides.
    void closingAnUnknownNameReportsBothKinds()
    {
        auto* api = static_cast<NyPurpleApi*>(NyApiController::instance()->getApi());
        QSignalSpy closed(api, &NyPurpleApi::conversationClose);
        // The name was never opened on bob's account.
        bob->getManager()->ConversationClose(bob->getAccountId(), QStringLiteral("nobody@localhost"));
        QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 2, timeout);
        // Argument 1 is the name and argument 2 the conversation type; the IM close is reported
        // first, then the chat close.
        QCOMPARE(closed.at(0).at(1).toString(), QStringLiteral("nobody@localhost"));
        QCOMPARE(closed.at(0).at(2).value<convType>(), CONV_IM);
        QCOMPARE(closed.at(1).at(2).value<convType>(), CONV_CHAT);
    }

    // Logging out closes every conversation of the account.
    void closeAllConversation()
    {
        // Still the conversation from helloAndAnswer.
        QVERIFY(conversation(alice, QStringLiteral("scbob@localhost")));
        alice->CloseAllConversation();
        NyTest::flushDeletes();
        QVERIFY(NyConversationController::instance()->conversationsOfService(alice).isEmpty());
        // Only alice's conversations close; bob's side of the same talk stays.
        QVERIFY(conversation(bob, QStringLiteral("scalice@localhost")));
    }
};

NY_TEST_MAIN(tst_NyServiceConversations)
#include "tst_NyServiceConversations.moc"
