/*
 * Exercises a one-to-one conversation through the conversation controller singleton. Each test
 * opens a conversation for a login on one shared test account, then drives it with addMessage or
 * with changes to its contact. It checks the history, which contact got attached and the signals
 * the views receive. initTestCase builds the identity, account and window once, and the window
 * must be registered with the controller before any conversation can open. cleanup closes every
 * conversation and flushes deferred deletes, so each test starts with none open. cleanupTestCase
 * unregisters the window before killing the controllers and releases the account before the
 * contact controller goes.
 */
#include "NyConversationTestSupport.h"
#include "NyModelFixture.h"
#include "NyServiceTestSupport.h"
#include "NyTestAccount.h"
#include "NyTestSupport.h"

#include "conversations/NyConversationController.h"
#include "core/NyHtmlSanitizer.h"
#include "core/NyRandom.h"
#include "look/NyStyle.h"
#include "model/NyChat.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyConversation.h"
#include "model/NyMasterUser.h"
#include "model/NyMessageMarkup.h"
#include "shell/NyvoraWindow.h"
#include "shell/rooms/NyChatController.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using NyConversationTest::Shown;

namespace {

// How many contacts an account announced.
struct Announced
{
    // Counts serviceContactAdded emissions. The connection's context is the member QObject, so the
    // lambda, which captures this, is disconnected when the struct dies at the end of a test and
    // never touches a dead counter.
    explicit Announced(NyServiceInterpreter* account)
    {
        QObject::connect(account, &NyServiceInterpreter::serviceContactAdded, &context,
                         [this](NyContactUser&) { ++count; });
    }
    QObject context;
    // Starts at zero, so a test compares it with 0 when it expects an existing contact to be
    // reused and with 1 when it expects a new one.
    int count = 0;
};

}

// A conversation with one person: whom it attaches, what it keeps of the
// messages and what it tells the views.
class tst_NyConversation : public QObject
{
    Q_OBJECT

private:
    // Declared first so it is destroyed after the account built from it and after the window.
    std::unique_ptr<NyMasterUser> identity;
    std::unique_ptr<NyTestAccount> account;
    // Registered as the conversation window. While it is unset, OpenConversation returns nullptr,
    // as noWindowNoConversation checks.
    std::unique_ptr<NyvoraWindow> window;

    // Every test opens through the shared account. The result is nullptr when no conversation
    // window is registered.
    NyConversation* open(const QString& login)
    {
        return NyConversationController::instance()->OpenConversation(account.get(), login);
    }

    void closeAll()
    {
        // Flushing deferred deletes afterwards is what makes the closed conversations actually go,
        // so a QPointer to one is null right after this returns.
        account->CloseAllConversation();
        NyTest::flushDeletes();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The model fixture and views come up before any model object is made, and the window is
        // handed to the controller only once it exists.
        NyModelFixture::prepare();
        NyServiceTest::startViews();
        identity = std::make_unique<NyMasterUser>();
        identity->setColor(QColor(58, 177, 222));
        account = std::make_unique<NyTestAccount>(identity.get());
        window = std::make_unique<NyvoraWindow>(QStringLiteral("Nyvora"), QStringLiteral("nyData/nyIcon/iconNyvora.png"));
        NyConversationController::instance()->setConversationWindow(window.get());
    }

    void cleanup()
    {
        closeAll();
        // Restores the default random source replaced in colourDrawnElevenTimesAtMost, whose
        // lambda refers to a local of that test.
        NyRandom::setSource({});
    }

    void cleanupTestCase()
    {
        // The window is unregistered before the controller is killed and before the unique_ptr
        // destroys it, so the controller is not left pointing at a window about to go.
        NyConversationController::instance()->setConversationWindow(nullptr);
        NyConversationController::kill();
        NyChatController::kill();
        account.reset();
        NyContactController::kill();
    }

    // Worked numbers: 500 sent lines give a history of 500. The 501st line makes 501, with "0"
    // still first. The 502nd pushes "0" out, so "1" is first and "501" last. The shown messages
    // are trimmed in step, each holding the sanitised HTML of its text.
    void historyKeepsAtMost501Entries()
    {
        NyConversation* conversation = open(QStringLiteral("bob@localhost"));
        QVERIFY(conversation);
        for (int i = 0; i < 500; ++i)
            conversation->addMessage(QString(), QString::number(i), CONV_MESSAGE_SENT);
        QCOMPARE(conversation->getHistory().size(), 500);
        conversation->addMessage(QString(), QStringLiteral("500"), CONV_MESSAGE_SENT);
        QCOMPARE(conversation->getHistory().size(), 501);
        QCOMPARE(conversation->getHistory().first(), QStringLiteral("0"));
        // The messages as announced, which a view made later begins with,
        // are kept the same way.
        QCOMPARE(conversation->getShownMessages().size(), 501);
        QCOMPARE(conversation->getShownMessages().first().text.html(), NyHtmlSanitizer::clean(QStringLiteral("0")).html());
        conversation->addMessage(QString(), QStringLiteral("501"), CONV_MESSAGE_SENT);
        QCOMPARE(conversation->getHistory().size(), 501);
        QCOMPARE(conversation->getHistory().first(), QStringLiteral("1"));
        QCOMPARE(conversation->getHistory().last(), QStringLiteral("501"));
        QCOMPARE(conversation->getShownMessages().size(), 501);
        QCOMPARE(conversation->getShownMessages().first().text.html(), NyHtmlSanitizer::clean(QStringLiteral("1")).html());
        QCOMPARE(conversation->getShownMessages().last().text.html(), NyHtmlSanitizer::clean(QStringLiteral("501")).html());
    }

    // Received markup changes the sender; the history keeps what came and
    // the views get the sanitised copy with the background as the bubble.
    void receivedMessageTakesTheSendersLook()
    {
        NyConversation* conversation = open(QStringLiteral("bob@localhost"));
        // Records each message the conversation announces to views, with its text and type.
        Shown added(conversation);
        QSignalSpy typing(conversation, &NyConversation::convTyping);
        // The inline background is the colour the sender should take. The script element is what
        // sanitising must strip from the shown copy.
        const QString html = QStringLiteral("<span style='background: #00ff00;'>hi<script>alert(1)</script></span>");
        conversation->addMessage(QStringLiteral("Bob"), html, CONV_MESSAGE_RECEIVED);
        // The history keeps the raw markup, script included; only the copy sent to the views is
        // sanitised.
        QCOMPARE(conversation->getHistory().last(), html);
        QCOMPARE(conversation->getContact()->getColor(), QColor(0, 255, 0));
        QCOMPARE(added.count(), 1);
        const QString shown = added.texts.first();
        QVERIFY(shown.contains(QLatin1String("bubble-color: #00ff00")));
        QVERIFY(!shown.contains(QLatin1String("script")));
        QCOMPARE(added.types.first(), CONV_MESSAGE_RECEIVED);
        // A received message emits convTyping exactly once, carrying false.
        QCOMPARE(typing.count(), 1);
        QCOMPARE(typing.first().at(0).toBool(), false);
    }

    void plainReceivedMessageChangesNothing()
    {
        NyConversation* conversation = open(QStringLiteral("bob@localhost"));
        NyContactUser* contact = conversation->getContact();
        const QColor before = contact->getColor();
        Shown added(conversation);
        QSignalSpy typing(conversation, &NyConversation::convTyping);
        conversation->addMessage(QStringLiteral("Bob"), QStringLiteral("plain words"), CONV_MESSAGE_RECEIVED);
        QCOMPARE(contact->getColor(), before);
        // Text without markup reaches the views unchanged and still emits convTyping once.
        QCOMPARE(added.texts.first(), QStringLiteral("plain words"));
        QCOMPARE(typing.count(), 1);
    }

    void ownAndSystemLinesLeaveTheContactAlone_data()
    {
        // The rows cover the two types other than received. Both must leave the contact's colour
        // alone even though the text carries a font colour.
        QTest::addColumn<convMessageType>("type");
        QTest::newRow("sent") << CONV_MESSAGE_SENT;
        QTest::newRow("system") << CONV_MESSAGE_SYSTEM;
    }

    void ownAndSystemLinesLeaveTheContactAlone()
    {
        QFETCH(convMessageType, type);
        NyConversation* conversation = open(QStringLiteral("bob@localhost"));
        NyContactUser* contact = conversation->getContact();
        const QColor before = contact->getColor();
        QSignalSpy typing(conversation, &NyConversation::convTyping);
        Shown added(conversation);
        // The red font colour must not recolour the contact for these types, and no convTyping is
        // emitted.
        conversation->addMessage(QString(), QStringLiteral("<font COLOR=\"#ff0000\">x</font>"), type);
        QCOMPARE(contact->getColor(), before);
        QCOMPARE(typing.count(), 0);
        QCOMPARE(added.count(), 1);
        QCOMPARE(added.types.first(), type);
    }

    // A login with a resource finds the listed contact by its bare login.
    void resourceLoginAttachesTheListedContact()
    {
        // The listed contact is made before opening, so OpenConversation must find it rather than
        // create another. Announced staying at 0 shows that no new contact was announced.
        NyContactUser* listed = account->newContact();
        listed->setLogin(QStringLiteral("carol@localhost"));
        listed->setNick(QStringLiteral("Carol"));
        Announced added(account.get());
        // Worked case: "Carol@localhost/phone" drops the resource and still matches the lower-case
        // login, giving the name "carol@localhost" and the title "Carol" from the nick.
        NyConversation* conversation = open(QStringLiteral("Carol@localhost/phone"));
        QCOMPARE(conversation->getContact(), listed);
        QCOMPARE(conversation->getName(), QStringLiteral("carol@localhost"));
        QCOMPARE(conversation->getTitle(), QStringLiteral("Carol"));
        QVERIFY(listed->isInConversation());
        QCOMPARE(added.count, 0);
        // The QPointer turns null once the conversation is deleted, which closeAll's flush must
        // bring about. Closing also clears the contact's in-conversation flag.
        QPointer<NyConversation> guard(conversation);
        closeAll();
        QVERIFY(!guard);
        QVERIFY(!listed->isInConversation());
    }

    void unknownLoginMakesANotInListContact()
    {
        Announced added(account.get());
        // Worked case: "stranger@localhost/res" gives the login "stranger@localhost" and the nick
        // "stranger", the part before the @. The contact is kept out of the list but is announced
        // once.
        NyConversation* conversation = open(QStringLiteral("stranger@localhost/res"));
        NyContactUser* contact = conversation->getContact();
        QVERIFY(contact);
        QCOMPARE(contact->getLogin(), QStringLiteral("stranger@localhost"));
        QCOMPARE(contact->getNick(), QStringLiteral("stranger"));
        QVERIFY(!contact->isInList());
        QCOMPARE(added.count, 1);
    }

    // A room member keeps its colour; its leaving closes the conversation.
    void roomMemberIsAttachedAndItsLeavingCloses()
    {
        // The member's login is the room address plus "/dave". Opening that login must attach the
        // member itself, not a new contact, and must keep the colour set on it.
        NyChat* room = NyChatController::instance()->addChat(account.get(), QStringLiteral("room@conference.localhost"));
        NyContactUser* member = room->AddUser(QStringLiteral("dave"), QString());
        member->setColor(QColor(1, 2, 3));
        NyConversation* conversation = open(QStringLiteral("room@conference.localhost/dave"));
        QCOMPARE(conversation->getContact(), member);
        QCOMPARE(member->getColor(), QColor(1, 2, 3));
        QPointer<NyConversation> guard(conversation);
        room->removeUser(QStringLiteral("dave"));
        // The member goes with a deferred delete, and its conversation with
        // another one posted while the member is deleted.
        NyTest::flushDeletes();
        NyTest::flushDeletes();
        QVERIFY(!guard);
        QVERIFY(NyConversationController::instance()->getConversations().isEmpty());
        // The room is deleted here rather than in cleanup, so it does not outlive this test.
        NyChatController::instance()->deleteChat(account.get(), QStringLiteral("room@conference.localhost"));
        NyTest::flushDeletes();
    }

    // Ten more draws at most to avoid the identity's colour; then the
    // eleventh colour drawn is kept whatever it is.
    void colourDrawnElevenTimesAtMost()
    {
        // own is the index of the identity's colour in the style palette. It must be present, or
        // the source below could not force a collision.
        const QVector<QColor>& palette = NyStyle::instance()->palette;
        const int own = int(palette.indexOf(identity->getColor()));
        QVERIFY(own >= 0);
        int draws = 0;
        // draws counts every call. Returning own each time makes every draw land on the identity's
        // colour, so the full limit of draws is used and that colour is what stays.
        NyRandom::setSource([&draws, own]() -> quint32 { ++draws; return quint32(own); });
        NyConversation* conversation = open(QStringLiteral("erin@localhost"));
        QCOMPARE(draws, 11);
        QCOMPARE(conversation->getContact()->getColor(), identity->getColor());
    }

    // onUserStatusUpdate with the unchanged status still emits convStatusUpdated once. Setting the
    // same input text twice emits convMsgUpdated only for the first call.
    void statusSlotAlwaysEmitsAndInputTextOnlyOnChange()
    {
        NyConversation* conversation = open(QStringLiteral("bob@localhost"));
        QSignalSpy status(conversation, &NyConversation::convStatusUpdated);
        conversation->onUserStatusUpdate(conversation->getStatus());
        QCOMPARE(status.count(), 1);
        QSignalSpy input(conversation, &NyConversation::convMsgUpdated);
        conversation->setInputText(QStringLiteral("typing"));
        conversation->setInputText(QStringLiteral("typing"));
        QCOMPARE(input.count(), 1);
    }

    // The contact's changes reach the conversation's views.
    void followsTheContact()
    {
        NyConversation* conversation = open(QStringLiteral("bob@localhost"));
        QSignalSpy title(conversation, &NyConversation::convTitleUpdated);
        // Setting the nick on the attached contact emits convTitleUpdated once, and getTitle then
        // returns the new nick.
        conversation->getContact()->setNick(QStringLiteral("Robert"));
        QCOMPARE(title.count(), 1);
        QCOMPARE(conversation->getTitle(), QStringLiteral("Robert"));
    }

    // An account that goes takes its conversations with it.
    void conversationsGoWithTheirAccount()
    {
        // A second account on the same identity. Resetting it must delete its conversation once
        // deferred deletes are flushed.
        auto other = std::make_unique<NyTestAccount>(identity.get());
        QPointer<NyConversation> conversation(
            NyConversationController::instance()->OpenConversation(other.get(), QStringLiteral("bob@localhost")));
        QVERIFY(conversation);
        other.reset();
        NyTest::flushDeletes();
        QVERIFY(!conversation);
        QVERIFY(NyConversationController::instance()->conversationsOfService(other.get()).isEmpty());
    }

    // Without a window nobody could see a conversation: none is opened.
    void noWindowNoConversation()
    {
        NyConversationController::instance()->setConversationWindow(nullptr);
        QCOMPARE(open(QStringLiteral("bob@localhost")), nullptr);
        // Put back at once, because every later test and cleanupTestCase expect the window to be
        // registered.
        NyConversationController::instance()->setConversationWindow(window.get());
    }
};

NY_TEST_MAIN(tst_NyConversation)
#include "tst_NyConversation.moc"
