#include "NyModelFixture.h"
#include "NyTestAccount.h"
#include "NyTestSupport.h"
#include "NyToastRecorder.h"

#include "conversations/NyConversationController.h"
#include "conversations/NyConversationView.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyConversation.h"
#include "model/NyMasterUser.h"
#include "shell/NyEventManager.h"

#include <QtTest>

#include <memory>

// The open conversations: found by account and login, fed with messages,
// a toast for the first one received, the window drawn to each message.
class tst_NyConversationController : public QObject
{
    Q_OBJECT
    NyToastRecorder shownToasts;

private:
    std::unique_ptr<NyMasterUser> identity;
    std::unique_ptr<NyTestAccount> account;
    std::unique_ptr<NyConversationView> window;

    static NyConversationController* controller() { return NyConversationController::instance(); }

private Q_SLOTS:
    void initTestCase()
    {
        NyModelFixture::prepare();
        NyContactController::instance()->Creating();
        controller()->create();
        identity = std::make_unique<NyMasterUser>();
        account = std::make_unique<NyTestAccount>(identity.get());
        window = std::make_unique<NyConversationView>();
        controller()->setConversationWindow(window.get());
    }

    void cleanup()
    {
        account->CloseAllConversation();
        NyTest::flushDeletes();
    }

    void cleanupTestCase()
    {
        controller()->setConversationWindow(nullptr);
        NyConversationController::kill();
        account.reset();
        NyContactController::kill();
    }

    // Only the first message of a conversation, and only a received one,
    // raises a toast; a hidden window comes back minimised for each message.
    void firstReceivedMessageRaisesOneToast()
    {
        const qsizetype toasts = shownToasts.texts.size();
        controller()->OpenConversation(account.get(), QStringLiteral("bob@localhost"));
        window->hide();
        controller()->receiveMessage(account.get(), QStringLiteral("bob@localhost/phone"), QStringLiteral("Bob"),
                                     QStringLiteral("hi <script>x</script>"), CONV_MESSAGE_RECEIVED);
        QCOMPARE(shownToasts.texts.size(), toasts + 1);
        QVERIFY(!shownToasts.texts.last().contains(QLatin1String("script")));
        QVERIFY(window->isVisible());
        QVERIFY(window->isMinimized());
        controller()->receiveMessage(account.get(), QStringLiteral("bob@localhost"), QStringLiteral("Bob"),
                                     QStringLiteral("again"), CONV_MESSAGE_RECEIVED);
        QCOMPARE(shownToasts.texts.size(), toasts + 1);

        controller()->OpenConversation(account.get(), QStringLiteral("carol@localhost"));
        controller()->receiveMessage(account.get(), QStringLiteral("carol@localhost"), QString(),
                                     QStringLiteral("mine"), CONV_MESSAGE_SENT);
        QCOMPARE(shownToasts.texts.size(), toasts + 1);
    }

    // A message for no open conversation is dropped.
    void messageWithoutConversationIsDropped()
    {
        const qsizetype toasts = shownToasts.texts.size();
        controller()->receiveMessage(account.get(), QStringLiteral("nobody@localhost"), QString(),
                                     QStringLiteral("lost"), CONV_MESSAGE_RECEIVED);
        QCOMPARE(shownToasts.texts.size(), toasts);
        QVERIFY(controller()->getConversations().isEmpty());
    }

    // Every conversation with a contact is closed through its account.
    void closesEveryConversationOfAContact()
    {
        auto other = std::make_unique<NyTestAccount>(identity.get());
        NyConversation* first = controller()->OpenConversation(account.get(), QStringLiteral("dave@localhost"));
        controller()->OpenConversation(other.get(), QStringLiteral("dave@localhost"));
        controller()->OpenConversation(account.get(), QStringLiteral("erin@localhost"));
        QCOMPARE(controller()->conversationsOfService(account.get()).size(), 2);
        controller()->closeContactConversations(*first->getContact());
        QCOMPARE(controller()->conversationsOfService(account.get()).size(), 1);
        QCOMPARE(controller()->conversationsOfService(other.get()).size(), 1);
        QCOMPARE(controller()->findIdentityConversation(QStringLiteral("DAVE@localhost"), identity.get())->getAccount(),
                 other.get());
        other->CloseAllConversation();
        NyTest::flushDeletes();
    }
};

NY_TEST_MAIN(tst_NyConversationController)
#include "tst_NyConversationController.moc"
