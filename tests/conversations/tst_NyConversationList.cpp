#include "NyModelFixture.h"
#include "NyTestSupport.h"

#include "conversations/NyConversationController.h"
#include "conversations/NyConversationList.h"
#include "conversations/NyConversationView.h"
#include "conversations/input/NyConvInput_widget.h"
#include "conversations/input/NyTextEdit.h"
#include "conversations/messages/NyConversationView_widget.h"
#include "conversations/messages/NyMessageItem.h"
#include "core/NyGlobalController.h"
#include "look/NySmileyController.h"
#include "model/NyContactController.h"
#include "model/NyConversation.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceInterpreter.h"
#include "services/NyServiceManager.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// A manager without a library: its requests are only signals.
class SilentManager : public NyServiceManager
{
public:
    SilentManager()
        : NyServiceManager(nullptr)
    {
    }
    QString protocolName() const override { return QStringLiteral("test"); }
};

class Account : public NyServiceInterpreter
{
public:
    Account(NyServiceManager* manager, NyMasterUser* identity)
        : NyServiceInterpreter(manager, identity)
    {
    }
    QString ServiceType() override { return QStringLiteral("test"); }
};

}

// The conversation window shows the newest conversation's page: its
// messages above the input box, which sends on Return.
class tst_NyConversationList : public QObject
{
    Q_OBJECT

    std::unique_ptr<NyMasterUser> identity;
    std::unique_ptr<SilentManager> manager;
    std::unique_ptr<Account> account;
    std::unique_ptr<NyConversationView> window;

    static NyConversationView_widget* viewOf(NyConversation* conversation)
    {
        return conversation->getPage()->getWidget()->findChild<NyConversationView_widget*>();
    }
    static NyTextEdit* editOf(NyConversation* conversation)
    {
        return conversation->getPage()->getWidget()->findChild<NyConvInput_widget*>()->textEdit;
    }

private Q_SLOTS:
    void initTestCase()
    {
        NyModelFixture::prepare();
        NySmileyController::instance()->Creating();
        NyContactController::instance()->Creating();
        NyConversationController::instance()->create();
        NyGlobalController::instance()->tick.stop();
        identity = std::make_unique<NyMasterUser>();
        manager = std::make_unique<SilentManager>();
        account = std::make_unique<Account>(manager.get(), identity.get());
        account->setStatus(SERVICE_CONNECTED);
        window = std::make_unique<NyConversationView>();
        window->resize(420, 500);
        window->show();
        NyConversationController::instance()->setConversationWindow(window.get());
    }

    void cleanupTestCase()
    {
        NyConversationController::instance()->setConversationWindow(nullptr);
        account->CloseAllConversation();
        NyTest::flushDeletes();
        window.reset();
        NyConversationController::kill();
        account.reset();
        manager.reset();
        NyContactController::kill();
    }

    void theNewestConversationIsShownWithItsMessages()
    {
        NyConversation* bob = NyConversationController::instance()->OpenConversation(account.get(), "bob@localhost");
        QCOMPARE(window->shownConversation(), bob);
        QPointer<QWidget> bobPage = bob->getPage()->getWidget();
        QVERIFY(bobPage->isVisible());
        bob->addMessage("bob", "hello there", CONV_MESSAGE_RECEIVED);
        NyConversationModel* model = viewOf(bob)->conversationModel();
        QVERIFY(model->lastMessageItem());
        QCOMPARE(model->lastMessageItem()->side(), 2);
        for (int step = 0; step < 40; ++step)
            NyGlobalController::instance()->tick.advance(60);
        QVERIFY(NyTest::saveScreenshot(*window, QStringLiteral("conversation_window")));

        NyConversation* carol = NyConversationController::instance()->OpenConversation(account.get(), "carol@localhost");
        QCOMPARE(window->shownConversation(), carol);
        QVERIFY(!bobPage->isVisible());
        QVERIFY(carol->getPage()->getWidget()->isVisible());

        // Closing a conversation takes its page with it.
        account->CloseConversation("bob@localhost");
        NyTest::flushDeletes();
        QVERIFY(!bobPage);
        account->CloseConversation("carol@localhost");
        NyTest::flushDeletes();
        QVERIFY(!window->shownConversation());
    }

    // What is typed shows in the own live bubble; Return sends it in the
    // identity's markup and empties the input; blanks alone stay.
    void typingAndSending()
    {
        NyConversation* dave = NyConversationController::instance()->OpenConversation(account.get(), "dave@localhost");
        NyTextEdit* edit = editOf(dave);
        QSignalSpy sent(manager.get(), &NyServiceManager::conversationWrite);

        edit->setFocus();
        NyTest::typeText(edit, QStringLiteral("  \t"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(sent.count(), 0);
        QCOMPARE(edit->toPlainText(), QStringLiteral("  \t"));

        edit->clear();
        NyTest::typeText(edit, QStringLiteral("hi <b>"));
        QCOMPARE(dave->getInputText(), QStringLiteral("hi <b>"));
        QVERIFY(!viewOf(dave)->conversationModel()->ownItem()->isHidden());
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sent.at(0).at(1).toString(), QStringLiteral("dave@localhost"));
        QCOMPARE(sent.at(0).at(3).toString(), identity->formatMessage(QStringLiteral("hi <b>")));
        QCOMPARE(edit->toPlainText(), QString());
        QCOMPARE(dave->getInputText(), QString());

        // Nothing goes out while the account is not connected; the text stays.
        account->setStatus(SERVICE_DISCONNECTED);
        NyTest::typeText(edit, QStringLiteral("later"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(sent.count(), 1);
        QCOMPARE(edit->toPlainText(), QStringLiteral("later"));
        account->setStatus(SERVICE_CONNECTED);
        account->CloseConversation("dave@localhost");
        NyTest::flushDeletes();
    }
};

NY_TEST_MAIN(tst_NyConversationList)
#include "tst_NyConversationList.moc"
