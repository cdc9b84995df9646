// NY_NEEDS_XMPP: the conversation page of a real account talks with another XMPP client through the prosody fixture.
// NY_SCREENSHOTS: peerMessageShowsAsBubble
#include "NyBridgeTestSupport.h"
#include "NyFixtureUsers.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"
#include "NyXmppPeer.h"

#include "bridge/NyApiController.h"
#include "conversations/NyConversationController.h"
#include "conversations/NyConversationList.h"
#include "conversations/NyConversationView.h"
#include "conversations/menus/NyConvAction_menuList.h"
#include "conversations/messages/NyConversationModel.h"
#include "conversations/messages/NyConversationView_widget.h"
#include "conversations/page/NyConvInfo_widget.h"
#include "conversations/page/NyConversationFrame_widget.h"
#include "conversations/page/NyConversationWidget.h"
#include "look/NyMessageDocument.h"
#include "look/NySmileyController.h"
#include "look/NyStyle.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyConversation.h"
#include "model/NyMasterUser.h"
#include "model/messages/NyMessageItem.h"
#include "services/NyServiceController.h"
#include "services/NyServiceManager.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/controls/NyStandardItemWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/input/NyTextEdit.h"
#include "widgets/text/NyTextWidget.h"

#include <QDateTime>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// In milliseconds, for every wait on the server, the peer or the library.
const int timeout = 20000;

// Reads one store file of the XMPP fixture's on-disk data for a user; an unreadable or missing
// file gives an empty string, so the checks built on it answer false rather than fail.
QString storeText(const QString& store, const QString& user)
{
    QFile file(NyTest::xmppFixtureDir() + QStringLiteral("/data/localhost/") + store + QLatin1Char('/') + user
               + QStringLiteral(".dat"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A roster item of the server's storage, not a pending request.
bool onServerRoster(const QString& owner, const QString& contact)
{
    // The contact's key is escaped and must open a table holding a subscription field; up to one
    // level of nested braces is allowed between them, so an entry with only a pending request does
    // not match.
    const QRegularExpression item(QStringLiteral("\\[\"%1\"\\] = \\{(?:[^{}]|\\{[^{}]*\\})*\\[\"subscription\"\\]")
                                      .arg(QRegularExpression::escape(contact)));
    return item.match(storeText(QStringLiteral("roster"), owner)).hasMatch();
}

bool onServerBlockList(const QString& owner, const QString& contact)
{
    // A plain substring test on the stored block list.
    return storeText(QStringLiteral("blocklist"), owner).contains(contact);
}

}

class tst_NyConversationPageXmpp : public QObject
{
    Q_OBJECT

    // Users of this run only: nothing another test did to a roster or a
    // block list is found here.
    const QString suffix = QString::number(QDateTime::currentMSecsSinceEpoch() % 100000000);
    // The two logins differ only in prefix; the suffix keeps at most 8 digits of the time, so both
    // stay short.
    const QString me = QStringLiteral("pageme") + suffix;
    const QString peerUser = QStringLiteral("pagepeer") + suffix;
    const QString peerJid = peerUser + QStringLiteral("@localhost");

    std::unique_ptr<NyMasterUser> identity;
    NyServiceInterpreter* account = nullptr;
    std::unique_ptr<NyConversationView> window;
    std::unique_ptr<NyXmppPeer> peer;

    // Looked up each time: it is null until the peer's first message has opened the conversation.
    NyConversation* conversation() { return NyConversationController::instance()->findConversation(peerJid, account); }
    NyConversationWidget* page() { return window->shownPage(); }

    // Creates and registers an account but does not connect it; the password is the login's local
    // part with "pw" added. The account is pointed at the fixture server's port.
    NyServiceInterpreter* connectAccount(const QString& login)
    {
        NyServiceInterpreter* created =
            NyServiceController::instance()->CreateService(QStringLiteral("Nyvora (XMPP)"), identity.get());
        created->setLogin(login);
        created->setPassword(login.section(QLatin1Char('@'), 0, 0) + QStringLiteral("pw"));
        identity->accounts.append(created);
        created->SyncPrivacy();
        NyBridgeTest::useFixtureServer(created->getAccountId(), NyTest::xmppPort());
        return created;
    }

    // The library's own conversation, by the partner's bare login.
    bool libraryHoldsConversation()
    {
        bool held = false;
        const uint id = account->getAccountId();
        const QByteArray name = peerJid.toUtf8();
        NyBridgeTest::inLibrary([&](NyPurpleApi* api) {
            if (PurpleAccount* library = api->libraryAccountOf(id))
                held = purple_find_conversation_with_account(PURPLE_CONV_TYPE_IM, name.constData(), library);
        });
        return held;
    }

private Q_SLOTS:
    // Both users are registered before any login. The window becomes the conversation window
    // before the account connects, so an incoming message opens its page there; tests start only
    // once the account is connected and the peer has reported READY.
    void initTestCase()
    {
        NyBridgeTest::registerMetaTypes();
        QVERIFY(!NyTest::xmppFixtureDir().isEmpty());
        QVERIFY(NyTest::registerUser(me));
        QVERIFY(NyTest::registerUser(peerUser));
        NyStyle::instance()->init();
        NySmileyController::instance()->Creating();
        NyServiceTest::startAccountsAndViews();
        window = std::make_unique<NyConversationView>();
        window->resize(520, 640);
        window->show();
        NyConversationController::instance()->setConversationWindow(window.get());

        identity = std::make_unique<NyMasterUser>();
        identity->setNick(QStringLiteral("Page"));
        identity->setColor(QColor(0x3a, 0xb1, 0xde));
        account = connectAccount(me + QStringLiteral("@localhost"));
        account->Connect();
        peer = std::make_unique<NyXmppPeer>(peerJid, peerUser + QStringLiteral("pw"));
        QTRY_VERIFY_WITH_TIMEOUT(account->isConnected(), timeout);
        QTRY_VERIFY_WITH_TIMEOUT(peer->has(QStringLiteral("READY")), timeout);
    }

    // The peer goes first, then the window is detached before the controllers die, and deferred
    // deletes run before the window itself is destroyed.
    void cleanupTestCase()
    {
        peer.reset();
        NyConversationController::instance()->setConversationWindow(nullptr);
        NyApiController::kill();
        NyServiceController::kill();
        NyTest::flushDeletes();
        window.reset();
        NyConversationController::kill();
        identity.reset();
        NyContactController::kill();
    }

    // The peer's message opens the conversation, whose page shows it as a
    // bubble on the partner's side; pictures of the page with its splash
    // and with its panel open.
    void peerMessageShowsAsBubble()
    {
        // The peer's command is a format, an addressee and a text.
        peer->command({ QStringLiteral("plain"), me + QStringLiteral("@localhost"), QStringLiteral("Hello from slixmpp") });
        QTRY_VERIFY_WITH_TIMEOUT(conversation(), timeout);
        QTRY_VERIFY_WITH_TIMEOUT(page() && page()->getConversation() == conversation(), timeout);
        NyConversationList* messages = conversation()->getPage();
        QTRY_VERIFY_WITH_TIMEOUT(messages->getMessageView()->conversationModel()->lastMessageItem(), timeout);
        NyMessageItem* bubble = messages->getMessageView()->conversationModel()->lastMessageItem();
        QCOMPARE(bubble->side(), 2);
        QCOMPARE(bubble->author(), static_cast<NyUser*>(conversation()->getContact()));
        QTRY_VERIFY_WITH_TIMEOUT(bubble->text().text().contains(QLatin1String("Hello from slixmpp")), timeout);

        // The screenshot waits until the splash is fully shown, so the picture is not caught
        // mid-fade.
        QTRY_COMPARE_WITH_TIMEOUT(messages->splashOpacity(), 1.0f, timeout);
        QVERIFY(NyTest::saveScreenshot(*window, QStringLiteral("conversation_page_splash")));

        // Typing cuts the splash; the picture column comes, then the panel.
        QTest::keyClick(page()->inputEdit(), Qt::Key_O);
        QTRY_VERIFY_WITH_TIMEOUT(messages->getFrame(), timeout);
        // The partner is not yet in the list, so the panel shows its "Add contact" button.
        page()->onShowInfo();
        QVERIFY(messages->getInfo());
        QVERIFY(messages->getInfo()->getAddButton()->isVisible());
        QVERIFY(NyTest::saveScreenshot(*window, QStringLiteral("conversation_page_panel")));
        // The typed letter is removed so it is not sent along with a later message.
        page()->inputEdit()->clear();
    }

    // A message written on the page after the library closed its
    // conversation still reaches the peer: the library opens it again.
    void writtenAfterTheLibraryClosedIt()
    {
        QVERIFY(conversation());
        QVERIFY(libraryHoldsConversation());
        const uint id = account->getAccountId();
        const QByteArray name = peerJid.toUtf8();
        // The library's conversation carries the peer's resource: closing
        // it leaves the page, which knows the peer by its bare login.
        NyBridgeTest::inLibrary([&](NyPurpleApi* api) {
            PurpleAccount* library = api->libraryAccountOf(id);
            if (PurpleConversation* held = purple_find_conversation_with_account(PURPLE_CONV_TYPE_IM, name.constData(), library))
                purple_conversation_destroy(held);
        });
        QVERIFY(!libraryHoldsConversation());
        // Gives any notice of the library's close time to reach the page before checking that the
        // page and its conversation are still there.
        QTest::qWait(200);
        QVERIFY(conversation());
        QCOMPARE(page()->getConversation(), conversation());
        // Its history length now, so the echo of the message below can be seen as one more entry.
        const qsizetype before = conversation()->getHistory().size();

        page()->inputEdit()->setPlainText(QStringLiteral("written after the close"));
        QTest::keyClick(page()->inputEdit(), Qt::Key_Return);
        // An emptied input shows the page accepted the text for sending.
        QVERIFY(page()->inputEdit()->toPlainText().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(peer->has(QStringLiteral("GOT\t%1@localhost\twritten after the close").arg(me)),
                                 timeout);
        QVERIFY(libraryHoldsConversation());
        // The library's echo comes back to the same page.
        QTRY_VERIFY_WITH_TIMEOUT(conversation()->getHistory().size() > before, timeout);
        QVERIFY(conversation()->getHistory().last().contains(QLatin1String("written after the close")));
        QCOMPARE(page()->getConversation(), conversation());
    }

    // A "/me" at the start of what the peer writes, or of a later line of
    // it, reads as an action, whatever its client wrote around it, as the
    // user's own does; one elsewhere in the text stays as it is.
    void actionsOfBothSides_data()
    {
        QTest::addColumn<QStringList>("command"); // the peer's, its addressee left out; none for the user's
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("action");
        // The peer's command is its format, then the text, then for xhtml the marked-up body; the
        // addressee is inserted as the second entry before sending.
        QTest::newRow("plain text") << QStringList { "plain", "/me dances" } << QString() << "* dances *" << true;
        QTest::newRow("its own spans")
            << QStringList { "xhtml", "/me spins", "<span style='color: #aa0000;'>/me</span> <b>spins</b>" }
            << QString() << "* spins *" << true;
        QTest::newRow("a paragraph") << QStringList { "xhtml", "/me bows", "<p>/me bows</p>" } << QString()
                                     << "* bows *" << true;
        QTest::newRow("white space first") << QStringList { "plain", "  /me nods" } << QString() << "* nods *" << true;
        // A "/me" after a line break still makes the whole message an action, with the "/me" taken
        // out.
        QTest::newRow("a later line") << QStringList { "xhtml", "hello /me waves", "hello<br/>/me waves" } << QString()
                                      << "* hello waves *" << true;
        QTest::newRow("the user's own") << QStringList() << "/me waves" << "* waves *" << true;
        QTest::newRow("not at the start") << QStringList { "plain", "so /me is a command" } << QString()
                                          << "so /me is a command" << false;
    }

    void actionsOfBothSides()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, action);
        QTRY_VERIFY_WITH_TIMEOUT(page() && page()->getConversation() == conversation(), timeout);
        NyConversationModel* model = conversation()->getPage()->getMessageView()->conversationModel();
        // Kept to wait for a newer message than this one.
        NyMessageItem* before = model->lastMessageItem();
        if (command.isEmpty()) {
            QTest::keyClicks(page()->inputEdit(), typed);
            QTest::keyClick(page()->inputEdit(), Qt::Key_Return);
            // The user's own action reaches the peer exactly as typed, "/me" included.
            QTRY_VERIFY_WITH_TIMEOUT(peer->has(QStringLiteral("GOT\t%1@localhost\t%2").arg(me, typed)), timeout);
        } else {
            command.insert(1, me + QStringLiteral("@localhost"));
            QVERIFY(peer->send(command));
        }
        QTRY_VERIFY_WITH_TIMEOUT(model->lastMessageItem() != before, timeout);
        NyMessageItem* row = model->lastMessageItem();
        // The message is the identity's exactly when the row typed it rather than having the peer
        // send it.
        QCOMPARE(row->author() == static_cast<NyUser*>(identity.get()), command.isEmpty());
        // Whitespace is collapsed, so spaces or breaks left by the peer's markup do not change the
        // comparison.
        QTRY_COMPARE_WITH_TIMEOUT(row->textDocument(true)->toPlainText().simplified(), shown, timeout);
        QCOMPARE(row->isAction(), action);
        if (action)
            QCOMPARE(row->text().shownColour(), NyStyle::instance()->softTextColor);
    }

    // A double click on "Add contact" adds the peer once; it stays on the
    // server's roster.
    void doubleClickOnAddContact()
    {
        QTRY_VERIFY_WITH_TIMEOUT(page() && page()->getConversation() == conversation(), timeout);
        NyContactUser* contact = conversation()->getContact();
        // The peer is not yet in the list, so the panel offers the add button.
        QVERIFY(contact && !contact->isInList());
        if (!conversation()->getPage()->getInfo())
            page()->onShowInfo();
        NyConvInfo_widget* panel = conversation()->getPage()->getInfo();
        QVERIFY(panel);
        NyButtonWidget* add = panel->getAddButton();
        QVERIFY(add->isVisible());
        // Counts the requests going out to the service, so a repeated add or a later remove shows
        // up.
        QSignalSpy registers(account->getManager(), &NyServiceManager::registerContact);
        QSignalSpy unregisters(account->getManager(), &NyServiceManager::unregisterContact);
        QTest::mouseClick(add, Qt::LeftButton);
        // A single click, a double click and another single click give four presses in all, yet
        // only one request goes out.
        QTest::mouseDClick(add, Qt::LeftButton);
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(registers.count(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(onServerRoster(me, peerJid), timeout);
        // Waits out any late answer of the server before asking to add again.
        QTest::qWait(1500);
        // Asking again once the peer is already in the list sends no remove, and the peer stays on
        // the server's roster.
        panel->onAddContact();
        QTest::qWait(500);
        QVERIFY(onServerRoster(me, peerJid));
        QCOMPARE(unregisters.count(), 0);
        QVERIFY(contact->isInList());
    }

    // A "Block contact" label gone stale on a blocked peer asks nothing:
    // the peer stays blocked, on the server too.
    void staleBlockLeavesItBlocked()
    {
        NyConversation* shown = conversation();
        NyContactUser* contact = shown->getContact();
        QVERIFY(!contact->isBlocked());
        // This menu is built while the peer is unblocked, so its item keeps the "Block contact"
        // label after the peer is blocked elsewhere.
        NyConvAction_menuList stale(shown);
        NyContextualView view(nullptr);
        view.setPage(&stale);
        QCOMPARE(stale.getBlockItem()->text->getText(), QStringLiteral("Block contact"));

        if (!conversation()->getPage()->getInfo())
            page()->onShowInfo();
        NyConvInfo_widget* panel = conversation()->getPage()->getInfo();
        QSignalSpy blocks(account->getManager(), &NyServiceManager::blockContact);
        QTest::mouseClick(panel->getBlockButton(), Qt::LeftButton);
        QCOMPARE(blocks.count(), 1);
        // Asked again before the library answered: nothing more goes out.
        account->SetContactBlocked(*contact, true);
        QCOMPARE(blocks.count(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(contact->isBlocked(), timeout);
        QTRY_VERIFY_WITH_TIMEOUT(onServerBlockList(me, peerJid), timeout);
        // The panel relabels its own button once the block is known, unlike the stale menu above.
        QCOMPARE(panel->getBlockButton()->textWidget->getText(), QStringLiteral("Unblock contact"));

        // The stale item still says "Block contact", but a click on it neither sends a block nor
        // unblocks the peer.
        QTest::mouseClick(stale.getBlockItem(), Qt::LeftButton);
        QCOMPARE(blocks.count(), 1);
        QTest::qWait(1000);
        QVERIFY(contact->isBlocked());
        QVERIFY(onServerBlockList(me, peerJid));
        // The page is taken out of the view before the stale menu goes out of scope.
        view.deletePage(nullptr);
        NyTest::flushDeletes();
    }

    // When the library cannot send at all, the page shows the message with
    // a notice that it was not sent.
    void notSentIsShown()
    {
        // Registered but never connected, so the library has no way to send for it.
        NyServiceInterpreter* idle = connectAccount(QStringLiteral("pageidle") + suffix + QStringLiteral("@localhost"));
        NyConversation* waiting = NyConversationController::instance()->OpenConversation(idle, peerJid);
        QVERIFY(waiting);
        // Writes straight to the service manager with the identity's formatting, as the page would
        // when sending.
        idle->getManager()->ConversationWrite(idle->getAccountId(), peerJid, idle->getLogin(),
                                              identity->formatMessage(QStringLiteral("kept text")));
        QTRY_VERIFY_WITH_TIMEOUT(!waiting->getHistory().isEmpty(), timeout);
        const QString line = waiting->getHistory().last();
        QVERIFY2(line.contains(QLatin1String("not sent")) && line.contains(QLatin1String("kept text")), qPrintable(line));
        QTest::qWait(500);
        // Confirms the message really went nowhere, not just that it was marked as unsent.
        QVERIFY(!peer->has(QStringLiteral("GOT\tpageidle%1@localhost\tkept text").arg(suffix)));
        // Closed so the conversation is not left open on the idle account.
        idle->CloseConversation(peerJid);
    }
};

NY_TEST_MAIN(tst_NyConversationPageXmpp)
#include "tst_NyConversationPageXmpp.moc"
