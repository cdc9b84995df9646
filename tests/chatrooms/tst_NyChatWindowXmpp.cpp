// NY_NEEDS_XMPP: a room of the prosody fixture through its chat window, with slixmpp clients as the other people.
// NY_SCREENSHOTS: roomEndToEnd
#include "NyBridgeTestSupport.h"
#include "NyFixtureUsers.h"
#include "NyMucPeer.h"
#include "NyServiceTestSupport.h"
#include "NyTestSupport.h"

#include "bridge/NyApiController.h"
#include "chatrooms/NyChatInfo_widget.h"
#include "chatrooms/NyChatInvite_menuList.h"
#include "chatrooms/NyChatList.h"
#include "chatrooms/NyChatModel.h"
#include "chatrooms/NyChatUser_list.h"
#include "chatrooms/NyChatView_widget.h"
#include "chatrooms/NyChatWidget.h"
#include "chatrooms/NyConvGraphicWidget.h"
#include "chatrooms/NyInviteUser_widget.h"
#include "conversations/NyConversationController.h"
#include "conversations/NyConversationView.h"
#include "conversations/actions/NyConversationUserList.h"
#include "look/NyMessageDocument.h"
#include "look/NyStyle.h"
#include "model/NyChat.h"
#include "model/NyContactController.h"
#include "model/NyContactUser.h"
#include "model/NyMasterUser.h"
#include "model/messages/NyInfoItem.h"
#include "model/messages/NyMessageItem.h"
#include "services/NyServiceController.h"
#include "services/NyServiceManager.h"
#include "shell/NyEventManager.h"
#include "shell/rooms/NyChatController.h"
#include "shell/rows/NyContactItem.h"
#include "shell/rows/NyContactView_widget.h"
#include "widgets/controls/NyButtonWidget.h"
#include "widgets/hosts/NyContextualView.h"
#include "widgets/input/NyTextEdit.h"
#include "widgets/text/NyLabelWidget.h"
#include "widgets/text/NyTextWidget.h"

#include <QDateTime>
#include <QPointer>
#include <QTextDocument>
#include <QTest>

#include <memory>

namespace {

// Upper bound in milliseconds for every QTRY wait on the server or the peer clients below, so one
// slow step fails the test instead of hanging it.
const int timeout = 20000;

// The nicks of the participants page's rows.
QStringList memberNicks(NyChatWidget* window)
{
    // Returns an empty list when there is no window or its participants page has no view yet, so
    // the QTRY polls below can call it early and just keep waiting.
    QStringList nicks;
    NyContactView_widget* view = window ? window->getUserList()->getView() : nullptr;
    if (!view)
        return nicks;
    // Rows with no contact are skipped. Each nick is read from the row's contact, so a list
    // holding the user, ann and bob gives three nicks.
    for (NyContactItem* row : view->contactItems())
        if (row->getContact())
            nicks.append(row->getContact()->getNick());
    return nicks;
}

// The message rows of the room's list, the live bubble left out.
QVector<NyMessageItem*> messageRows(NyChatWidget* window)
{
    // A null window or a missing view gives an empty vector. Callers compare its size before and
    // after a send, so an empty list counts as zero rows.
    QVector<NyMessageItem*> rows;
    NyChatView_widget* view = window ? window->getMessageList()->getView() : nullptr;
    if (!view)
        return rows;
    // The model mixes message rows with other kinds of rows. The qobject_cast is null for anything
    // that is not a NyMessageItem, and those rows are dropped.
    for (NyBaseItem* item : view->getModel().items) {
        auto* row = qobject_cast<NyMessageItem*>(item);
        // The live bubble is also a NyMessageItem, but it is not a received or sent message, so
        // counting it would make the "last row" checks see the wrong row.
        if (row && row != view->getModel().getLiveBubble())
            rows.append(row);
    }
    return rows;
}

// The plain texts of the message rows that the room's message list shows.
QStringList shownMessages(NyChatWidget* window)
{
    // Reads each row's document as laid out (the false argument) and turns it to plain text.
    // Markup that came as literal text, such as bob's "<b>", therefore stays visible in the
    // result.
    QStringList texts;
    for (NyMessageItem* row : messageRows(window))
        texts.append(row->textDocument(false)->toPlainText());
    return texts;
}

// The plain texts of the system lines that the room's message list shows,
// each whole, however much of it is typed out yet.
QStringList shownLines(NyChatWidget* window)
{
    QStringList texts;
    // Same null and missing-view guard as above, giving an empty list.
    NyChatView_widget* view = window ? window->getMessageList()->getView() : nullptr;
    if (!view)
        return texts;
    for (NyBaseItem* item : view->getModel().items)
        if (auto* row = qobject_cast<NyInfoItem*>(item)) {
            // wholeText() gives the full line even while its typing animation is still running.
            // Parsing it as HTML and taking plain text drops the markup, so callers can test words
            // or a trailing colon.
            QTextDocument whole;
            whole.setHtml(row->text().wholeText());
            texts.append(whole.toPlainText());
        }
    return texts;
}

// An invitation to the room from the user, however the server names the
// inviter (the account's address or its nick in the room).
bool invitedBy(const QStringList& lines, const QString& room, const QString& user)
{
    // Peer lines are tab-separated. Only lines with exactly three fields whose first is INVITE and
    // whose second is this room count. The third field may be "user@…", for example
    // "roomme123@localhost/res", or the in-room form "room/roomme123".
    for (const QString& line : lines) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() == 3 && fields.at(0) == QLatin1String("INVITE") && fields.at(1) == room
            && (fields.at(2).startsWith(user + QLatin1Char('@')) || fields.at(2) == room + QLatin1Char('/') + user))
            return true;
    }
    // No matching line, including an empty list, gives false.
    return false;
}

// Plain substring test over each text. An empty list gives false, so a poll keeps waiting until
// something arrives.
bool anyContains(const QStringList& texts, const QString& part)
{
    for (const QString& text : texts)
        if (text.contains(part))
            return true;
    return false;
}

}

// Drives one logged-in XMPP account against the fixture server. Each slot opens its own room,
// looks at the conversation window, and closes the room at the end, so the slots do not share room
// state.
class tst_NyChatWindowXmpp : public QObject
{
    Q_OBJECT

    // Users and room of this run only.
    const QString suffix = QString::number(QDateTime::currentMSecsSinceEpoch() % 100000000);
    // Members are initialised in declaration order, so suffix exists before these names are built.
    // Each run gets fresh accounts, for example "roomann12345678". The suffix is the milliseconds
    // since epoch modulo 100,000,000, so at most eight digits.
    const QString me = QStringLiteral("roomme") + suffix;
    const QString ann = QStringLiteral("roomann") + suffix;
    const QString bob = QStringLiteral("roombob") + suffix;
    const QString cyd = QStringLiteral("roomcyd") + suffix;
    // The room also carries the suffix, so a room left over from another run is never joined.
    const QString roomName = QStringLiteral("hall") + suffix + QStringLiteral("@conference.localhost");

    // The identity is kept here and the account is appended to its accounts list in initTestCase.
    // Every "is it me" check compares a row's author with this pointer.
    std::unique_ptr<NyMasterUser> identity;
    // Created once in initTestCase and used by every slot.
    NyServiceInterpreter* account = nullptr;
    // Registered as the conversation window before any room opens, so each room's chat window is
    // put into it.
    std::unique_ptr<NyConversationView> window;

    // Bare address on the fixture's domain, for example "roomann12345678@localhost". It serves as
    // login and as the peers' identity.
    static QString jid(const QString& user) { return user + QStringLiteral("@localhost"); }

private Q_SLOTS:
    // The order matters. The users are registered before anyone logs in. The style is initialised
    // before widgets are built. The conversation window is registered before rooms can open. The
    // account is connected last, and the slot waits for it.
    void initTestCase()
    {
        NyBridgeTest::registerMetaTypes();
        QVERIFY(!NyTest::xmppFixtureDir().isEmpty());
        for (const QString& user : { me, ann, bob, cyd })
            QVERIFY(NyTest::registerUser(user));
        NyStyle::instance()->init();
        NyServiceTest::startAccountsAndViews();
        window = std::make_unique<NyConversationView>();
        NyConversationController::instance()->setConversationWindow(window.get());
        // Replaces the room's alert with a lambda that does nothing while the tests run.
        NyChat::setAlertSeam([](NyChat&) {});

        identity = std::make_unique<NyMasterUser>();
        identity->setNick(QStringLiteral("Me"));
        account = NyServiceController::instance()->CreateService(QStringLiteral("Nyvora (XMPP)"), identity.get());
        account->setLogin(jid(me));
        // Every fixture user's password is its name plus "pw", the same rule the peers use at 665.
        account->setPassword(me + QStringLiteral("pw"));
        identity->accounts.append(account);
        account->SyncPrivacy();
        // Points this account at the fixture server's port before Connect, so the login goes to
        // the local server.
        NyBridgeTest::useFixtureServer(account->getAccountId(), NyTest::xmppPort());
        account->Connect();
        // Every slot assumes a connected account, so setup fails here if the login does not finish
        // in time.
        QTRY_VERIFY_WITH_TIMEOUT(account->isConnected(), timeout);
    }

    // Undoes initTestCase roughly in reverse. The alert seam is cleared first, then the window and
    // its registration. Deferred deletions are flushed between the singleton kills, so objects
    // queued by one teardown are gone before the next singleton goes.
    void cleanupTestCase()
    {
        NyChat::setAlertSeam({});
        window.reset();
        NyConversationController::instance()->setConversationWindow(nullptr);
        NyApiController::kill();
        NyServiceController::kill();
        NyTest::flushDeletes();
        NyChatController::kill();
        NyConversationController::kill();
        NyTest::flushDeletes();
        identity.reset();
        NyContactController::kill();
        NyEventManager::instance()->Clear();
        NyTest::flushDeletes();
    }

    // Joined with two other people: the window lists them and shows their
    // messages; a message typed with key events reaches both; a contact
    // chosen in the invitation picker gets the invitation.
    void roomEndToEnd()
    {
        // Each peer is a separate client for one fixture user. The room's occupants and the
        // invitee are real sessions, not mocks.
        NyMucPeer annPeer(jid(ann), ann + QStringLiteral("pw"));
        NyMucPeer bobPeer(jid(bob), bob + QStringLiteral("pw"));
        NyMucPeer cydPeer(jid(cyd), cyd + QStringLiteral("pw"));
        // A peer prints READY once it is logged in. Commands sent before that could be lost.
        QTRY_VERIFY_WITH_TIMEOUT(annPeer.has(QStringLiteral("READY")) && bobPeer.has(QStringLiteral("READY"))
                                     && cydPeer.has(QStringLiteral("READY")),
                                 timeout);

        // cyd becomes a contact, online, without being in the room.
        account->RegisterContact(jid(cyd));
        // cyd must be an online contact before the picker can offer them at 732.
        QTRY_VERIFY_WITH_TIMEOUT(account->findContact(jid(cyd)) && account->findContact(jid(cyd))->isOnline(),
                                 timeout);

        // Joining is asynchronous. The room exists only once the server answers, so the next line
        // polls for it.
        account->OpenChat(roomName, QString());
        QTRY_VERIFY_WITH_TIMEOUT(NyChatController::instance()->findChat(account, roomName), timeout);
        NyChat* room = NyChatController::instance()->findChat(account, roomName);
        // The "Actions" page lists the room and shows its chat window.
        NyConversationUserList* actions = window->getUserList();
        // Opening a room makes its entry current on the Actions page, and that entry's page is the
        // room's NyChatWidget.
        auto* chatWindow = qobject_cast<NyChatWidget*>(actions->pageOf(actions->getCurrentItem()));
        QVERIFY(chatWindow);
        QCOMPARE(chatWindow->getChat(), room);
        QCOMPARE(window->shownWidget(), chatWindow);
        window->resize(760, 520);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));

        // The third argument is the nick each peer takes in the room.
        annPeer.command({ QStringLiteral("join"), roomName, QStringLiteral("ann") });
        bobPeer.command({ QStringLiteral("join"), roomName, QStringLiteral("bob") });
        // On a timeout, the message shows every line from both peers, joined by '|' and separated
        // by '#'.
        QTRY_VERIFY2_WITH_TIMEOUT(annPeer.has(QStringLiteral("JOINED\t") + roomName)
                                      && bobPeer.has(QStringLiteral("JOINED\t") + roomName),
                                  qPrintable(annPeer.lines().join(QLatin1Char('|')) + QLatin1Char('#')
                                             + bobPeer.lines().join(QLatin1Char('|'))),
                                  timeout);
        // The participant rows fill in from presence, which arrives after the join, so this also
        // polls.
        QTRY_VERIFY_WITH_TIMEOUT(memberNicks(chatWindow).contains(QStringLiteral("ann"))
                                     && memberNicks(chatWindow).contains(QStringLiteral("bob")),
                                 timeout);
        // The header counts the rows shown. With three rows the text must be "3 participants".
        QCOMPARE(chatWindow->getUserList()->headerText(),
                 QStringLiteral("%1 participants").arg(memberNicks(chatWindow).size()));

        annPeer.command({ QStringLiteral("say"), roomName, QStringLiteral("hello from ann") });
        // bob's body holds markup as text. The check below expects it to show literally, not
        // rendered bold.
        bobPeer.command({ QStringLiteral("say"), roomName, QStringLiteral("and <b>bob</b> too") });
        QTRY_VERIFY_WITH_TIMEOUT(anyContains(shownMessages(chatWindow), QStringLiteral("hello from ann"))
                                     && anyContains(shownMessages(chatWindow), QStringLiteral("and <b>bob</b> too")),
                                 timeout);

        // Typed as a person types: into the focused input, then Return.
        window->activateWindow();
        // The click at 712 puts focus in the input's viewport, so the key clicks go where a user's
        // would.
        NyTextEdit* edit = chatWindow->inputEdit();
        QTest::mouseClick(edit->viewport(), Qt::LeftButton);
        QTest::keyClicks(edit, QStringLiteral("hi both"));
        // The room mirrors the typed text before anything is sent.
        QCOMPARE(room->getMsg(), QStringLiteral("hi both"));
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(edit->toPlainText().isEmpty());
        // Each peer logs a groupchat message as "GROUP", the sender and the body, separated by
        // tabs. Both peers must log the user's line.
        QTRY_VERIFY_WITH_TIMEOUT(annPeer.has(QStringLiteral("GROUP\t") + me + QStringLiteral("\thi both"))
                                     && bobPeer.has(QStringLiteral("GROUP\t") + me + QStringLiteral("\thi both")),
                                 timeout);
        QTRY_VERIFY_WITH_TIMEOUT(anyContains(shownMessages(chatWindow), QStringLiteral("hi both")), timeout);
        // Gives painting time to settle before the screenshot.
        QTest::qWait(300);
        QVERIFY(NyTest::saveScreenshot(*window, QStringLiteral("chat-window-room")));

        // The picker from the participants page's add button.
        NyChatUser_list* participants = chatWindow->getUserList();
        // The click at (3,3) on the add button opens the invitation popup.
        QTest::mouseClick(participants->getInviteButton(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        // A guarded pointer, so 741 can tell whether the popup was deleted or only hidden.
        QPointer<NyContextualView> popup = participants->getInviteButton()->popupView.data();
        QVERIFY(popup);
        NyInviteUser_widget* picker = participants->getInviteMenu()->getPicker();
        QVERIFY(picker);
        NyContactUser* cydContact = account->findContact(jid(cyd));
        // The candidate list fills asynchronously, so the test waits until cyd's row is in the
        // picker's model.
        QTRY_VERIFY_WITH_TIMEOUT(picker->getCandidateView()->model.findItem(cydContact), timeout);
        NyContactView_widget* candidates = picker->getCandidateView();
        // Finds cyd's row index among the candidates and clicks the centre of its rectangle. This
        // is the same path a pointer takes to choose the contact.
        const int row = int(candidates->contactItems().indexOf(candidates->model.findItem(cydContact)));
        const QPoint at = candidates->visualRect(candidates->model.index(row, 0)).center();
        QTest::mouseClick(candidates->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        // Exactly one invitee, cyd, proves the click selected the row and nothing else.
        QCOMPARE(picker->getInvitees(), QVector<NyContactUser*> { cydContact });
        QTest::qWait(300);
        QVERIFY(NyTest::saveScreenshot(*popup, QStringLiteral("chat-window-invite")));
        QTest::mouseClick(picker->okButton, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        QTRY_VERIFY_WITH_TIMEOUT(!popup || !popup->isVisible(), 5000);
        // The server may name the inviter by address or by room nick. invitedBy accepts either
        // form.
        QTRY_VERIFY2_WITH_TIMEOUT(invitedBy(cydPeer.lines(), roomName, me),
                                  qPrintable(cydPeer.lines().join(QLatin1Char('|'))), timeout);

        // Leaving from the header card takes the window away.
        QPointer<NyChatWidget> leaving = chatWindow;
        // Leaving removes the room from the controller at once. The widget itself goes with the
        // deferred deletions flushed at 749.
        chatWindow->onCloseChat();
        QVERIFY(!NyChatController::instance()->findChat(account, roomName));
        NyTest::flushDeletes();
        QVERIFY(!leaving);
    }

    // The subject another occupant sets, and then changes, is the second line
    // of the room's header card and the third of its information panel: one
    // line of plain text, whatever its markup, line breaks or length, cut
    // with "…" to the room the card gives it.
    void roomSubject()
    {
        // A room name of its own for this slot, so the subject starts unset.
        const QString hall = QStringLiteral("subject") + suffix + QStringLiteral("@conference.localhost");
        NyMucPeer annPeer(jid(ann), ann + QStringLiteral("pw"));
        QTRY_VERIFY_WITH_TIMEOUT(annPeer.has(QStringLiteral("READY")), timeout);
        // ann makes the room, and so may set its subject.
        annPeer.command({ QStringLiteral("create"), hall, QStringLiteral("ann") });
        QTRY_VERIFY_WITH_TIMEOUT(annPeer.has(QStringLiteral("JOINED\t") + hall), timeout);
        // The "\\n" reaches the peer as a backslash and an n. The check at 780 expects a real line
        // break in the room's topic, so the peer turns it into one.
        annPeer.command({ QStringLiteral("subject"), hall, QStringLiteral("Plans for <b>today</b>\\nand more") });
        // The peer logs SENT once the subject went out. Counting exactly one means the room was
        // joined before its subject was set.
        QTRY_VERIFY_WITH_TIMEOUT(annPeer.lines().count(QStringLiteral("SENT")) == 1, timeout);

        // The subject the room has comes with joining it.
        account->OpenChat(hall, QString());
        QTRY_VERIFY_WITH_TIMEOUT(NyChatController::instance()->findChat(account, hall), timeout);
        NyChat* room = NyChatController::instance()->findChat(account, hall);
        // Selecting the room makes its chat window the shown widget, which 773 reads.
        NyChatController::instance()->SelectChat(account, hall);
        auto* chatWindow = qobject_cast<NyChatWidget*>(window->shownWidget());
        QVERIFY(chatWindow);
        QCOMPARE(chatWindow->getChat(), room);
        window->resize(760, 520);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        NyConvGraphicWidget* header = chatWindow->getHeader();
        QTRY_COMPARE_WITH_TIMEOUT(room->getTopic(), QStringLiteral("Plans for <b>today</b>\nand more"), timeout);
        // The card's text puts a space where the line break was and keeps the markup as literal
        // characters.
        QCOMPARE(header->topicText(), QStringLiteral("Plans for <b>today</b> and more"));
        QTRY_VERIFY(header->subtitleLabel->isVisible());
        QCOMPARE(header->subtitleLabel->text->getShownText(), QStringLiteral("Plans for <b>today</b> and more"));
        // The subtitle's bottom edge lies inside the card, so the second line is not clipped by
        // the card's height.
        QVERIFY(header->subtitleLabel->geometry().bottom() < header->height());

        // The information panel, from a click on the header card.
        QTest::mouseClick(header, Qt::LeftButton, Qt::NoModifier, QPoint(header->width() / 2, 5));
        QTRY_VERIFY(chatWindow->getMessageList()->getInfo());
        NyChatInfo_widget* info = chatWindow->getMessageList()->getInfo();
        QCOMPARE(info->getTopicLine()->getText(), QStringLiteral("Plans for <b>today</b> and more"));
        QTest::qWait(300);
        QVERIFY(NyTest::saveScreenshot(*window, QStringLiteral("chat-window-subject")));

        // A changed subject of 60,000 characters in many lines: the room keeps
        // its first 4,096, the card and the panel one line of it, cut.
        const int windowWidth = window->width();
        // The same piece is repeated many times, so the topic grows far longer than the room
        // keeps.
        const QString piece = QStringLiteral("<i>long</i> subject line\\n");
        annPeer.command({ QStringLiteral("subject"), hall, piece, QStringLiteral("2500") });
        // The room stores exactly 4,096 characters of the longer subject.
        QTRY_COMPARE_WITH_TIMEOUT(room->getTopic().size(), 4096, timeout);
        // The first piece's escape has become a real newline.
        QVERIFY(room->getTopic().startsWith(QStringLiteral("<i>long</i> subject line\n<i>long</i>")));
        // A cut line is isolated from what follows it, so that its "…" stays
        // at its end. The card is cut to its width once laid out again.
        const auto shownWords = [&] {
            QString words = header->subtitleLabel->text->getShownText();
            // U+2068 and U+2069 are the Unicode isolate marks put around the cut line. They are
            // removed so the words can be compared.
            return words.remove(QChar(0x2068)).remove(QChar(0x2069));
        };
        // Polled because the card recuts its text only after the next layout. On failure, the
        // first 80 characters are shown.
        QTRY_VERIFY2(shownWords().startsWith(QStringLiteral("<i>long</i> subject line <i>long</i>")),
                     qPrintable(shownWords().left(80)));
        const QString shown = header->subtitleLabel->text->getShownText();
        // U+2026 is the "…" that marks the cut, kept at the very end of the line.
        QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown.right(20)));
        QVERIFY(!shown.contains(QLatin1Char('\n')));
        // The line fits inside the card's width, and 814 checks the same for the panel.
        QVERIFY(header->subtitleLabel->geometry().right() <= header->width());
        QVERIFY(info->getTopicLine()->getShownText().endsWith(QChar(0x2026)));
        QVERIFY(info->getTopicLine()->geometry().right() <= info->width());
        // A very long subject must not make the window grow.
        QCOMPARE(window->width(), windowWidth);
        QTest::qWait(300);
        QVERIFY(NyTest::saveScreenshot(*window, QStringLiteral("chat-window-long-subject")));

        account->CloseChat(hall);
        NyTest::flushDeletes();
    }

    // A "/me" at the start of what another occupant writes reads as an
    // action, whatever its client wrote around it, as the user's own does;
    // one elsewhere in the text stays as it is.
    void actionsOfEveryone()
    {
        // Another room of its own, created by ann, so nothing from other slots mixes in.
        const QString hall = QStringLiteral("acts") + suffix + QStringLiteral("@conference.localhost");
        NyMucPeer annPeer(jid(ann), ann + QStringLiteral("pw"));
        QTRY_VERIFY_WITH_TIMEOUT(annPeer.has(QStringLiteral("READY")), timeout);
        annPeer.command({ QStringLiteral("create"), hall, QStringLiteral("ann") });
        QTRY_VERIFY_WITH_TIMEOUT(annPeer.has(QStringLiteral("JOINED\t") + hall), timeout);
        account->OpenChat(hall, QString());
        QTRY_VERIFY_WITH_TIMEOUT(NyChatController::instance()->findChat(account, hall), timeout);
        NyChatController::instance()->SelectChat(account, hall);
        auto* chatWindow = qobject_cast<NyChatWidget*>(window->shownWidget());
        QVERIFY(chatWindow);
        window->resize(760, 520);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTRY_VERIFY_WITH_TIMEOUT(memberNicks(chatWindow).contains(QStringLiteral("ann")), timeout);

        // A case with an empty command is typed by the user. Otherwise ann's peer sends the
        // command, and shown and action are the expected plain text and flag.
        struct Case {
            QStringList command; // ann's, or empty for the user's typed text
            QString typed;
            QString shown;
            bool action;
        };
        // Covers a plain "/me", an XHTML one with styled "/me", one wrapped in a paragraph, the
        // user's own, and a "/me" in the middle of the text that must stay literal.
        const QVector<Case> cases = {
            { { QStringLiteral("say"), hall, QStringLiteral("/me dances") }, {}, QStringLiteral("* dances *"), true },
            { { QStringLiteral("xhtml"), hall, QStringLiteral("/me spins"),
                QStringLiteral("<span style='color: #aa0000;'>/me</span> <b>spins</b>") },
              {}, QStringLiteral("* spins *"), true },
            { { QStringLiteral("xhtml"), hall, QStringLiteral("/me bows"), QStringLiteral("<p>/me bows</p>") },
              {}, QStringLiteral("* bows *"), true },
            { {}, QStringLiteral("/me waves"), QStringLiteral("* waves *"), true },
            { { QStringLiteral("say"), hall, QStringLiteral("so /me is a command") }, {},
              QStringLiteral("so /me is a command"), false },
        };
        for (const Case& sent : cases) {
            // Counting rows first makes the wait below end on the row this case added. The last
            // row is then that message.
            const int before = int(messageRows(chatWindow).size());
            if (sent.command.isEmpty()) {
                window->activateWindow();
                NyTextEdit* edit = chatWindow->inputEdit();
                QTest::mouseClick(edit->viewport(), Qt::LeftButton);
                QTest::keyClicks(edit, sent.typed);
                QTest::keyClick(edit, Qt::Key_Return);
            } else {
                QVERIFY(annPeer.send(sent.command));
            }
            QTRY_VERIFY_WITH_TIMEOUT(messageRows(chatWindow).size() > before, timeout);
            NyMessageItem* row = messageRows(chatWindow).last();
            // Only the typed case is authored by the user's identity.
            QCOMPARE(row->author() == identity.get(), sent.command.isEmpty());
            // textDocument(true) is the text as shown. simplified() folds whitespace, so "/me
            // dances" must read "* dances *".
            QTRY_COMPARE_WITH_TIMEOUT(row->textDocument(true)->toPlainText().simplified(), sent.shown, timeout);
            QCOMPARE(row->isAction(), sent.action);
            // Only actions are drawn in the style's soft text colour.
            if (sent.action)
                QCOMPARE(row->text().shownColour(), NyStyle::instance()->softTextColor);
        }
        // The others read the user's action as written.
        QTRY_VERIFY_WITH_TIMEOUT(annPeer.has(QStringLiteral("GROUP\t") + me + QStringLiteral("\t/me waves")), timeout);
        QTest::qWait(300);
        QVERIFY(NyTest::saveScreenshot(*window, QStringLiteral("chat-window-actions")));
        account->CloseChat(hall);
        NyTest::flushDeletes();
    }

    // A room without a subject, a new one of the user's or one another
    // person made, shows no line about a subject; a subject set later shows
    // its line and the header card's second line.
    void roomWithoutSubject_data()
    {
        QTest::addColumn<bool>("madeByAnn");
        QTest::newRow("made by the user") << false;
        QTest::newRow("made by another person") << true;
    }

    void roomWithoutSubject()
    {
        QFETCH(bool, madeByAnn);
        // QString::number of a bool gives "0" or "1", so the two rows use different rooms, for
        // example "bare0…" and "bare1…".
        const QString hall = QStringLiteral("bare") + QString::number(madeByAnn) + suffix
                             + QStringLiteral("@conference.localhost");
        NyMucPeer annPeer(jid(ann), ann + QStringLiteral("pw"));
        QTRY_VERIFY_WITH_TIMEOUT(annPeer.has(QStringLiteral("READY")), timeout);
        // In the second row ann creates the room first, so the user joins a room that already
        // exists.
        if (madeByAnn) {
            annPeer.command({ QStringLiteral("create"), hall, QStringLiteral("ann") });
            QTRY_VERIFY_WITH_TIMEOUT(annPeer.has(QStringLiteral("JOINED\t") + hall), timeout);
        }
        account->OpenChat(hall, QString());
        QTRY_VERIFY_WITH_TIMEOUT(NyChatController::instance()->findChat(account, hall), timeout);
        NyChat* room = NyChatController::instance()->findChat(account, hall);
        NyChatController::instance()->SelectChat(account, hall);
        auto* chatWindow = qobject_cast<NyChatWidget*>(window->shownWidget());
        QVERIFY(chatWindow);
        // In the first row the user created the room, so the test waits for the user's own nick
        // before ann joins.
        if (!madeByAnn) {
            QTRY_VERIFY_WITH_TIMEOUT(memberNicks(chatWindow).contains(me), timeout);
            annPeer.command({ QStringLiteral("join"), hall, QStringLiteral("ann") });
            QTRY_VERIFY_WITH_TIMEOUT(annPeer.has(QStringLiteral("JOINED\t") + hall), timeout);
        }
        // Whatever the server told on joining came before ann's message.
        QVERIFY(annPeer.send({ QStringLiteral("say"), hall, QStringLiteral("welcome") }));
        QTRY_VERIFY_WITH_TIMEOUT(anyContains(shownMessages(chatWindow), QStringLiteral("welcome")), timeout);
        // A system line or history entry ending in ':' would be a subject announcement with
        // nothing after it. No such line may appear, in the list or in the room's history.
        for (const QString& line : shownLines(chatWindow))
            QVERIFY2(!line.trimmed().endsWith(QLatin1Char(':')), qPrintable(line));
        for (const QString& kept : room->getHistory())
            QVERIFY2(!kept.trimmed().endsWith(QLatin1Char(':')), qPrintable(kept));
        // With no subject, the topic is empty and the card's second line stays hidden.
        QVERIFY(room->getTopic().isEmpty());
        QVERIFY(!chatWindow->getHeader()->subtitleLabel->isVisibleTo(chatWindow));
        if (madeByAnn) {
            // A subject set later shows both as a system line and as the card's second line.
            QVERIFY(annPeer.send({ QStringLiteral("subject"), hall, QStringLiteral("Tea at four") }));
            QTRY_COMPARE_WITH_TIMEOUT(room->getTopic(), QStringLiteral("Tea at four"), timeout);
            QTRY_VERIFY_WITH_TIMEOUT(anyContains(shownLines(chatWindow), QStringLiteral("Tea at four")), timeout);
            QVERIFY(chatWindow->getHeader()->subtitleLabel->isVisibleTo(chatWindow));
            QCOMPARE(chatWindow->getHeader()->subtitleLabel->text->getShownText(), QStringLiteral("Tea at four"));
        }
        // Closing the room keeps later slots from seeing it in the conversation window.
        account->CloseChat(hall);
        NyTest::flushDeletes();
    }
};

NY_TEST_MAIN(tst_NyChatWindowXmpp)
#include "tst_NyChatWindowXmpp.moc"
