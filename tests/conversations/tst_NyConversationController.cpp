#include "NyAttentionRecorder.h"
#include "NyModelFixture.h"
#include "NyTestAccount.h"
#include "NyTestSupport.h"
#include "NyToastRecorder.h"

#include "conversations/NyConversationController.h"
#include "conversations/NyConversationView.h"
#include "conversations/NyStrangerQueue.h"
#include "conversations/actions/NyConversationUserList.h"
#include "conversations/page/NyConversationWidget.h"
#include "app/NyExternalController.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyConversation.h"
#include "model/NyMasterUser.h"
#include "shell/NyEvent.h"
#include "shell/NyEventManager.h"
#include "shell/NyEventWidget.h"
#include "widgets/input/NyTextEdit.h"

#include <QPointer>
#include <QTest>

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

    // Opens conversations of strangers ("<prefix><n>@<domain>"), each with
    // a message, until as many are unseen as may be; false when one would
    // not open.
    bool fillUnseenStrangers(const QString& prefix, const QString& domain)
    {
        const int limit = NyConversationController::strangerLimit;
        for (int i = 0; controller()->unseenStrangers() < limit; ++i) {
            const QString login = prefix + QString::number(i) + QLatin1Char('@') + domain;
            if (i > limit || !controller()->OpenConversation(account.get(), login))
                return false;
            controller()->receiveMessage(account.get(), login, login, QStringLiteral("hi"), CONV_MESSAGE_RECEIVED);
        }
        return true;
    }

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

    // A message the partner wrote while the user closed the conversation
    // opens it again, with its toast, rather than being lost; the echo of
    // an own message or a notice for a closed conversation is dropped.
    void messageWithoutConversation_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("opens");
        QTest::newRow("received") << int(CONV_MESSAGE_RECEIVED) << true;
        QTest::newRow("sent") << int(CONV_MESSAGE_SENT) << false;
        QTest::newRow("system") << int(CONV_MESSAGE_SYSTEM) << false;
    }

    void messageWithoutConversation()
    {
        QFETCH(int, type);
        QFETCH(bool, opens);
        const QString login = QStringLiteral("closing@localhost");
        QVERIFY(controller()->OpenConversation(account.get(), login));
        account->CloseConversation(login);
        NyTest::flushDeletes();
        QVERIFY(!controller()->findConversation(login, account.get()));
        const qsizetype toasts = shownToasts.texts.size();
        controller()->receiveMessage(account.get(), login, login, QStringLiteral("on its way"), convMessageType(type));
        NyConversation* again = controller()->findConversation(login, account.get());
        QCOMPARE(again != nullptr, opens);
        QCOMPARE(shownToasts.texts.size(), toasts + (opens ? 1 : 0));
        if (again)
            QCOMPARE(again->getHistory(), QVector<QString>({ QStringLiteral("on its way") }));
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

    // A message from "bob@x/res" for the open "bob@x": one history entry,
    // one toast titled with the bare login, one alert of 5000 ms; for a
    // name that is not open, none of them.
    void messageFromAResource()
    {
        NyAttentionRecorder attention;
        NyConversation* bob = controller()->OpenConversation(account.get(), QStringLiteral("bob@x"));
        const qsizetype toasts = shownToasts.texts.size();
        controller()->receiveMessage(account.get(), QStringLiteral("bob@x/res"), QStringLiteral("bob@x/res"),
                                     QStringLiteral("hello"), CONV_MESSAGE_RECEIVED);
        QCOMPARE(bob->getHistory().size(), 1);
        QCOMPARE(shownToasts.texts.size(), toasts + 1);
        NyEventWidget* toast = NyEventManager::instance()->FindEvent(QStringLiteral("bob@x"));
        QVERIFY(toast);
        QCOMPARE(toast->getTitle(), QStringLiteral("bob@x"));
        QCOMPARE(attention.alerts.size(), 1);
        QCOMPARE(attention.alerts.first().window.data(), static_cast<QWidget*>(window.get()));
        QCOMPARE(attention.alerts.first().milliseconds, 5000);

        // A message for a conversation closed meanwhile opens it again,
        // under its bare name.
        controller()->receiveMessage(account.get(), QStringLiteral("stranger@x/res"), QString(),
                                     QStringLiteral("who?"), CONV_MESSAGE_RECEIVED);
        QCOMPARE(shownToasts.texts.size(), toasts + 2);
        QCOMPARE(attention.alerts.size(), 2);
        QVERIFY(controller()->findConversation(QStringLiteral("stranger@x"), account.get()));

        // Own echoes and system lines alert too.
        controller()->receiveMessage(account.get(), QStringLiteral("bob@x"), QString(), QStringLiteral("mine"),
                                     CONV_MESSAGE_SENT);
        controller()->receiveMessage(account.get(), QStringLiteral("bob@x"), QString(), QStringLiteral("note"),
                                     CONV_MESSAGE_SYSTEM);
        QCOMPARE(attention.alerts.size(), 4);
        QCOMPARE(shownToasts.texts.size(), toasts + 2);
    }

    // A click on the toast selects its conversation and brings the window
    // forward; a toast whose conversation has gone does nothing.
    void toastClickShowsTheConversation()
    {
        NyAttentionRecorder attention;
        NyConversation* bob = controller()->OpenConversation(account.get(), QStringLiteral("bob@x"));
        NyConversation* carol = controller()->OpenConversation(account.get(), QStringLiteral("carol@x"));
        controller()->receiveMessage(account.get(), QStringLiteral("carol@x"), QStringLiteral("carol@x"),
                                     QStringLiteral("psst"), CONV_MESSAGE_RECEIVED);
        QCOMPARE(window->shownConversation(), bob);
        NyEventWidget* toast = NyEventManager::instance()->FindEvent(QStringLiteral("carol@x"));
        QVERIFY(toast);
        window->showMinimized();
        Q_EMIT toast->eventClick(*toast);
        QCOMPARE(window->shownConversation(), carol);
        QVERIFY(!window->isMinimized());
        QVERIFY(!attention.activations.isEmpty());
        QCOMPARE(attention.activations.last().window.data(), static_cast<QWidget*>(window.get()));

        account->CloseConversation(QStringLiteral("carol@x"));
        const qsizetype activations = attention.activations.size();
        controller()->onShowConversation(*toast);
        QCOMPARE(attention.activations.size(), activations);
        QCOMPARE(window->shownConversation(), bob);
    }

    // Asked again for a conversation that is open already (a second start
    // with "xmpp:carol@example.org?message"): it is selected and its input box takes
    // the keys, as for a new one, also when it was the one shown.
    void askingForAnOpenConversationSelectsIt()
    {
        NyConversation* bob = controller()->OpenConversation(account.get(), QStringLiteral("bob@example.org"));
        NyConversation* carol = controller()->OpenConversation(account.get(), QStringLiteral("carol@example.org"));
        QCOMPARE(window->shownConversation(), bob);
        NyExternalController::instance()->processXmpp_command(QStringLiteral("carol@example.org?message"), account.get());
        QCOMPARE(window->shownConversation(), carol);
        auto* page = qobject_cast<NyConversationWidget*>(window->shownWidget());
        QVERIFY(page);
        QCOMPARE(window->focusWidget(), static_cast<QWidget*>(page->inputEdit()));

        window->setFocus(Qt::OtherFocusReason);
        QCOMPARE(window->focusWidget(), static_cast<QWidget*>(window.get()));
        NyExternalController::instance()->processXmpp_command(QStringLiteral("carol@example.org?message"), account.get());
        QCOMPARE(window->shownConversation(), carol);
        QCOMPARE(window->focusWidget(), static_cast<QWidget*>(page->inputEdit()));
        QVERIFY(NyConversationController::instance()->getConversations().size() == 2);
    }

    // Past twenty unseen conversations of people not in the list, a new
    // stranger's conversation waits with its messages only: no
    // conversation, contact, toast or alert; one record counts the
    // messages. Someone of the list, and a conversation the user asks for,
    // open all the same. A click on the record opens the oldest twenty and
    // shows the first; closing the record lets the others go.
    void strangersPastTheLimitWait()
    {
        const int limit = NyConversationController::strangerLimit;
        NyAttentionRecorder attention;
        QVERIFY(fillUnseenStrangers(QStringLiteral("open"), QStringLiteral("flood")));
        const qsizetype open = controller()->getConversations().size();
        const qsizetype records = NyEventManager::instance()->events.size();
        const qsizetype alerts = attention.alerts.size();
        for (int i = 0; i < 30; ++i) {
            const QString login = QStringLiteral("wait%1@flood").arg(i);
            QVERIFY(!controller()->OpenConversation(account.get(), login));
            controller()->receiveMessage(account.get(), login + QStringLiteral("/phone"), login,
                                         QStringLiteral("first"), CONV_MESSAGE_RECEIVED);
        }
        controller()->receiveMessage(account.get(), QStringLiteral("wait0@flood"), QString(), QStringLiteral("second"),
                                     CONV_MESSAGE_RECEIVED);
        QCOMPARE(controller()->getConversations().size(), open);
        QVERIFY(!account->findContact(QStringLiteral("wait0@flood")));
        QCOMPARE(controller()->strangers().waitingConversations(), 30);
        QCOMPARE(controller()->strangers().waitingMessages(), 31);
        QCOMPARE(attention.alerts.size(), alerts);
        QTRY_VERIFY(controller()->strangers().record());
        NyEvent* record = controller()->strangers().record();
        QCOMPARE(record->description.html(), QStringLiteral("31 messages from people not in your list"));
        QCOMPARE(NyEventManager::instance()->events.size(), records + 1);

        NyContactUser* listed = account->addContact(QStringLiteral("friend@flood"));
        listed->setInList(true);
        QVERIFY(controller()->OpenConversation(account.get(), QStringLiteral("friend@flood")));
        controller()->expectConversation(account.get(), QStringLiteral("asked@flood"));
        QVERIFY(controller()->OpenConversation(account.get(), QStringLiteral("asked@flood")));
        // Asked for while it waits, it opens at once with its messages.
        controller()->expectConversation(account.get(), QStringLiteral("WAIT0@flood"));
        NyConversation* first = controller()->findConversation(QStringLiteral("wait0@flood"), account.get());
        QVERIFY(first);
        QCOMPARE(first->getHistory(), QVector<QString>({ QStringLiteral("first"), QStringLiteral("second") }));
        QTRY_COMPARE(record->description.html(), QStringLiteral("29 messages from people not in your list"));

        window->show();
        record->activate();
        QCOMPARE(controller()->strangers().waitingConversations(), 29 - limit);
        NyConversation* shown = controller()->findConversation(QStringLiteral("wait1@flood"), account.get());
        QVERIFY(shown);
        QCOMPARE(shown->getHistory(), QVector<QString>({ QStringLiteral("first") }));
        QCOMPARE(window->shownConversation(), shown);
        QVERIFY(shown->isSeen());
        QVERIFY(controller()->findConversation(QStringLiteral("wait20@flood"), account.get()));
        QVERIFY(!controller()->findConversation(QStringLiteral("wait21@flood"), account.get()));
        QTRY_COMPARE(record->description.html(), QStringLiteral("9 messages from people not in your list"));

        const QPointer<NyEvent> closed(record);
        NyEventManager::instance()->RemoveEvent(record);
        NyTest::flushDeletes();
        QVERIFY(!closed);
        QCOMPARE(controller()->strangers().waitingConversations(), 0);
        QCOMPARE(controller()->strangers().waitingMessages(), 0);
        // A message that was on its way as they were let go is not lost: it
        // waits again behind a new record (past the limit of unseen ones).
        controller()->receiveMessage(account.get(), QStringLiteral("wait25@flood"), QString(), QStringLiteral("late"),
                                     CONV_MESSAGE_RECEIVED);
        QCOMPARE(controller()->strangers().waitingMessages(), 1);
        QVERIFY(!controller()->findConversation(QStringLiteral("wait25@flood"), account.get()));
    }

    // A burst of strangers' conversations announced by the library opens a
    // few in each pass of the event loop; the others keep their messages
    // and open in the passes after, as if they had just come.
    // A stranger's message that waits behind the record is shown, once
    // opened, at the time it came (or the time the server says it was
    // sent), not at the time the user opened it.
    void aWaitingStrangersMessagesKeepTheirTime()
    {
        QVERIFY(fillUnseenStrangers(QStringLiteral("seen"), QStringLiteral("late")));
        const QDateTime sent = QDateTime::currentDateTime().addSecs(-3600);
        QVERIFY(!controller()->OpenConversation(account.get(), QStringLiteral("now@late")));
        QVERIFY(!controller()->OpenConversation(account.get(), QStringLiteral("stored@late")));
        const QDateTime before = QDateTime::currentDateTime();
        controller()->receiveMessage(account.get(), QStringLiteral("now@late"), QStringLiteral("now@late"),
                                     QStringLiteral("came now"), CONV_MESSAGE_RECEIVED);
        controller()->receiveMessage(account.get(), QStringLiteral("stored@late"), QStringLiteral("stored@late"),
                                     QStringLiteral("sent an hour ago"), CONV_MESSAGE_RECEIVED, sent);
        const QDateTime after = QDateTime::currentDateTime();
        QTest::qWait(50);

        // One opened by the user's asking for it, the other from the record.
        controller()->expectConversation(account.get(), QStringLiteral("now@late"));
        NyConversation* now = controller()->findConversation(QStringLiteral("now@late"), account.get());
        QVERIFY(now);
        QCOMPARE(now->getShownMessages().size(), 1);
        const QDateTime shownAt = now->getShownMessages().first().at;
        QVERIFY2(shownAt >= before && shownAt <= after, qPrintable(shownAt.toString(Qt::ISODateWithMs)));

        QTRY_VERIFY(controller()->strangers().record());
        window->show();
        controller()->strangers().record()->activate();
        NyConversation* stored = controller()->findConversation(QStringLiteral("stored@late"), account.get());
        QVERIFY(stored);
        QCOMPARE(stored->getShownMessages().size(), 1);
        QCOMPARE(stored->getShownMessages().first().at, sent);
    }

    // A stranger's conversation that waits keeps its last messages as an
    // open one does, and the record counts only those.
    void aWaitingStrangerKeepsItsLast501Messages()
    {
        QVERIFY(fillUnseenStrangers(QStringLiteral("seen"), QStringLiteral("many")));
        const QString talker = QStringLiteral("talker@many");
        QVERIFY(!controller()->OpenConversation(account.get(), talker));
        for (int i = 0; i < 502; ++i)
            controller()->receiveMessage(account.get(), talker, talker, QString::number(i), CONV_MESSAGE_RECEIVED);
        QCOMPARE(controller()->strangers().waitingMessages(), 501);

        controller()->expectConversation(account.get(), talker);
        NyConversation* opened = controller()->findConversation(talker, account.get());
        QVERIFY(opened);
        QCOMPARE(opened->getHistory().size(), 501);
        QCOMPARE(opened->getHistory().first(), QStringLiteral("1"));
        QCOMPARE(opened->getHistory().last(), QStringLiteral("501"));
        QCOMPARE(controller()->strangers().waitingMessages(), 0);
    }

    void aBurstOfStrangersOpensAFewPerPass()
    {
        const int burst = 10;
        const int perPass = NyConversationController::strangersPerPass;
        const qsizetype before = controller()->getConversations().size();
        for (int i = 0; i < burst; ++i) {
            const QString login = QStringLiteral("burst%1@flood").arg(i);
            controller()->announceConversation(account.get(), login);
            controller()->receiveMessage(account.get(), login, login, QStringLiteral("hi %1").arg(i),
                                         CONV_MESSAGE_RECEIVED);
        }
        QCOMPARE(controller()->getConversations().size(), before + perPass);
        QCOMPARE(controller()->strangers().openingConversations(), burst - perPass);
        QCOMPARE(controller()->strangers().waitingConversations(), 0);
        QTRY_COMPARE(controller()->getConversations().size(), before + burst);
        QCOMPARE(controller()->strangers().openingConversations(), 0);
        NyConversation* last = controller()->findConversation(QStringLiteral("burst9@flood"), account.get());
        QVERIFY(last);
        QCOMPARE(last->getHistory(), QVector<QString>({ QStringLiteral("hi 9") }));
        // Each first message had its record, as any first message has. The
        // records are counted by their titles: an earlier test's record of
        // waiting strangers may leave meanwhile.
        qsizetype burstRecords = 0;
        for (const NyEvent* record : std::as_const(NyEventManager::instance()->events))
            if (record->title.endsWith(QLatin1String("@flood")) && record->title.startsWith(QLatin1String("burst")))
                ++burstRecords;
        QCOMPARE(burstRecords, qsizetype(burst));
    }

    // After log-out no conversation opens and messages are dropped.
    void nothingWithoutAWindow()
    {
        NyAttentionRecorder attention;
        controller()->setConversationWindow(nullptr);
        QVERIFY(!controller()->OpenConversation(account.get(), QStringLiteral("late@x")));
        const qsizetype toasts = shownToasts.texts.size();
        controller()->receiveMessage(account.get(), QStringLiteral("late@x"), QString(), QStringLiteral("late"),
                                     CONV_MESSAGE_RECEIVED);
        QCOMPARE(shownToasts.texts.size(), toasts);
        QVERIFY(attention.alerts.isEmpty());
        controller()->RestoreWindow();
        controller()->ChangeConversation(account.get(), QStringLiteral("late@x"));
        controller()->showContactFlow(window.get());
        QVERIFY(attention.activations.isEmpty());
        controller()->setConversationWindow(window.get());
    }
};

NY_TEST_MAIN(tst_NyConversationController)
#include "tst_NyConversationController.moc"
