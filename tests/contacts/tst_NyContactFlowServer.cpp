// NY_NEEDS_XMPP: the contact flow of an account on the prosody fixture, with another XMPP client.
#include "NyBridgeTestSupport.h"
#include "NyContactFlowSupport.h"
#include "NyFixtureUsers.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"
#include "NyXmppPeer.h"

#include "bridge/NyApiController.h"
#include "contacts/NyContactFlow.h"
#include "contacts/coverflow/NyCoverFlow.h"
#include "contacts/flow/NyUserInfo_widget.h"
#include "contacts/flow/NyUserTitle.h"
#include "conversations/NyConversationController.h"
#include "conversations/NyConversationView.h"
#include "look/NyStyle.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyConversation.h"
#include "model/NyMasterUser.h"
#include "services/NyServiceController.h"
#include "services/NyServiceManager.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyLineEdit_widget.h"
#include "widgets/controls/NySearchWidget.h"
#include "widgets/text/NyTextWidget.h"
#include "widgets/text/NyTitle.h"

#include <QProcess>
#include <QTest>

#include <memory>

using namespace NyContactFlowTest;

namespace {

// Milliseconds given to each QTRY_*_WITH_TIMEOUT wait below, which waits on the prosody fixture
// for the connection, the roster or a delivered message. The plain QTRY_ waits keep QTest's
// default of five seconds.
const int timeout = 20000;
// The roster the test builds. Its size is the 5 that the controller, the cover flow and the title
// are compared against. Each login must match a user that initTestCase registers, and the last one
// is built with fromUtf8 because its name is not ASCII.
const QStringList friends { "cfbob@localhost", "cfcarol@localhost", "cfdave@localhost", "cfkeeper@localhost",
                            QString::fromUtf8("cfzoë@localhost") };

// A login of the fixture's server that no other test uses, made once.
}

class tst_NyContactFlowServer : public QObject
{
    Q_OBJECT

private:
    // Owns the master user the account is attached to. cleanupTestCase resets it after the service
    // and conversation controllers are killed.
    std::unique_ptr<NyMasterUser> identity;
    // Created by NyServiceController::CreateService and appended to identity->accounts. This class
    // never deletes it.
    NyServiceInterpreter* account = nullptr;
    std::unique_ptr<NyConversationView> window;

private Q_SLOTS:
    void initTestCase()
    {
        // The peers must exist on the server before their logins go into the roster and before
        // carol's client logs in.
        for (const char* user : { "cfbob", "cfcarol", "cfdave", "cfkeeper", "cfzoë" })
            QVERIFY(NyTest::registerUser(QString::fromUtf8(user)));
        NyBridgeTest::registerMetaTypes();
        QVERIFY(!NyTest::xmppFixtureDir().isEmpty());
        QVERIFY(NyTest::registerUser(QStringLiteral("flowfan")));
        NyStyle::instance()->init();
        NyServiceTest::startAccountsAndViews();
        window = std::make_unique<NyConversationView>();
        // The view is registered with the controller so that a conversation opened from the flow
        // has a window to be shown in. The test checks this when it compares
        // window->shownConversation().
        NyConversationController::instance()->setConversationWindow(window.get());

        identity = std::make_unique<NyMasterUser>();
        identity->setNick(QStringLiteral("Flow fan"));
        account = NyServiceController::instance()->CreateService(QStringLiteral("Nyvora (XMPP)"), identity.get());
        account->setLogin(QStringLiteral("flowfan@localhost"));
        account->setPassword(QStringLiteral("flowfanpw"));
        identity->accounts.append(account);
        account->SyncPrivacy();
        // Points the account at the fixture's local port. It must run before Connect so that the
        // connection goes to prosody.
        NyBridgeTest::useFixtureServer(account->getAccountId(), NyTest::xmppPort());
        account->Connect();
        QTRY_VERIFY_WITH_TIMEOUT(account->isConnected(), timeout);
    }

    void cleanupTestCase()
    {
        // The view is detached from the controller before it is destroyed, so the controller is
        // not left holding a deleted window.
        NyConversationController::instance()->setConversationWindow(nullptr);
        window.reset();
        NyApiController::kill();
        NyServiceController::kill();
        NyTest::flushDeletes();
        NyConversationController::kill();
        identity.reset();
        NyContactController::kill();
    }

    // Five contacts of the server's roster fill the flow; "Send a message"
    // on the centred one opens its conversation in the library, and a text
    // written there reaches the other client.
    void sendMessageFromTheCentredContact()
    {
        // The page has no parent. It is sized and shown so that layout and slide placement run as
        // they would on screen.
        NyContactFlow page(nullptr);
        page.resize(560, 640);
        page.show();
        for (const QString& login : friends)
            account->RegisterContact(login);
        // Roster entries arrive asynchronously from the server, so the count is polled rather than
        // read once.
        QTRY_COMPARE_WITH_TIMEOUT(NyContactController::instance()->count(), 5, timeout);
        QCOMPARE(page.getFlow()->slideCount(), 5);
        // The title counts a burst of contacts at the next turn of the event
        // loop, which may come after the fifth contact was counted.
        QTRY_COMPARE(page.getTitle()->title->getText(), QStringLiteral("5 contacts"));
        QTRY_VERIFY(page.getInfo());

        NyXmppPeer carol(QStringLiteral("cfcarol@localhost"), QStringLiteral("cfcarolpw"));
        // The peer client reports READY once it is online. The test waits for that so the message
        // sent later has a receiver.
        QTRY_VERIFY_WITH_TIMEOUT(carol.has(QStringLiteral("READY")), timeout);

        // The search is typed in upper case and still centres cfcarol. runToRest lets the flow's
        // motion finish before the current contact is read.
        page.getSearch()->lineEdit->setText(QStringLiteral("CAROL"));
        runToRest(*page.getFlow());
        NyContactUser* centred = page.getCurrentContact();
        QVERIFY(centred);
        QCOMPARE(centred->getLogin(), QStringLiteral("cfcarol@localhost"));
        QTRY_COMPARE(page.getInfo()->getContact(), centred);
        QTRY_COMPARE(page.getInfo()->getNickText()->getText(), centred->getNick());
        QCOMPARE(page.getUserTitle()->getUser(), centred);
        QVERIFY(NyTest::saveScreenshot(page, QStringLiteral("contact-flow-server-roster")));

        // No conversation exists yet, so the one found later must have been created by the button
        // click.
        QVERIFY(!NyConversationController::instance()->findConversation(centred->getLogin(), account));
        click(page.getInfo()->getSendButton());
        QTRY_VERIFY_WITH_TIMEOUT(NyConversationController::instance()->findConversation(centred->getLogin(), account),
                                 timeout);
        NyConversation* conversation =
            NyConversationController::instance()->findConversation(centred->getLogin(), account);
        QCOMPARE(window->shownConversation(), conversation);

        // Writes through the account's manager, using the conversation's name and the identity's
        // formatting. The peer then reports the sender and the plain body, separated by tabs.
        account->getManager()->ConversationWrite(account->getAccountId(), conversation->getName(), account->getLogin(),
                                                 identity->formatMessage(QStringLiteral("hello from the flow")));
        QTRY_VERIFY_WITH_TIMEOUT(carol.has(QStringLiteral("GOT\tflowfan@localhost\thello from the flow")), timeout);
    }
};

NY_TEST_MAIN(tst_NyContactFlowServer)
#include "tst_NyContactFlowServer.moc"
